/*
 * Runs the life of the SDL window. Open starts the video system and has Make build the window and
 * context, possibly on another thread, into made_; Ready joins that thread, moves the results into
 * window_ and context_ and applies the settings gathered meanwhile. pending_ marks the time
 * between the two, and calls that need the finished window go through Settle first. Close undoes
 * all of it from any of these states.
 */
#include "engine/window/sdl/sdl_window.h"

#include "engine/window/sdl/sdl_input_events.h"

#include <SDL.h>

namespace engine {

// Close also joins a thread still opening the window; destroying a joinable std::thread would end
// the program.
SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowConfig& config, std::string* error) {
    config_ = config;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("can't start video: ") + SDL_GetError();
        return false;
    }
    video_started_ = true;
    // GL attributes apply to windows created later, so they are set before Make runs.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depth_buffer ? 16 : 0);
    made_ = Made{};
    pending_ = true;
    if (config.own_thread) {
        // See the header for why this thread, and when it is not used.
        opening_ = std::thread([this, config] { made_ = Make(config); });
    } else {
        made_ = Make(config);
    }
    // Success here means only that video started; a window or context that could not be made is
    // reported by Ready.
    return true;
}

// Being static, this touches no member while the main thread goes on. SDL keeps its error text per
// thread, so the text is copied here, where the failure happened.
SdlWindow::Made SdlWindow::Make(const WindowConfig& config) {
    Made made;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!config.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    made.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, flags);
    if (!made.window) {
        made.error = std::string("can't create window: ") + SDL_GetError();
        return made;
    }
    made.context = SDL_GL_CreateContext(made.window);
    if (!made.context) {
        made.error = std::string("can't create OpenGL context: ") + SDL_GetError();
        // The window is returned even without a context, so that Ready can hand it to Close for
        // destruction.
        return made;
    }
    // The context is made current on the thread that draws.
    SDL_GL_MakeCurrent(made.window, nullptr);
    return made;
}

void SdlWindow::TakeMade() {
    // The join must come before made_ is read, since it makes the thread's writes visible here.
    if (opening_.joinable()) opening_.join();
    pending_ = false;
    window_ = made_.window;
    context_ = made_.context;
}

bool SdlWindow::Ready(std::string* error) {
    if (pending_) {
        TakeMade();
        if (window_ && context_) {
            SDL_GL_MakeCurrent(window_, context_);
            // Interval 0 keeps buffer swaps from waiting for the vertical retrace.
            SDL_GL_SetSwapInterval(0);
            SDL_SetWindowTitle(window_, config_.title.c_str());   // as set while it opened
            SetMouseVisible(!config_.hide_mouse);
            SDL_StartTextInput();
        } else {
            // TakeMade has already cleared pending_, so Close does not take the result a second
            // time. made_ keeps its error for the message below.
            Close();
        }
    }
    if (!window_ && error) *error = made_.error.empty() ? "the window is not open" : made_.error;
    return window_ != nullptr;
}

void SdlWindow::Close() {
    if (pending_) TakeMade();
    // The context goes before its window, and both before the video system. Each field is reset,
    // so a second Close does nothing.
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_started_ = false;
}

void SdlWindow::Pump(WindowEvents& events) {
    Settle();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Asked anew for each event, since a handler called for an earlier one may have changed
        // the target.
        Input* input = events.InputTarget();
        switch (e.type) {
        case SDL_QUIT:
            events.OnCloseRequest();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.OnFocusChange(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.OnFocusChange(false);
            // SDL also sends SDL_QUIT when the last window is closed, so one click can request
            // closing twice.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.OnCloseRequest();
            if (input) TranslateInputEvent(e, *this, *input);   // enter and leave matter to the mouse
            break;
        default:
            if (input) TranslateInputEvent(e, *this, *input);
            break;
        }
    }
}

void SdlWindow::Present() {
    Settle();
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetTitle(const std::string& title) {
    config_.title = title;
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindow::SetWindowed(bool windowed) {
    Settle();
    config_.windowed = windowed;
    if (!window_) return true;
    if (SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    if (windowed) {
        // The logical size is restored and the window centred again after leaving full screen.
        SDL_SetWindowSize(window_, config_.width, config_.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
}

void SdlWindow::SetMouseVisible(bool visible) {
    // While the window opens the wish is kept; Ready applies it.
    config_.hide_mouse = !visible;
    if (video_started_ && !pending_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::Raise() {
    Settle();
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

Viewport SdlWindow::GetViewport() const {
    // Without a window the logical size stands in for the drawable, giving an unscaled picture at
    // the origin.
    int w = config_.width, h = config_.height;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return FitLetterbox(config_.width, config_.height, w, h);
}

bool SdlWindow::Geometry(float* scale_x, float* scale_y, Viewport* v) const {
    if (!window_) return false;
    int ww, wh, dw, dh;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Zero sizes are turned away before they are used as divisors here and in the mappings.
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return false;
    *v = FitLetterbox(config_.width, config_.height, dw, dh);
    *scale_x = static_cast<float>(dw) / static_cast<float>(ww);
    *scale_y = static_cast<float>(dh) / static_cast<float>(wh);
    return v->width > 0 && v->height > 0;
}

// Scales window units to drawable pixels, removes the letterbox offset, then scales to the
// picture. With a 960x540 window, a 1920x1080 drawable and a 1024x768 picture, x = 480 becomes
// 960, less the 240 bar 720, and 720 * 1024 / 1440 = 512. Without usable geometry the values stay
// as they are.
void SdlWindow::WindowToLogical(float* x, float* y) const {
    float sx, sy;
    Viewport v;
    if (!Geometry(&sx, &sy, &v)) return;
    *x = (*x * sx - static_cast<float>(v.x)) * static_cast<float>(config_.width) / static_cast<float>(v.width);
    *y = (*y * sy - static_cast<float>(v.y)) * static_cast<float>(config_.height) / static_cast<float>(v.height);
}

void SdlWindow::LogicalToWindow(float* x, float* y) const {
    float sx, sy;
    Viewport v;
    if (!Geometry(&sx, &sy, &v)) return;
    *x = (static_cast<float>(v.x) + *x * static_cast<float>(v.width) / static_cast<float>(config_.width)) / sx;
    *y = (static_cast<float>(v.y) + *y * static_cast<float>(v.height) / static_cast<float>(config_.height)) / sy;
}

void SdlWindow::WarpMouse(float x, float y) {
    if (!window_) return;
    LogicalToWindow(&x, &y);
    SDL_WarpMouseInWindow(window_, static_cast<int>(x), static_cast<int>(y));
}

}  // namespace engine
