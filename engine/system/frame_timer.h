// The engine clock: time since start, the step of the current frame and the
// frame rate. A fixed step makes the clock virtual (no waiting), for headless runs.
#pragma once

#include <chrono>

namespace engine {

class FrameTimer {
public:
    // Sets the clock to 0. A real clock then holds still until the first
    // frame, so the set-up before it does not make that frame's step.
    void Start();
    // Advances to the next frame and returns its step, never exactly 0.
    float NextFrame();
    // Leaves the real time since the last frame out of the clock, so a
    // suspended game does not age and resumes with an ordinary step.
    void Hold();
    // Waits, on a real clock, until the frame limit allows the next frame;
    // returns the seconds it waited for (0 on a virtual clock).
    double LimitTo(int fps);
    void SetFixedStep(double seconds);
    double FixedStep() const { return fixed_step_; }
    // The clock time the coming frame will have: one step on with a fixed
    // step, else the time of the frame before.
    double ComingFrameTime() const;

    float Time() const { return static_cast<float>(now_); }
    float Delta() const { return delta_; }
    int Fps() const { return fps_; }

private:
    double Elapsed() const;

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool running_ = false;   // a real clock runs from the first frame on
    double fixed_step_ = 0.0;
    double fixed_origin_ = 0.0;    // the time the fixed step began
    long long fixed_frames_ = 0;    // frames since then: counted, not summed
    double now_ = 0.0;
    double frame_start_ = 0.0;
    float delta_ = 0.0f;
    int fps_ = 0;
    int frames_this_second_ = 0;
    double second_start_ = 0.0;
};

}  // namespace engine
