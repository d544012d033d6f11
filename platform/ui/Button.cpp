/*
 * Lets code click a button under the interactable check.
 */
#include "platform/ui/Button.h"

namespace ilavi {

void Button::click() {
    if (isInteractable()) onClick.invoke();
}

}  // namespace ilavi
