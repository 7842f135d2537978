#include "engine/input/input.h"

#include "engine/input/key_table.h"
#include "engine/window/window.h"

namespace engine {

Input::Input(Window& window)
    : window_(window), mouse_inside_(window.IsHeadless()), mouse_known_(window.IsHeadless()) {}

void Input::NewFrame() {
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);
    key_ = chr_ = wheel_ = 0;
    events_.clear();
    frame_key_ = frame_char_ = open_key_ = frame_press_ = false;
    while (!waiting_.empty() && FrameTakes(waiting_.front())) {
        const DeviceEvent e = waiting_.front();
        waiting_.pop_front();
        Apply(e);
    }
}

int Input::Flags() const {
    int flags = 0;
    if (held_[HGEK_SHIFT]) flags |= HGEINP_SHIFT;
    if (held_[HGEK_CTRL]) flags |= HGEINP_CTRL;
    if (held_[HGEK_ALT]) flags |= HGEINP_ALT;
    if (caps_lock_) flags |= HGEINP_CAPSLOCK;
    if (num_lock_) flags |= HGEINP_NUMLOCK;
    return flags;
}

void Input::Push(int type, int key, int flags, int chr, int wheel) {
    hgeInputEvent e;
    e.type = type;
    e.key = key;
    e.flags = flags;
    e.chr = chr;
    e.wheel = wheel;
    e.x = mouse_x_;
    e.y = mouse_y_;
    events_.push_back(e);
    open_key_ = false;
}

void Input::KeyDown(int vk, bool repeat) {
    if (!InRange(vk)) return;
    if (!repeat) {
        pressed_[vk] = true;
        held_[vk] = true;
        frame_press_ = true;
    }
    // The frame's character is this key's: none until its text arrives.
    key_ = vk;
    chr_ = 0;
    frame_key_ = true;
    if (IsMouseButton(vk)) {
        Push(INPUT_MBUTTONDOWN, vk, Flags(), 0, 0);
        return;
    }
    // Windows gives control characters with these keys, and Ctrl+letter
    // gives the letter's code & 0x1F; other characters come as text.
    int chr = ControlCharForKey(vk);
    if (!chr && held_[HGEK_CTRL] && !held_[HGEK_ALT] && vk >= HGEK_A && vk <= HGEK_Z) chr = vk & 0x1F;
    chr_ = chr;
    Push(INPUT_KEYDOWN, vk, Flags() | (repeat ? HGEINP_REPEAT : 0), chr, 0);
    frame_char_ = frame_char_ || chr != 0;
    open_key_ = chr == 0;
}

void Input::KeyUp(int vk) {
    if (!InRange(vk)) return;
    held_[vk] = false;
    released_[vk] = true;
    Push(IsMouseButton(vk) ? INPUT_MBUTTONUP : INPUT_KEYUP, vk, Flags(), 0, 0);
}

void Input::Character(int chr) {
    if (chr <= 0 || chr > 255) return;
    chr_ = chr;
    frame_char_ = true;
    // The character belongs to the key pressed just before it, as on Windows.
    if (!events_.empty() && events_.back().type == INPUT_KEYDOWN && events_.back().chr == 0) {
        events_.back().chr = chr;
        open_key_ = false;
        return;
    }
    // A character with no key of its own (composed or typed through an input
    // method, or from an input script) comes as a press of the packet key, as
    // Windows sends such characters, so whoever reads keys gets it too.
    key_ = kPacketKey;
    frame_key_ = true;
    Push(INPUT_KEYDOWN, kPacketKey, Flags(), chr, 0);
}

void Input::MouseButton(int vk, float x, float y, bool down) {
    mouse_x_ = x;
    mouse_y_ = y;
    mouse_known_ = true;
    if (down) {
        KeyDown(vk, false);
    } else {
        KeyUp(vk);
    }
}

void Input::MouseMove(float x, float y) {
    mouse_x_ = x;
    mouse_y_ = y;
    mouse_known_ = true;
    Push(INPUT_MOUSEMOVE, 0, Flags(), 0, 0);
}

void Input::MouseWheel(int notches) {
    if (notches == 0) return;
    wheel_ += notches;
    Push(INPUT_MOUSEWHEEL, 0, Flags(), 0, notches);
}

void Input::GetMousePos(float* x, float* y) const {
    if (x) *x = mouse_x_;
    if (y) *y = mouse_y_;
}

void Input::SetMousePos(float x, float y) {
    // Before the window has told where the mouse is, the position asked for
    // can only be the unknown one read back (the cursor manager re-sets the
    // position it reads): moving the system's pointer there would pull it
    // into the window's corner.
    if (!mouse_known_) return;
    mouse_x_ = x;
    mouse_y_ = y;
    window_.WarpMouse(x, y);
}

bool Input::IsMouseOver() const {
    return mouse_inside_ && mouse_known_ && mouse_x_ >= 0 && mouse_y_ >= 0 && mouse_x_ < static_cast<float>(window_.LogicalWidth()) &&
           mouse_y_ < static_cast<float>(window_.LogicalHeight());
}

bool Input::GetEvent(hgeInputEvent* event) {
    if (events_.empty()) return false;
    if (event) *event = events_.front();
    events_.pop_front();
    // Whoever drains the events has taken the frame's input.
    if (events_.empty()) key_ = chr_ = wheel_ = 0;
    return true;
}

int Input::ScriptedCharFor(int vk) const {
    if (held_[HGEK_CTRL] || held_[HGEK_ALT]) return 0;
    if (vk >= HGEK_A && vk <= HGEK_Z) return held_[HGEK_SHIFT] ? vk : vk + ('a' - 'A');
    if ((vk >= HGEK_0 && vk <= HGEK_9) || vk == HGEK_SPACE) return vk;
    return 0;
}

void Input::PollScripted(double now, WindowEvents& events) {
    // The window's input goes first: while some of it waits, the script's
    // keys and characters wait too.
    const bool typed = frame_key_ || frame_char_ || !waiting_.empty();
    script_.Deliver(now, typed, [&](const InputScript::Event& e) {
        using Kind = InputScript::Kind;
        switch (e.kind) {
        case Kind::kKeyDown:
        case Kind::kKeyRepeat:
            KeyDown(e.key, e.kind == Kind::kKeyRepeat);
            if (int chr = ScriptedCharFor(e.key)) Character(chr);
            break;
        case Kind::kKeyUp: KeyUp(e.key); break;
        case Kind::kChar: Character(e.key); break;
        case Kind::kMove:
            mouse_inside_ = true;
            MouseMove(e.x, e.y);
            break;
        case Kind::kWheel: MouseWheel(e.key); break;
        case Kind::kFocus: events.OnFocusChange(e.key != 0); break;
        case Kind::kClose: events.OnCloseRequest(); break;
        case Kind::kSnapshot: snapshot_requested_ = true; break;
        }
    });
}

}  // namespace engine
