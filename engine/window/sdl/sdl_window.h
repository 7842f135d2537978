// The real window: SDL with an OpenGL context.
#pragma once

#include "engine/window/window.h"

struct SDL_Window;

namespace engine {

class SdlWindow final : public Window {
public:
    ~SdlWindow() override;
    bool Open(const WindowConfig& config, std::string* error) override;
    void Close() override;
    bool IsHeadless() const override { return false; }
    void Pump(WindowEvents& events) override;
    void Present() override;
    void SetTitle(const std::string& title) override;
    bool SetWindowed(bool windowed) override;
    void SetMouseVisible(bool visible) override;
    void Raise() override;
    int LogicalWidth() const override { return config_.width; }
    int LogicalHeight() const override { return config_.height; }
    Viewport GetViewport() const override;
    void WindowToLogical(float* x, float* y) const override;
    void LogicalToWindow(float* x, float* y) const override;
    void WarpMouse(float x, float y) override;
    void* NativeHandle() const override { return window_; }

private:
    // Drawable pixels per window unit and where the picture lies in the
    // drawable; false while the window has no size.
    bool Geometry(float* scale_x, float* scale_y, Viewport* v) const;

    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool video_started_ = false;
};

}  // namespace engine
