#include "modes/Planted.h"
#include "map/PanZoom.h"
#include "scoreboard/DatabaseHandler.h"
#include "../scene/Planted.h"                 // crossing
