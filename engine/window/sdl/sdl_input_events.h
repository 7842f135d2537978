// SDL's keyboard, text, mouse and pointer-crossing events, handed to the
// back-end-neutral input state in the terms it takes.
#pragma once

union SDL_Event;

namespace engine {

class Input;
class Window;

// Posts one event to `input` (which holds it back while earlier input waits
// for its frame), with mouse positions mapped through `window` to logical
// picture coordinates. Events of other kinds are ignored.
void TranslateInputEvent(const SDL_Event& event, const Window& window, Input& input);

}  // namespace engine
