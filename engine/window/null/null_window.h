// The headless window: nothing on screen, the logical picture is the drawable.
#pragma once

#include "engine/window/window.h"

namespace engine {

// Setters store their values in config_ instead of acting on a screen, and Config and RaiseCount
// let a caller read back what was asked for.
class NullWindow final : public Window {
public:
    bool Open(const WindowConfig& config, std::string* error) override;
    // There is nothing to wait for, so this only repeats whether Open was called without a later
    // Close; `error` is left unwritten.
    bool Ready(std::string*) override { return open_; }
    bool Opening() const override { return false; }
    void Close() override { open_ = false; }
    bool IsHeadless() const override { return true; }
    void Pump(WindowEvents&) override {}
    void Present() override {}
    void SetTitle(const std::string& title) override { config_.title = title; }
    bool SetWindowed(bool windowed) override;
    void SetMouseVisible(bool visible) override { config_.hide_mouse = !visible; }
    void Raise() override { ++raise_count_; }
    int LogicalWidth() const override { return config_.width; }
    int LogicalHeight() const override { return config_.height; }
    // The picture fills the drawable at scale one, which is why the two coordinate mappings below
    // can leave their arguments alone.
    Viewport GetViewport() const override { return {0, 0, config_.width, config_.height}; }
    void WindowToLogical(float*, float*) const override {}
    void LogicalToWindow(float*, float*) const override {}
    void WarpMouse(float, float) override {}
    void* NativeHandle() const override { return nullptr; }

    const WindowConfig& Config() const { return config_; }
    int RaiseCount() const { return raise_count_; }

private:
    WindowConfig config_;
    bool open_ = false;
    int raise_count_ = 0;
};

}  // namespace engine
