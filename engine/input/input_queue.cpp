// The window's input held back for later frames: a frame takes one key and
// one character, as it does from an input script, and the rest waits in the
// order it came, so that typing faster than the frame rate loses nothing. A
// release after a press waits for the next frame, so that a quick tap is
// seen held for one frame, as a script's press is.
#include "engine/input/input.h"

namespace engine {

using Kind = DeviceEvent::Kind;

void Input::Post(const DeviceEvent& e) {
    if (e.kind == Kind::kText && dropping_repeat_text_) return;
    dropping_repeat_text_ = false;
    if (e.kind == Kind::kKeyRepeat && RepeatWaiting(e.key)) {
        // The system repeats faster than the frames take the repeats: the
        // waiting one stands for both, as Windows folds a held key's repeats.
        dropping_repeat_text_ = true;
        return;
    }
    if (e.kind == Kind::kMove && !waiting_.empty() && waiting_.back().kind == Kind::kMove) {
        waiting_.back() = e;   // only where the mouse went matters
        return;
    }
    if (waiting_.empty() && FrameTakes(e)) {
        Apply(e);
    } else {
        waiting_.push_back(e);
    }
}

bool Input::FrameTakes(const DeviceEvent& e) const {
    switch (e.kind) {
    case Kind::kKeyDown:
    case Kind::kKeyRepeat:
    case Kind::kButtonDown:
        // A key the game has no code for changes nothing.
        return !InRange(e.key) || (!frame_key_ && !frame_char_);
    case Kind::kText:
        // The character of the frame's key, or the frame's only input.
        return !frame_char_ && (!frame_key_ || open_key_);
    case Kind::kKeyUp:
    case Kind::kButtonUp:
        // A key or button pressed in this frame stays down for the frame,
        // and so do the keys held with it (Ctrl with V): releases wait.
        return !InRange(e.key) || !frame_press_;
    default:
        return true;
    }
}

void Input::Apply(const DeviceEvent& e) {
    switch (e.kind) {
    case Kind::kKeyDown:
    case Kind::kKeyRepeat:
        SetLockKeys(e.caps_lock, e.num_lock);
        KeyDown(e.key, e.kind == Kind::kKeyRepeat);
        break;
    case Kind::kKeyUp:
        SetLockKeys(e.caps_lock, e.num_lock);
        KeyUp(e.key);
        break;
    case Kind::kText:
        // With Ctrl (and no Alt, which together make AltGr) Windows gives
        // control characters only, and those come with the key.
        if (!held_[HGEK_CTRL] || held_[HGEK_ALT]) Character(e.key);
        break;
    case Kind::kButtonDown:
    case Kind::kButtonUp:
        MouseButton(e.key, e.x, e.y, e.kind == Kind::kButtonDown);
        break;
    case Kind::kMove:
        mouse_inside_ = true;
        MouseMove(e.x, e.y);
        break;
    case Kind::kWheel:
        MouseWheel(e.key);
        break;
    case Kind::kInside:
        mouse_inside_ = e.key != 0;
        break;
    }
}

bool Input::RepeatWaiting(int vk) const {
    for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) {
        if (it->key != vk) continue;
        if (it->kind == Kind::kKeyRepeat) return true;
        if (it->kind == Kind::kKeyDown || it->kind == Kind::kKeyUp) return false;
    }
    return false;
}

}  // namespace engine
