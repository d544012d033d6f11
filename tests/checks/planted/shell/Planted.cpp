#include "shell/Planted.h"
#include "platform/engine/Scene.h"
#include <SDL.h>                            // crossing
#include "../platform/db/rest/Reply.h"      // crossing
#include "modes/SelectionScript.h"        // crossing
