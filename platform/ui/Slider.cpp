/*
 * Stores a clamped fraction and mirrors it in the fill's anchors, telling listeners only of real
 * changes.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ilavi {

namespace {
// NaN counts as empty, since clamp would pass it on.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Slider::setValue(float v) {
    float before = value_;
    setValueWithoutNotify(v);
    // Compares clamped values: setting 3 on a full slider raises no event.
    if (value_ != before) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clamp01(v);
    showValue();
}

void Slider::showValue() const {
    if (!fillRect) return;
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = value_;
}

}  // namespace ilavi
