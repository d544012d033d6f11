// This frame's input: the primary pointer, touches, the wheel, the back key, typed text and
// whether the game went out of sight.
// A backend fills it at the start of each frame; game code only reads it. Screen positions
// are in pixels with the origin at the top left and y growing downwards.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace ilavi {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    long fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Backspace, Delete, Enter, Left, Right, Home, End, Tab };

// What the focused text field asks of the backend: typed text, and where the field is and what
// it holds, so that a platform that edits text itself (a browser's own input element, with its
// input methods) keeps its editor over the field and in step with it.
struct TextInputRequest {
    bool wanted = false;    // a field has the focus and wants typed text
    Rect rect;              // the field on the screen, pixels
    std::string text;       // what the field holds, UTF-8
    std::size_t caret = 0;  // bytes into text
    int limit = 0;          // the field's most UTF-16 code units; 0: no limit

    bool operator==(const TextInputRequest&) const = default;
};

// The whole text of the focused field as the platform's editor now holds it.
struct TextEdit {
    std::string text;       // UTF-8
    std::size_t caret = 0;  // bytes into text
};

class Input {
public:
    // Reading (game code).
    bool pointerDown() const { return pointerDown_; }  // went down this frame
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }      // went up this frame
    Vec2 pointerPosition() const { return pointerPosition_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // Mouse-wheel axis for this frame; positive zooms in. One wheel notch is 0.1.
    float wheel() const { return wheel_; }
    bool backKey() const { return backKey_; }           // pressed this frame (Escape / Android back)
    const std::string& typedText() const { return typedText_; }  // UTF-8 typed this frame
    bool keyDown(Key k) const;
    // Whether a text field has focus and wants typed text (on a phone: the on-screen keyboard).
    // The UI sets it and it stays until changed; the backend follows it after every frame.
    bool textInputWanted() const { return textInput_.wanted; }
    const TextInputRequest& textInput() const { return textInput_; }
    void setTextInput(TextInputRequest request) { textInput_ = std::move(request); }
    // This frame's edit by the platform's own editor, if it made one: the focused field takes
    // that text in place of its own (typed text and keys of the same frame come after it).
    const std::optional<TextEdit>& textEdit() const { return textEdit_; }
    // Whether the back key has nothing left to do in the game (its menu shows, nothing over
    // it), so that it may leave the game as a browser's back leaves the page. The shell sets it
    // and it stays until changed; the backend follows it after every frame.
    bool backLeavesGame() const { return backLeavesGame_; }
    void setBackLeavesGame(bool on) { backLeavesGame_ = on; }

    // The game went out of the player's sight this frame: its window was minimised, hidden or
    // lost the focus, or its page was hidden or covered by one of the page's notices (also when
    // it came back within the same frame, as a page hidden and shown again between two frames
    // does). The timed modes pause as for the back key, and the frame's time does not count:
    // it was spent away.
    bool covered() const { return covered_; }

    // A press that went down on an interface element belongs to the interface until it goes
    // up, whatever the frames: the world (hit shapes, the camera) sees only presses no element
    // took. The UI's router takes them as it routes the press, before the world's turn.
    bool pointerTaken() const { return pointerTaken_; }
    void takePointer() { pointerTaken_ = true; }
    // The same for this frame's wheel (over a list, say).
    bool wheelTaken() const { return wheelTaken_; }
    void takeWheel() { wheelTaken_ = true; }

    // Filling (backends and tests).
    // Starts a new frame: clears the edges, drops ended touches, marks the rest stationary.
    void beginFrame();
    void pointerPress(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerRelease(Vec2 p);
    void touchBegin(long id, Vec2 p);
    void touchMove(long id, Vec2 p);
    void touchEnd(long id, Vec2 p);
    void addWheel(float amount) { wheel_ += amount; }
    void pressBack() { backKey_ = true; }
    void cover() { covered_ = true; }
    void typeText(const std::string& utf8) { typedText_ += utf8; }
    void pressKey(Key k) { keys_.push_back(k); }
    void editText(TextEdit edit) { textEdit_ = std::move(edit); }

private:
    Touch* findTouch(long id);

    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vec2 pointerPosition_;
    std::vector<Touch> touches_;
    float wheel_ = 0;
    bool backKey_ = false;
    bool covered_ = false;
    std::string typedText_;
    std::vector<Key> keys_;
    std::optional<TextEdit> textEdit_;
    TextInputRequest textInput_;
    bool backLeavesGame_ = false;
    bool pointerTaken_ = false, wheelTaken_ = false;
};

}  // namespace ilavi
