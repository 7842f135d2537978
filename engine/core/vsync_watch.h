// Tells whether presenting really waits for the display. Some drivers accept
// a swap interval and still present at once (a virtual X server, some remote
// desktops); there the frames come far faster than the display's rate, and
// the loop has to hold itself to that rate.
#pragma once

namespace engine {

class VsyncWatch {
public:
    // `claimed`: the driver took the swap interval; `refresh`: the display's
    // rate, or 0 when unknown.
    void Start(bool claimed, int refresh);
    // After each frame on the real clock, with its time in seconds.
    void OnFrame(double now);
    bool InEffect() const { return in_effect_; }
    // The frame rate to hold the loop to when presenting does not wait.
    int Rate() const { return rate_; }

private:
    static constexpr double kWindow = 0.25;   // seconds a check counts frames over

    bool in_effect_ = false;
    int rate_ = 60;
    double window_start_ = -1.0;
    int frames_ = 0;
};

}  // namespace engine
