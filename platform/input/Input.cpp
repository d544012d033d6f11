/*
 * Turns pointer, touch and key events into state that holds for one frame. beginFrame must run
 * before the frame's events are applied, since it clears the one-frame flags and would wipe them
 * otherwise.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace ilavi {

bool Input::keyDown(Key k) const { return std::find(keys_.begin(), keys_.end(), k) != keys_.end(); }

void Input::beginFrame() {
    pointerDown_ = pointerUp_ = false;
    if (!pointerHeld_) pointerTaken_ = false;  // the press it was taken with is over
    wheel_ = 0;
    wheelTaken_ = false;
    backKey_ = false;
    covered_ = false;
    typedText_.clear();
    keys_.clear();
    textEdit_.reset();
    // Ended touches stay listed for the rest of their frame, so readers can see the end.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::pointerPress(Vec2 p) {
    pointerPosition_ = p;
    pointerTaken_ = false;  // a new press: nobody has taken it yet
    pointerDown_ = true;
    pointerHeld_ = true;
}

void Input::pointerMove(Vec2 p) { pointerPosition_ = p; }

void Input::pointerRelease(Vec2 p) {
    pointerPosition_ = p;
    // A release without a press moves the pointer but reports no pointerUp_.
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    pointerUp_ = true;
}

Touch* Input::findTouch(long id) {
    // Ended touches are skipped, so the same id can begin again within one frame.
    for (auto& t : touches_)
        if (t.fingerId == id && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

void Input::touchBegin(long id, Vec2 p) {
    if (findTouch(id)) return;
    touches_.push_back({id, p, {}, TouchPhase::Began});
}

void Input::touchMove(long id, Vec2 p) {
    Touch* t = findTouch(id);
    if (!t) return;
    // Moves add up: 3 and then 2 in one frame give 5.
    t->deltaPosition += p - t->position;
    t->position = p;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchEnd(long id, Vec2 p) {
    Touch* t = findTouch(id);
    if (!t) return;
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = TouchPhase::Ended;
}

}  // namespace ilavi
