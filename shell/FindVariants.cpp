#include "shell/FindVariants.h"

#include "shell/GameManager.h"

namespace ilavi {

std::vector<const FindVariant*> findVariants() {
    return GameManager::instance ? GameManager::instance->scoredModes.of(1) : std::vector<const FindVariant*>{};
}

const FindVariant* findVariant(int gameMode) {
    return GameManager::instance ? GameManager::instance->scoredMode(1, gameMode) : nullptr;
}

}  // namespace ilavi
