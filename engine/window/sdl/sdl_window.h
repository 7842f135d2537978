// The real window: SDL with an OpenGL context.
#pragma once

#include "engine/window/window.h"

#include <thread>

struct SDL_Window;

namespace engine {

class SdlWindow final : public Window {
public:
    ~SdlWindow() override;
    // Starts the video system here and makes the window and its context on
    // a thread of its own (most of the time is the OpenGL driver's loading).
    bool Open(const WindowConfig& config, std::string* error) override;
    bool Ready(std::string* error) override;
    bool Opening() const override { return opening_.joinable(); }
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

    // What the opening thread made: the window and its context (released
    // from that thread), or why it could not.
    struct Made {
        SDL_Window* window = nullptr;
        void* context = nullptr;
        std::string error;
    };
    static Made Make(const WindowConfig& config);
    // Takes what the opening thread made, once it has ended.
    void TakeMade();
    // Waits for the opening thread where a call needs the window.
    void Settle() {
        if (opening_.joinable()) Ready(nullptr);
    }

    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool video_started_ = false;
    std::thread opening_;
    Made made_;
};

}  // namespace engine
