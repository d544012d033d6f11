/*
 * Sums frame time while running and splits the sum anew each frame, so a change to timerTime from
 * outside reaches the parts and the label at the next running update; pausing leaves the last ones
 * standing.
 */
#include "modes/ChronometerScript.h"

#include <cmath>

#include "platform/engine/Scene.h"
#include "rules/RecordTime.h"
#include "platform/ui/WidgetWrites.h"

namespace ilavi {

ElapsedParts splitElapsed(float t) {
    ElapsedParts p;
    p.minutes = static_cast<int>(std::floor(t / 60.0f));
    p.seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    // Whole seconds are taken off first: 65.25 gives 1 minute, 5 seconds and 0.25 * 100 = 25.
    p.hundredths = static_cast<int>(std::floor((t - static_cast<float>(p.seconds + p.minutes * 60)) * 100.0f));
    return p;
}

void ChronometerScript::startChronometer() {
    isChronometerPlaying = true;
    timerTime = 0;
}

void ChronometerScript::playChronometer() { isChronometerPlaying = true; }

void ChronometerScript::pauseChronometer() { isChronometerPlaying = false; }

void ChronometerScript::update() {
    if (!isChronometerPlaying) return;
    timerTime += scene().time().deltaTime();
    ElapsedParts p = splitElapsed(timerTime);
    minutes = p.minutes;
    seconds = p.seconds;
    miliseconds = p.hundredths;
    widget::setText(&gameObject(), clockText(timeCode(minutes, seconds, miliseconds)));
}

}  // namespace ilavi
