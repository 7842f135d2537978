/*
 * Opens and switches the headless window by recording state only, so neither call can fail.
 */
#include "engine/window/null/null_window.h"

namespace engine {

bool NullWindow::Open(const WindowConfig& config, std::string*) {
    config_ = config;
    open_ = true;
    return true;
}

bool NullWindow::SetWindowed(bool windowed) {
    config_.windowed = windowed;
    return true;
}

}  // namespace engine
