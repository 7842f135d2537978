// The real window: SDL with an OpenGL context.
//
// The window and its context are made on a thread of their own while the
// game sets up (the OpenGL driver loads its libraries meanwhile); the main
// thread then takes them over, pumps the window's events and draws. SDL
// does not promise that this works: it asks that windows be made, and their
// events pumped, on the thread that started the video system, and some
// systems hold to that (a window's messages go to the thread that made it
// on Windows; Cocoa wants the main thread). It works on X11, the display
// server this game is made for: SDL makes Xlib safe for threads, a window
// belongs to the display connection rather than to a thread, so the main
// thread's pump reads its events, and the OpenGL context, released by the
// thread that made it, is made current on the main thread. Elsewhere
// (SDL's Wayland driver, other systems) LARKSPUR_WINDOW_THREAD=0 makes the
// window on the main thread, in Open, at the cost of the setup no longer
// running beside the driver's loading.
#pragma once

#include "engine/window/window.h"

#include <thread>

struct SDL_Window;

namespace engine {

class SdlWindow final : public Window {
public:
    ~SdlWindow() override;
    // Starts the video system here and makes the window and its context on
    // a thread of its own, or here when the configuration says so.
    bool Open(const WindowConfig& config, std::string* error) override;
    bool Ready(std::string* error) override;
    // True from Open to Ready while the window is made on its own thread.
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

    // What the opening made: the window and its context (released from the
    // thread that made them), or why it could not.
    struct Made {
        SDL_Window* window = nullptr;
        void* context = nullptr;
        std::string error;
    };
    static Made Make(const WindowConfig& config);
    // Takes what the opening made, once its thread (if any) has ended.
    void TakeMade();
    // Waits for the opening where a call needs the window.
    void Settle() {
        if (pending_) Ready(nullptr);
    }

    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool video_started_ = false;
    std::thread opening_;
    Made made_;
    // Made (or being made) and not yet taken by Ready.
    bool pending_ = false;
};

}  // namespace engine
