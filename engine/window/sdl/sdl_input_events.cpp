#include "engine/window/sdl/sdl_input_events.h"

#include "engine/input/input.h"
#include "engine/window/sdl/sdl_key_table.h"
#include "engine/window/window.h"

#include <SDL.h>

namespace engine {

namespace {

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
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        input.SetLockKeys((e.key.keysym.mod & KMOD_CAPS) != 0, (e.key.keysym.mod & KMOD_NUM) != 0);
        const int vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        if (e.type == SDL_KEYDOWN) {
            input.KeyDown(vk, e.key.repeat != 0);
        } else {
            input.KeyUp(vk);
        }
        break;
    }
    case SDL_TEXTINPUT:
        input.Text(e.text.text);
        break;
    case SDL_MOUSEMOTION: {
        float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
        window.WindowToLogical(&x, &y);
        input.SetMouseInside(true);
        input.MouseMove(x, y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        window.WindowToLogical(&x, &y);
        input.MouseButton(MouseButtonKey(e.button.button), x, y, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL:
        input.MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_ENTER) input.SetMouseInside(true);
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) input.SetMouseInside(false);
        break;
    default:
        break;
    }
}

}  // namespace engine
