#include "engine/platform/run_options.h"

#include <cstdlib>

namespace platform {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Anything but "0" turns the headless devices on; so does a dummy video
// driver or the lack of any display to open a window on.
bool Headless() {
    const std::string flag = Variable("LARKSPUR_HEADLESS");
    if (!flag.empty() && flag != "0") return true;
    if (Variable("SDL_VIDEODRIVER") == "dummy") return true;
    return Variable("DISPLAY").empty() && Variable("WAYLAND_DISPLAY").empty();
}

}  // namespace

RunOptions ReadRunOptions() {
    RunOptions options;
    options.headless = Headless();
    const std::string step = Variable("LARKSPUR_TIMESTEP");
    if (!step.empty()) {
        const double value = std::atof(step.c_str());
        if (value > 0.0 && value < 10.0) options.time_step = value;
    }
    const std::string quit = Variable("LARKSPUR_QUIT_AFTER");
    if (!quit.empty()) {
        const double value = std::atof(quit.c_str());
        if (value > 0.0) options.quit_after = value;
    }
    options.input_script = Variable("LARKSPUR_INPUT_SCRIPT");
    options.system_error_box = Variable("LARKSPUR_ERROR_BOX") != "window";
    options.window_thread = Variable("LARKSPUR_WINDOW_THREAD") != "0";
    return options;
}

}  // namespace platform
