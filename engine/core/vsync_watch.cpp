#include "engine/core/vsync_watch.h"

namespace engine {

namespace {

constexpr int kUnknownRate = 60;

}  // namespace

void VsyncWatch::Start(bool claimed, int refresh) {
    in_effect_ = claimed;
    rate_ = refresh > 0 ? refresh : kUnknownRate;
    window_start_ = -1.0;
    frames_ = 0;
}

void VsyncWatch::OnFrame(double now) {
    if (!in_effect_) return;
    if (window_start_ < 0.0 || now < window_start_) {
        window_start_ = now;
        frames_ = 0;
        return;
    }
    ++frames_;
    const double span = now - window_start_;
    if (span < kWindow) return;
    // Half as fast again as the display: the swap did not wait. Once seen,
    // the loop keeps its own pace for the rest of the run.
    if (frames_ > 1.5 * rate_ * span) in_effect_ = false;
    window_start_ = now;
    frames_ = 0;
}

}  // namespace engine
