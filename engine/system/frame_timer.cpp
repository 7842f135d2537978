/*
 * Keeps the clock as now_, in seconds since Start, and moves it on once per NextFrame: by real
 * time measured from start_, or by a counted fixed step that does not read the system clock.
 * Holding works by moving start_, so that Elapsed() carries on from now_. LimitTo measures from
 * the last NextFrame, so it belongs between two of those calls.
 */
#include "engine/system/frame_timer.h"

#include <thread>

namespace engine {

namespace {
constexpr double kSmallestStep = 1e-6;
}

void FrameTimer::Start() {
    start_ = std::chrono::steady_clock::now();
    running_ = false;
    now_ = frame_start_ = second_start_ = fixed_origin_ = 0.0;
    fixed_frames_ = 0;
    delta_ = 0.0f;
    fps_ = frames_this_second_ = 0;
}

double FrameTimer::Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void FrameTimer::SetFixedStep(double seconds) {
    fixed_step_ = seconds;
    fixed_origin_ = now_;
    fixed_frames_ = 0;
}

double FrameTimer::ComingFrameTime() const {
    // Multiplying the count keeps rounding errors from piling up: with origin 2.0, step 0.5 and 3
    // frames done, the coming time is 2.0 + 4 * 0.5 = 4.0.
    return fixed_step_ > 0.0 ? fixed_origin_ + static_cast<double>(fixed_frames_ + 1) * fixed_step_ : now_;
}

float FrameTimer::NextFrame() {
    double next = 0.0;
    if (fixed_step_ > 0.0) {
        next = ComingFrameTime();
        ++fixed_frames_;
    } else {
        if (!running_) {
            running_ = true;
            Hold();
        }
        next = Elapsed();
    }
    if (next - now_ < kSmallestStep) {
        // Two turns inside one clock tick: make the step tiny, never zero.
        next = now_ + kSmallestStep;
    }
    delta_ = static_cast<float>(next - now_);
    now_ = next;
    ++frames_this_second_;
    if (now_ - second_start_ >= 1.0) {
        fps_ = frames_this_second_;
        frames_this_second_ = 0;
        second_start_ = now_;
    }
    return delta_;
}

void FrameTimer::Hold() {
    if (fixed_step_ > 0.0) return;
    // With now_ at 5, start_ becomes the moment five seconds ago, and Elapsed() reads 5 again.
    start_ = std::chrono::steady_clock::now() -
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(now_));
}

double FrameTimer::LimitTo(int fps) {
    if (fixed_step_ > 0.0 || fps <= 0) return 0.0;
    const double due = now_ + 1.0 / fps;
    const double wait = due - Elapsed();
    if (wait <= 0.0) return 0.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    return wait;
}

}  // namespace engine
