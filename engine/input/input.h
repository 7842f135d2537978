// Keyboard and mouse state per frame. The window's events feed it, and so
// does a scripted source (timed key, character, mouse and focus events) that
// lets tests and headless runs drive the game. Both sources follow one rule:
// a frame takes one key (press or repeat) and one character; what comes
// faster waits, in order, for the following frames. A window's key released
// in the frame of a press waits for the next frame, as a script's press does.
// Key codes are the Windows virtual-key codes; characters are Windows-1252
// bytes; the mouse is in logical picture coordinates.
#pragma once

#include "engine/hge.h"
#include "engine/input/device_event.h"
#include "engine/input/input_script.h"

#include <deque>
#include <string>

namespace engine {

class Window;
struct WindowEvents;

class Input {
public:
    // Windows' VK_PACKET: the key of a character typed without a key of its own.
    static constexpr int kPacketKey = 0xE7;

    explicit Input(Window& window);

    // Called by the main loop: at the start of each turn (which also hands
    // over the window's events that waited for this frame), and after the
    // window's events with the clock time of the coming frame.
    void NewFrame();
    void PollScripted(double now, WindowEvents& events);

    // The window's input, in the order it came. An event is taken at once
    // while the frame can still take it; otherwise it waits, with every event
    // behind it, for the following frames. A key's character joins its key's
    // frame. A key or button release that comes after a press in the frame
    // waits for the next frame, so a quick tap is seen held for a frame with
    // the keys held with it (Ctrl of a Ctrl+V). An auto-repeat of a key whose
    // last repeat still waits is dropped with its text, so a held key does
    // not run on after its release.
    void Post(const DeviceEvent& event);
    bool HasWaitingInput() const { return !waiting_.empty(); }

    // The scripted source; empty unless a test or LARKSPUR_INPUT_SCRIPT fills it.
    InputScript& Script() { return script_; }

    // Input applied to this frame at once: the script's events and the
    // window's events that the frame takes come through here.
    void KeyDown(int vk, bool repeat);
    void KeyUp(int vk);
    void Character(int chr);     // one Windows-1252 byte, with no key of its own
    void MouseButton(int vk, float x, float y, bool down);
    void SetLockKeys(bool caps, bool num) {
        caps_lock_ = caps;
        num_lock_ = num;
    }
    void MouseMove(float x, float y);
    void MouseWheel(int notches);
    void SetMouseInside(bool inside) { mouse_inside_ = inside; }

    // The interface's queries.
    void GetMousePos(float* x, float* y) const;
    void SetMousePos(float x, float y);
    int GetMouseWheel() const { return wheel_; }
    bool IsMouseOver() const;
    bool IsKeyDown(int vk) const { return InRange(vk) && pressed_[vk]; }
    bool IsKeyUp(int vk) const { return InRange(vk) && released_[vk]; }
    bool GetKeyState(int vk) const { return InRange(vk) && held_[vk]; }
    int GetKey() const { return key_; }
    int GetChar() const { return chr_; }
    bool GetEvent(hgeInputEvent* event);
    // True once for each scripted snapshot request.
    bool TakeSnapshotRequest() {
        const bool requested = snapshot_requested_;
        snapshot_requested_ = false;
        return requested;
    }

private:
    bool snapshot_requested_ = false;
    static bool InRange(int vk) { return vk > 0 && vk < 256; }
    static bool IsMouseButton(int vk) { return vk == HGEK_LBUTTON || vk == HGEK_RBUTTON || vk == HGEK_MBUTTON; }
    int Flags() const;
    void Push(int type, int key, int flags, int chr, int wheel);
    // The character a key gives by itself when its down event is scripted.
    int ScriptedCharFor(int vk) const;
    // True when the frame can still take the window's event.
    bool FrameTakes(const DeviceEvent& e) const;
    void Apply(const DeviceEvent& e);
    bool RepeatWaiting(int vk) const;

    Window& window_;
    InputScript script_;
    bool held_[256] = {};
    bool pressed_[256] = {};
    bool released_[256] = {};
    int key_ = 0;
    int chr_ = 0;
    int wheel_ = 0;
    float mouse_x_ = 0, mouse_y_ = 0;
    bool mouse_inside_;
    // A real window says where the mouse is only with its first mouse
    // event; until then the position is no real one (headless, the picture's
    // corner is where scripts start from).
    bool mouse_known_;
    bool caps_lock_ = false;
    bool num_lock_ = false;
    std::deque<hgeInputEvent> events_;
    // What the frame has had: a key press or repeat, a character, and
    // whether its last event is a key whose character may still come; and
    // a key or button press (not a repeat).
    bool frame_key_ = false, frame_char_ = false, open_key_ = false;
    bool frame_press_ = false;
    std::deque<DeviceEvent> waiting_;   // the window's events for later frames
    bool dropping_repeat_text_ = false;
};

}  // namespace engine
