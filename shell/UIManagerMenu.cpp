#include "shell/UIManager.h"

namespace ilavi {

void UIManager::start() {}

}  // namespace ilavi
