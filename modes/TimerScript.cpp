/*
 * Counts a round's time down on a bar and tells the running mode when it is used up. startTimer
 * with a time sets the allowance; without one it resumes from what is left. A penalty shortens the
 * time at once, while a second bar lags behind to show the loss.
 */
#include "modes/TimerScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Slider.h"
#include "shell/GameManager.h"
#include "shell/ModeBehaviour.h"

namespace ilavi {

Slider* TimerScript::bar() const { return gameObject().getComponent<Slider>(); }

void TimerScript::startTimer(float time) {
    maxTime = time;
    timeLeft = time;
    processing = true;
}

void TimerScript::startTimer() { processing = true; }

void TimerScript::pauseTimer() { processing = false; }

void TimerScript::resetTimer() {
    timeLeft = maxTime;
    if (Slider* s = bar()) s->setValue(1);
}

void TimerScript::timePenal(float amount) {
    timeLeft -= amount;
    if (!(timeLeft > 0)) {
        timeLeft = 0;
        if (Slider* s = bar()) s->setValue(0);
    }
    waitWrongSlider();
}

// Holds the second bar for 0.2 s: with 15 of 20 s left and 3 taken, it stays at 0.75 while the
// main bar drops to 0.6.
void TimerScript::waitWrongSlider() {
    startSequence(Sequence()
                      .then([this] { waitWrong = true; })
                      .wait(0.2f)
                      .then([this] {
                          if (wrongSlider) wrongSlider->setValue(timeLeft / maxTime);
                          waitWrong = false;
                      }));
}

void TimerScript::update() {
    if (!processing) return;
    if (!(timeLeft > 0)) {
        // Reported on the frame after the one that ran out, so that frame still shows the
        // bar empty.
        GameManager* gm = GameManager::instance;
        // Called on every frame while processing stays true, so the mode must pause the timer in
        // response; SelectionScript does so through endTour.
        if (gm && gm->script) gm->script->timeIsUp();
        return;
    }
    timeLeft -= scene().time().deltaTime();
    if (Slider* s = bar()) s->setValue(timeLeft / maxTime);
    if (!waitWrong && wrongSlider) wrongSlider->setValue(timeLeft / maxTime);
}

}  // namespace ilavi
