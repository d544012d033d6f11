#pragma once
#include "platform/storage/Prefs.h"
#include "shell/GameManager.h"                // crossing
