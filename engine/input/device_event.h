// One input event of the window, as the back end hands it to the input state:
// kept as it came, so that it can wait for a later frame.
#pragma once

namespace engine {

struct DeviceEvent {
    enum class Kind {
        kKeyDown,      // key: a virtual-key code
        kKeyRepeat,    // a held key's auto-repeat
        kKeyUp,
        kText,         // key: one Windows-1252 character of typed text
        kButtonDown,   // key: the mouse button's virtual-key code; x, y: where
        kButtonUp,
        kMove,         // x, y: logical picture coordinates
        kWheel,        // key: notches
        kInside,       // key: 1 when the mouse came into the window, 0 when it left
    };

    Kind kind = Kind::kKeyDown;
    int key = 0;
    float x = 0, y = 0;
    bool caps_lock = false, num_lock = false;   // with key events: the lock keys' state
};

}  // namespace engine
