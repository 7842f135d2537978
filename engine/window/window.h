// The game window: a real window with an OpenGL context (sdl/), or its
// headless twin with no window at all (null/). The picture is a fixed logical size; in full
// screen it is scaled to the desktop mode and letterboxed.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Input;

struct WindowEvents {
    virtual void OnCloseRequest() = 0;
    virtual void OnFocusChange(bool gained) = 0;
    // Where key, text and mouse events go; null while there is none.
    virtual Input* InputTarget() = 0;

protected:
    ~WindowEvents() = default;
};

struct WindowConfig {
    int width = 1024;    // logical picture size
    int height = 768;
    bool windowed = true;
    bool hide_mouse = true;
    // The window's own depth buffer, for games that test depth. Without it
    // Mesa's software renderer can draw upright rectangles a row at a time.
    bool depth_buffer = true;
    // The window and its context made on a thread of their own while the
    // caller goes on; false makes them in Open, on the calling thread.
    bool own_thread = true;
    std::string title;
};

// Where the logical picture lies in the drawable, in drawable pixels.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

class Window {
public:
    static std::unique_ptr<Window> Create(bool headless);
    virtual ~Window() = default;

    // Open may leave the slow part of opening, the window and its OpenGL
    // context, running on a thread of its own (WindowConfig::own_thread), so
    // the game can set up beside it; Opening is true until Ready then. Ready
    // waits for that and makes the context current on the calling thread;
    // false, with the reason, when the window could not be made (it is
    // closed then). Until Ready, only the logical size may be asked for.
    virtual bool Open(const WindowConfig& config, std::string* error) = 0;
    virtual bool Ready(std::string* error) = 0;
    virtual bool Opening() const = 0;
    virtual void Close() = 0;
    virtual bool IsHeadless() const = 0;

    // Takes the pending system events and hands them to `events`.
    virtual void Pump(WindowEvents& events) = 0;
    virtual void Present() = 0;

    virtual void SetTitle(const std::string& title) = 0;
    virtual bool SetWindowed(bool windowed) = 0;
    virtual void SetMouseVisible(bool visible) = 0;
    virtual void Raise() = 0;

    virtual int LogicalWidth() const = 0;
    virtual int LogicalHeight() const = 0;
    virtual Viewport GetViewport() const = 0;
    // Window coordinates (as the system reports the mouse) to logical
    // picture coordinates, and back.
    virtual void WindowToLogical(float* x, float* y) const = 0;
    virtual void LogicalToWindow(float* x, float* y) const = 0;
    // Puts the system's mouse pointer at a logical picture position.
    virtual void WarpMouse(float x, float y) = 0;
    virtual void* NativeHandle() const = 0;   // the system's window, or null
};

// The letterbox rule shared by the back ends: the largest picture of the
// logical aspect that fits the drawable, centred.
Viewport FitLetterbox(int logical_w, int logical_h, int drawable_w, int drawable_h);

}  // namespace engine
