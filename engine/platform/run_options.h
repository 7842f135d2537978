// The run-time options the environment gives the engine, all read here:
//   LARKSPUR_HEADLESS=1      the headless devices (also SDL_VIDEODRIVER=dummy,
//                            or no display at all)
//   LARKSPUR_TIMESTEP=s      a fixed time step: the clock runs virtually
//   LARKSPUR_QUIT_AFTER=s    end the main loop after s seconds
//   LARKSPUR_INPUT_SCRIPT=f  timed input events from file f
//   LARKSPUR_ERROR_BOX=window  the failure box drawn in the game's own window,
//                            as when the system's message box cannot be shown
//   LARKSPUR_WINDOW_THREAD=0 the window and its OpenGL context made on the
//                            main thread rather than on one of their own
//                            (see engine/window/sdl/sdl_window.h)
#pragma once

#include <string>

namespace platform {

struct RunOptions {
    bool headless = false;
    double time_step = 0.0;    // seconds; 0 for the real clock
    double quit_after = 0.0;   // seconds; 0 for no bound
    std::string input_script;  // "" for none
    bool system_error_box = true;   // false: the game's window shows failures
    bool window_thread = true;      // false: the window is made on the main thread
};

// The options as the environment gives them now. The engine reads them once
// as it starts and keeps them for the run.
RunOptions ReadRunOptions();

}  // namespace platform
