/*
 * Each SDL event goes through one switch that converts its position to drawable pixels and calls
 * the matching method of the frame's Input. Mouse positions are scaled from window coordinates and
 * finger positions from fractions of the window, so setSizes has to run again after every size
 * change, as SdlBackend::updateSizes does. The only state kept between events is those sizes and
 * the finger that currently drives the pointer. The result tells whether the event was used; a
 * false leaves Input untouched.
 */
#include "platform/sdl/SdlInput.h"

namespace ilavi {

namespace {

std::optional<Key> editingKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_RETURN2: return Key::Enter;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_TAB: return Key::Tab;
        default: return std::nullopt;
    }
}

}  // namespace

void SdlInput::setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    pixelWidth_ = static_cast<float>(pixelWidth);
    pixelHeight_ = static_cast<float>(pixelHeight);
    // A 1280-wide window with 2560 pixels gives a scale of 2, so a mouse x of 100 becomes 200. A
    // window size of zero falls back to 1 rather than dividing by it.
    scaleX_ = windowWidth > 0 ? pixelWidth_ / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? pixelHeight_ / static_cast<float>(windowHeight) : 1.0f;
}

bool SdlInput::handle(const SDL_Event& e, Input& in) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                in.pointerPress(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            else
                in.pointerRelease(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            in.pointerMove(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY;
            // SDL negates the values of a flipped wheel, so negating again gives both kinds one
            // sign: a flipped -2 becomes 2 notches, or 0.2 for the game.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            in.addWheel(notches * kWheelPerNotch);
            return true;
        }
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const Vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
            in.touchBegin(static_cast<long>(e.tfinger.fingerId), p);
            // Later fingers are touches only while this one is down. When it lifts, a finger still
            // resting does not take over; the next one to land does.
            if (!primaryFinger_) {
                primaryFinger_ = e.tfinger.fingerId;
                in.pointerPress(p);
            }
            return true;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const Vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
            in.touchMove(static_cast<long>(e.tfinger.fingerId), p);
            if (primaryFinger_ == e.tfinger.fingerId) in.pointerMove(p);
            return true;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const Vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
            in.touchEnd(static_cast<long>(e.tfinger.fingerId), p);
            if (primaryFinger_ == e.tfinger.fingerId) {
                primaryFinger_.reset();
                in.pointerRelease(p);
            }
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Scancode sc = e.key.keysym.scancode;
            if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
                // A held key presses back once; its repeats are consumed without effect.
                if (!e.key.repeat) in.pressBack();
                return true;
            }
            // Repeats do pass here, so a held Backspace keeps arriving. Keys that write characters
            // fall through to false, and their text comes as SDL_TEXTINPUT.
            if (auto k = editingKey(e.key.keysym.sym)) {
                in.pressKey(*k);
                return true;
            }
            return false;
        }
        case SDL_TEXTINPUT:
            in.typeText(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            // Minimised or hidden, the game is out of sight; without the focus the player is
            // in another window, where even the back key no longer reaches the game. A page
            // has these too: SDL reports a hidden page and a blurred one in the same way.
            if (e.window.event != SDL_WINDOWEVENT_HIDDEN && e.window.event != SDL_WINDOWEVENT_MINIMIZED &&
                e.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
                return false;
            in.cover();
            return true;
        default:
            return false;
    }
}

}  // namespace ilavi
