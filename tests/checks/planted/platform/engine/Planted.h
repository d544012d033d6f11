#pragma once
#include "platform/engine/Scene.h"
#include "scene/GameScene.h"                // crossing
#include "app/Run.h"                        // crossing
