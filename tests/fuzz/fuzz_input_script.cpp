// Input: any text as an input script is refused with the line at fault
// (adding nothing) or plays through the input state; and the same bytes as
// a stream of window events, posted faster than the frames run. Either way
// a frame takes at most one key and one character, and nothing waits for
// ever.
#include "engine/input/input.h"
#include "engine/window/null/null_window.h"
#include "engine/window/window.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct IgnoredEvents final : engine::WindowEvents {
    void OnCloseRequest() override {}
    void OnFocusChange(bool) override {}
    engine::Input* InputTarget() override { return nullptr; }
};

// Drains the frame's events: at most one key or button press, and one character.
void CheckFrame(engine::Input& input) {
    int presses = 0, chars = 0;
    hgeInputEvent e;
    while (input.GetEvent(&e)) {
        presses += e.type == INPUT_MBUTTONDOWN || (e.type == INPUT_KEYDOWN && !(e.flags & HGEINP_REPEAT));
        presses += e.type == INPUT_KEYDOWN && (e.flags & HGEINP_REPEAT);
        chars += e.chr != 0;
    }
    if (presses > 1 || chars > 1) std::abort();
}

void PlayScript(const std::string& text, double step) {
    engine::NullWindow window;
    engine::Input input(window);
    std::string error;
    if (!input.Script().Load(text, &error)) {
        if (error.rfind("line ", 0) != 0 || !input.Script().Empty()) std::abort();
        return;
    }
    IgnoredEvents events;
    double now = 0;
    for (int frame = 0; frame < 200 && !input.Script().Empty(); ++frame, now += step) {
        input.NewFrame();
        input.PollScripted(now, events);
        CheckFrame(input);
    }
    // The rest, however late: each frame takes at least one event.
    for (std::size_t left = text.size() + 1; !input.Script().Empty(); --left) {
        if (left == 0) std::abort();
        input.NewFrame();
        input.PollScripted(DBL_MAX, events);
        CheckFrame(input);
    }
}

void PostEvents(const std::uint8_t* data, std::size_t size) {
    engine::NullWindow window;
    engine::Input input(window);
    input.NewFrame();
    std::size_t posted = 0;
    for (std::size_t i = 0; i + 3 < size; i += 4, ++posted) {
        if (data[i] & 0x80) {   // the frame ends here
            CheckFrame(input);
            input.NewFrame();
        }
        engine::DeviceEvent e;
        e.kind = static_cast<engine::DeviceEvent::Kind>((data[i] & 0x7F) % 9);
        e.key = e.kind == engine::DeviceEvent::Kind::kWheel ? static_cast<std::int8_t>(data[i + 1]) : data[i + 1];
        e.x = data[i + 2] * 4.0f;
        e.y = data[i + 3] * 3.0f;
        e.caps_lock = data[i + 2] & 1;
        input.Post(e);
    }
    for (std::size_t frames = 0; input.HasWaitingInput(); ++frames) {
        if (frames > posted) std::abort();
        CheckFrame(input);
        input.NewFrame();
    }
    CheckFrame(input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    PlayScript(std::string(reinterpret_cast<const char*>(data), size), 0.001 + (data[size - 1] % 64) * 0.01);
    PostEvents(data, size);
    return 0;
}
