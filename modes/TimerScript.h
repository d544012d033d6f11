// The find mode's countdown bar: drains its slider over a round's allowance, takes time off for
// a wrong answer, keeps the shadow bar behind it at the old fraction for a moment after each
// penalty, and tells the running mode timeIsUp once the allowance is used up.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class Slider;

class TimerScript : public Behaviour {
public:
    float maxTime = 0;   // the allowance of one round, in seconds
    float timeLeft = 0;  // briefly below zero on the frame that runs out
    bool processing = false;
    Slider* wrongSlider = nullptr;  // the shadow bar
    bool waitWrong = false;         // the shadow is held after a penalty

    // Fills the bar with a new allowance and starts counting.
    void startTimer(float maxTime);
    // Counts on from the time left.
    void startTimer();
    void pauseTimer();
    // The time left back to the allowance and the bar full; the shadow catches up by itself.
    void resetTimer();
    // Takes `amount` seconds off; a penalty that uses the time up empties the bar at once.
    void timePenal(float amount);
    // Holds the shadow bar at its old fraction for 0.2 s of game time.
    void waitWrongSlider();

    void update() override;

private:
    Slider* bar() const;
};

}  // namespace ilavi
