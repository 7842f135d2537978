// Keyboard and mouse state per frame, fed by the window's events (or by a
// scripted source when headless).
#pragma once

#include "engine/hge.h"

#include <memory>

union SDL_Event;

namespace engine {

class Window;

class Input {
public:
    explicit Input(Window& window) : window_(window) {}
    virtual ~Input() = default;

    // Called by the main loop: at the start of each turn, for each window
    // event, then once the events are in.
    virtual void NewFrame() {}
    virtual void HandleEvent(const SDL_Event&) {}
    virtual void PollScripted(double /*now*/) {}

protected:
    Window& window_;
};

}  // namespace engine
