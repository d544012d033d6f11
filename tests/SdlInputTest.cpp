// SDL events become the game's input: which events count, in which units, and how touches
// share the primary pointer without being doubled by SDL's own mouse emulation.
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlTextInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ilavi {
namespace {

// Builds SDL events by hand, passes them to SdlInput::handle and checks what the game's Input then
// reports, so no window or device is needed. The sizes are set first because positions are scaled
// by them, and beginFrame opens each frame before its events go in. One test gives every event a
// fresh pair of objects; another keeps one pair over several frames, since which finger has the
// pointer must be remembered between them. The last follows SDL's own text input instead.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Positions are fractions of the window, from 0 to 1, as SDL gives them for touches, unlike the
// mouse's window units. The default device is an ordinary one; SDL_MOUSE_TOUCHID marks a touch
// that SDL made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event wheel(float y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // SDL carries the turn twice, as whole notches and as a float. Both are filled in as in a real
    // event, though a part of a notch is lost in the whole number.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

// A repeat other than 0 marks a press that the system repeats while the key is held, which counts
// for Backspace but not for Escape.
SDL_Event key(SDL_Scancode sc, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The type only says that something happened to the window; this field says what.
    e.window.event = event;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event's text is an array of fixed size, so a longer string is cut to fit and still ends
    // in a zero.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

TEST(SdlInput, EachEventLandsInTheFrameAsTheGameReadsIt) {
    const struct Case {
        const char* name;
        SDL_Event event;
        // Asks the Input about the one effect that matters for the case, after its single event.
        std::function<bool(const Input&)> expect;
    } cases[] = {
        {"left button: the pointer, in pixels of a 2x high-DPI window",
         mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
         [](const Input& in) { return in.pointerDown() && in.pointerPosition() == Vec2{20, 40}; }},
        {"right button is not the pointer", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20),
         [](const Input& in) { return !in.pointerDown() && !in.pointerHeld(); }},
        {"SDL's mouse made from a touch is dropped",
         mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID),
         [](const Input& in) { return !in.pointerDown(); }},
        {"a touch made from the mouse is dropped", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
         [](const Input& in) { return in.touchCount() == 0 && !in.pointerDown(); }},
        {"wheel up one notch zooms in by 0.1", wheel(1, SDL_MOUSEWHEEL_NORMAL),
         [](const Input& in) { return std::abs(in.wheel() - 0.1f) < 1e-6f; }},
        {"a flipped wheel means the other way", wheel(2, SDL_MOUSEWHEEL_FLIPPED),
         [](const Input& in) { return std::abs(in.wheel() + 0.2f) < 1e-6f; }},
        {"Escape is the back key", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), [](const Input& in) { return in.backKey(); }},
        {"Android's back is the back key", key(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK),
         [](const Input& in) { return in.backKey(); }},
        {"a held Escape repeating is not another back", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1),
         [](const Input& in) { return !in.backKey(); }},
        {"Backspace repeats while held", key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 1),
         [](const Input& in) { return in.keyDown(Key::Backspace); }},
        {"keypad Enter is Enter", key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER),
         [](const Input& in) { return in.keyDown(Key::Enter); }},
        {"a letter key is not an editing key", key(SDL_SCANCODE_A, SDLK_a),
         [](const Input& in) { return !in.keyDown(Key::Enter) && !in.keyDown(Key::Backspace) && in.typedText().empty(); }},
        {"typed text arrives as UTF-8", text("ğ"), [](const Input& in) { return in.typedText() == "ğ"; }},
        {"a minimised window covers the game", window(SDL_WINDOWEVENT_MINIMIZED),
         [](const Input& in) { return in.covered(); }},
        {"a hidden window (a hidden page) covers the game", window(SDL_WINDOWEVENT_HIDDEN),
         [](const Input& in) { return in.covered(); }},
        {"a window left for another covers the game", window(SDL_WINDOWEVENT_FOCUS_LOST),
         [](const Input& in) { return in.covered(); }},
        {"a window coming back covers nothing", window(SDL_WINDOWEVENT_FOCUS_GAINED),
         [](const Input& in) { return !in.covered(); }},
        {"a window shown again covers nothing", window(SDL_WINDOWEVENT_SHOWN),
         [](const Input& in) { return !in.covered(); }},
    };
    for (const auto& c : cases) {
        // New objects for every case, so that no pressed button or covered window carries over to
        // the next.
        SdlInput sdl;
        // The size in pixels comes first, then the window's: 2560 over 1280 doubles positions, so
        // a click at 10, 20 is read as 20, 40.
        sdl.setSizes(2560, 1440, 1280, 720);
        Input in;
        in.beginFrame();
        sdl.handle(c.event, in);
        EXPECT_TRUE(c.expect(in)) << c.name;
    }
}

TEST(SdlInput, TheFirstFingerDrivesThePointerAndOnlyIt) {
    SdlInput sdl;
    // With both sizes equal, a finger's fractions are multiplied by 1000 and 500: 0.1, 0.2 lands
    // on 100, 100.
    sdl.setSizes(1000, 500, 1000, 500);
    Input in;

    in.beginFrame();
    sdl.handle(finger(SDL_FINGERDOWN, 7, 0.1f, 0.2f), in);
    // Both fingers land in the same frame, so it is the order of the events that gives the pointer
    // to finger 7.
    sdl.handle(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), in);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).position, (Vec2{100, 100}));
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 100}));

    in.beginFrame();
    sdl.handle(finger(SDL_FINGERMOTION, 8, 0.6f, 0.5f), in);
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 100})) << "the second finger leaves the pointer";
    // From 0.5 to 0.6 of 1000 pixels is a move of 100, reported for the second touch alone.
    EXPECT_EQ(in.touch(1).deltaPosition, (Vec2{100, 0}));
    sdl.handle(finger(SDL_FINGERMOTION, 7, 0.2f, 0.2f), in);
    EXPECT_EQ(in.pointerPosition(), (Vec2{200, 100}));

    in.beginFrame();
    // Lifting finger 7 releases the pointer even though finger 8 is still down, and finger 8 does
    // not take it over.
    sdl.handle(finger(SDL_FINGERUP, 7, 0.2f, 0.2f), in);
    EXPECT_TRUE(in.pointerUp());
    in.beginFrame();
    sdl.handle(finger(SDL_FINGERUP, 8, 0.6f, 0.5f), in);
    EXPECT_FALSE(in.pointerUp()) << "no second release from the second finger";

    in.beginFrame();
    // Both earlier fingers are gone by now, so the pointer is free for a finger with a new id.
    sdl.handle(finger(SDL_FINGERDOWN, 9, 0.3f, 0.3f), in);
    EXPECT_TRUE(in.pointerDown()) << "a new first finger takes the pointer again";
}

// On a desktop SDL's own text input (keys, the system's input methods) follows the field's focus,
// and only its focus: a field's new text or place opens nothing twice.
TEST(SdlTextInput, SdlsTextInputRunsWhileAFieldHasTheFocus) {
    SdlTextInput text;
    // Whether text input is active is one state for the whole process, so it is put into a known
    // one before the first check.
    SDL_StopTextInput();  // as the window opens
    EXPECT_FALSE(SDL_IsTextInputActive());
    text.follow({true, {10, 10, 300, 60}, "", 0, 16});
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The focus stays while the text changes, and text input has to stay on through it.
    text.follow({true, {10, 10, 300, 60}, "Ece", 3, 16});
    EXPECT_TRUE(SDL_IsTextInputActive());
    // A default value has no focus, which is what turns text input off.
    text.follow({});
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace ilavi
