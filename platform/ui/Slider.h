// A bar that shows a fraction from 0 (empty) to 1 (full); values outside are clamped. The fill
// element's right anchor follows the value, so the fill grows from the left.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Event.h"

namespace ilavi {

class RectTransform;

class Slider : public Behaviour {
public:
    RectTransform* fillRect = nullptr;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);

    void awake() override { showValue(); }

private:
    void showValue() const;
    float value_ = 0;
};

}  // namespace ilavi
