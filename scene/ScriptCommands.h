// The game's own commands for input scripts: tap a province, press a named button, check a label.
#pragma once

#include "scene/GameScene.h"

namespace ilavi {

struct MapAsset;

void addScriptCommands(ScriptCommands& commands, const MapAsset& asset);

}  // namespace ilavi
