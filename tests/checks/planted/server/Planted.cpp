#include "platform/db/DbPath.h"
#include <sqlite3.h>
#include "scoreboard/User.h"                 // crossing
