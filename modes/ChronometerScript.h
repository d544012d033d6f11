// The playing time of a game, counted on the frame clock and shown on its own label as
// minutes, seconds and hundredths ("01:01:25"). The modes read the three parts when a game ends.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

// Minutes, seconds and hundredths of an elapsed time, worked out in 32-bit floats and floored.
struct ElapsedParts {
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};
ElapsedParts splitElapsed(float seconds);

class ChronometerScript : public Behaviour {
public:
    float timerTime = 0;  // seconds; the elimination mode adds its penalties here directly
    bool isChronometerPlaying = false;
    int minutes = 0;
    int seconds = 0;
    int miliseconds = 0;  // hundredths of a second, 0..99

    // Counts from zero; the label follows on the next frame.
    void startChronometer();
    // Counts on from timerTime.
    void playChronometer();
    void pauseChronometer();
    bool isPlaying() const { return isChronometerPlaying; }
    int getMinutes() const { return minutes; }
    int getSeconds() const { return seconds; }
    int getMiliseconds() const { return miliseconds; }

    void update() override;
};

}  // namespace ilavi
