// Timed input events for runs with no one at the keyboard. A script is text,
// one event per line, each at a game-clock time in seconds (or "+s" after the
// line before); "#" starts a comment:
//
//   0.5 down KEY        key or mouse button down (KEY: a name such as A, 7,
//   0.6 up KEY          F1, ENTER, ESCAPE, LBUTTON, or a virtual-key number)
//   1.0 press KEY       down, then up on the next frame
//   1.1 repeat KEY      a held key's auto-repeat
//   2.0 char C          one character: a single letter or its code 1..255
//   2.0 text STRING     the rest of the line, one character per frame (UTF-8)
//   3.0 move X Y        the mouse to logical (X, Y)
//   3.5 click X Y [KEY] move, then button (default LBUTTON) down, up next frame
//   4.0 wheel N         N notches (negative: towards the player)
//   5.0 focus lost|gained
//   9.0 close           as the window's close button
//   9.5 snapshot        the engine's snapshot of the last frame shown, as
//                       System_Snapshot without a name (drawn games only)
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace engine {

class InputScript {
public:
    enum class Kind { kKeyDown, kKeyUp, kKeyRepeat, kChar, kMove, kWheel, kFocus, kClose, kSnapshot };

    struct Event {
        double time = 0;
        Kind kind = Kind::kKeyDown;
        int key = 0;      // key code, character, wheel notches, or 1/0 for focus gained/lost
        float x = 0, y = 0;
        bool own_frame = false;   // waits for a frame after the event before it
    };

    // Adds the events of a script; on a bad line adds nothing and says why.
    bool Load(const std::string& text, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);
    void Add(const Event& event);

    // Hands over, in order, the events due at the frame time `now` (with a
    // tolerance for rounding); an event that wants a frame of its own, or a
    // second key down, repeat or character, waits for the next call. With
    // `typed`, the frame has had its key or character from elsewhere already.
    void Deliver(double now, bool typed, const std::function<void(const Event&)>& handle);

    bool Empty() const { return events_.empty(); }

private:
    std::deque<Event> events_;
};

}  // namespace engine
