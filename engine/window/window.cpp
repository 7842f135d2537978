/*
 * Chooses the window back end and computes the letterbox they share, using integers throughout.
 */
#include "engine/window/window.h"

#include "engine/window/null/null_window.h"
#include "engine/window/sdl/sdl_window.h"

namespace engine {

std::unique_ptr<Window> Window::Create(bool headless) {
    if (headless) return std::make_unique<NullWindow>();
    return std::make_unique<SdlWindow>();
}

Viewport FitLetterbox(int logical_w, int logical_h, int drawable_w, int drawable_h) {
    Viewport v;
    // An empty viewport is returned for sizes that have no ratio, so callers must check before
    // dividing by it.
    if (logical_w <= 0 || logical_h <= 0 || drawable_w <= 0 || drawable_h <= 0) return v;
    // Compare w/h ratios without floating point.
    if (static_cast<long long>(drawable_w) * logical_h > static_cast<long long>(drawable_h) * logical_w) {
        v.height = drawable_h;
        // The drawable is wider than the picture: 1024x768 in 1920x1080 gives width 1080 * 1024 /
        // 768 = 1440, leaving x = 240 and y = 0.
        v.width = static_cast<int>(static_cast<long long>(drawable_h) * logical_w / logical_h);
    } else {
        v.width = drawable_w;
        v.height = static_cast<int>(static_cast<long long>(drawable_w) * logical_h / logical_w);
    }
    v.x = (drawable_w - v.width) / 2;
    v.y = (drawable_h - v.height) / 2;
    return v;
}

}  // namespace engine
