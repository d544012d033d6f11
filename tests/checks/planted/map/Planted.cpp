#include "map/Planted.h"
#include "shell/GameManager.h"
#include "rules/Catalogue.h"
#include "scoreboard/DatabaseHandler.h"       // crossing
#include "modes/SelectionScript.h"            // crossing
