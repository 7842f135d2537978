/*
 * Turns one SDL event into DeviceEvents and posts them to the input state. Each case fills the
 * fields its kind needs in a shared local event, so an SDL event can yield none, one or, for text,
 * several posts. Nothing is kept between calls.
 */
#include "engine/window/sdl/sdl_input_events.h"

#include "engine/input/input.h"
#include "engine/input/windows_1252.h"
#include "engine/window/sdl/sdl_key_table.h"
#include "engine/window/window.h"

#include <SDL.h>

namespace engine {

namespace {

// Buttons other than these three give 0, and their events are still posted with that key.
int MouseButtonKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return HGEK_LBUTTON;
    case SDL_BUTTON_RIGHT: return HGEK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return HGEK_MBUTTON;
    }
    return 0;
}

}  // namespace

void TranslateInputEvent(const SDL_Event& e, const Window& window, Input& input) {
    DeviceEvent out;
    using Kind = DeviceEvent::Kind;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Release is tested first, so the repeat flag only separates a first press from the
        // repeats of a held key.
        out.kind = e.type == SDL_KEYUP ? Kind::kKeyUp : e.key.repeat ? Kind::kKeyRepeat : Kind::kKeyDown;
        out.key = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        out.caps_lock = (e.key.keysym.mod & KMOD_CAPS) != 0;
        out.num_lock = (e.key.keysym.mod & KMOD_NUM) != 0;
        input.Post(out);
        break;
    case SDL_TEXTINPUT:
        // One character an event, so that each can have a frame of its own.
        out.kind = Kind::kText;
        for (char c : Utf8ToWindows1252(e.text.text)) {
            // The cast keeps codes above 127 positive: byte 0xE9 is posted as 233, not as -23
            // where char is signed.
            out.key = static_cast<unsigned char>(c);
            input.Post(out);
        }
        break;
    case SDL_MOUSEMOTION:
        out.kind = Kind::kMove;
        out.x = static_cast<float>(e.motion.x);
        out.y = static_cast<float>(e.motion.y);
        window.WindowToLogical(&out.x, &out.y);
        input.Post(out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::kButtonDown : Kind::kButtonUp;
        out.key = MouseButtonKey(e.button.button);
        out.x = static_cast<float>(e.button.x);
        out.y = static_cast<float>(e.button.y);
        window.WindowToLogical(&out.x, &out.y);
        input.Post(out);
        break;
    case SDL_MOUSEWHEEL:
        out.kind = Kind::kWheel;
        // A flipped wheel reports the opposite sign, so y = -1 is posted as 1. A purely horizontal
        // scroll has y = 0 and posts nothing.
        out.key = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (out.key != 0) input.Post(out);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE) {
            out.kind = Kind::kInside;
            // The key carries the direction of the crossing: 1 for enter, 0 for leave.
            out.key = e.window.event == SDL_WINDOWEVENT_ENTER;
            input.Post(out);
        }
        break;
    default:
        break;
    }
}

}  // namespace engine
