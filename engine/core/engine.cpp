/*
 * Keeps the process's one engine object and its settings. hgeCreate hands the engine out and
 * counts a reference, and the last Release deletes it, which shuts the system down first. Settings
 * are stored in fields: some are locked once the system is initiated, while others are passed on
 * at once to the window, graphics or audio if these exist. Errors go both to the log and to a text
 * the game can ask for.
 */
#include "engine/core/engine.h"

#include "engine/audio/audio.h"
#include "engine/gfx/graphics.h"
#include "engine/input/input.h"
#include "engine/platform/heap.h"
#include "engine/platform/platform.h"
#include "engine/system/resource_files.h"
#include "engine/window/window.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

Engine* g_engine = nullptr;

// Relative settings and log paths are taken from the working folder.
std::string FromWorkingFolder(const char* value) {
    std::string path = NormalizeSlashes(value ? value : "");
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    // Without a readable working folder the path is returned still relative.
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return ResolveCaseInsensitive(std::string(cwd) + "/" + path);
}

}  // namespace

Engine::Engine() {
    platform::FixHeapThresholds();
    const std::string program = platform::ProgramPath();
    // The last slash is kept: "/opt/game/run" gives "/opt/game/". With no slash, npos + 1 wraps to
    // 0 and the folder is empty.
    files_.SetProgramFolder(program.substr(0, program.find_last_of('/') + 1));
}

// The shutdown runs while the members are still alive and before g_engine is cleared, so code it
// calls still finds the engine through Existing(). Clearing the pointer lets a later Acquire build
// a new engine.
Engine::~Engine() {
    System_Shutdown();
    if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::Acquire() {
    if (!g_engine) g_engine = new Engine();
    ++g_engine->refs_;
    return g_engine;
}

Engine* Engine::Existing() { return g_engine; }

// Each Acquire needs one Release. The last one destroys the object, so the caller must not touch
// it afterwards.
void Engine::Release() {
    if (--refs_ > 0) return;
    delete this;
}

void Engine::SetError(const std::string& text) {
    error_ = text;
    log_.Write(text);
}

const char* Engine::System_GetErrorMessage() { return error_.c_str(); }

// Text from outside belongs in an argument, not in format, where a percent sign in it would be
// read as a conversion.
void Engine::System_Log(const char* format, ...) {
    if (!format || !log_.IsOpen()) return;
    va_list args;
    va_start(args, format);
    const std::string line = FormatLine(format, args);
    va_end(args);
    log_.Write(line);
}

bool Engine::System_Launch(const char* url) { return url && platform::Launch(url); }

// Repeated reports of the same state are dropped, so a callback runs once per change. focused_ is
// set before the call, so a repeat arriving during the callback is dropped too.
void Engine::OnFocusChange(bool gained) {
    if (focused_ == gained) return;
    focused_ = gained;
    hgeCallback callback = gained ? focus_gain_func_ : focus_lost_func_;
    if (callback) callback();
}

// Until the system is initiated this only stores the choice. Afterwards a real change waits for
// the window, switches it and calls the game's restore function; setting the same value again does
// none of that.
void Engine::ApplyWindowed(bool windowed) {
    const bool changed = windowed_ != windowed;
    windowed_ = windowed;
    if (!initiated_ || !changed || !window_) return;
    AwaitWindow();
    window_->SetWindowed(windowed);
    if (gfx_restore_func_) gfx_restore_func_();
}

void Engine::ApplyVolumes() {
    if (audio_) audio_->SetVolumes(fx_volume_, mus_volume_, stream_volume_);
}

void Engine::System_SetState(hgeBoolState state, bool value) {
    switch (state) {
    case HGE_WINDOWED: ApplyWindowed(value); break;
    // The graphics device is created with this value, so a later change is ignored and
    // System_GetState goes on reporting the one in use.
    case HGE_ZBUFFER: if (!initiated_) zbuffer_ = value; break;
    case HGE_TEXTUREFILTER:
        texture_filter_ = value;
        if (graphics_) graphics_->SetTextureFilter(value);
        break;
    case HGE_USESOUND: if (!initiated_) use_sound_ = value; break;
    case HGE_DONTSUSPEND: dont_suspend_ = value; break;
    case HGE_HIDEMOUSE:
        hide_mouse_ = value;
        if (window_) window_->SetMouseVisible(!value);
        break;
    case HGE_SHOWSPLASH: show_splash_ = value; break;
    case HGE_DISABLEBUTTONS: disable_buttons_ = value; break;
    }
}

void Engine::System_SetState(hgeFuncState state, hgeCallback value) {
    switch (state) {
    case HGE_FRAMEFUNC: frame_func_ = value; break;
    case HGE_RENDERFUNC: render_func_ = value; break;
    case HGE_FOCUSLOSTFUNC: focus_lost_func_ = value; break;
    case HGE_FOCUSGAINFUNC: focus_gain_func_ = value; break;
    case HGE_GFXRESTOREFUNC: gfx_restore_func_ = value; break;
    case HGE_EXITFUNC: exit_func_ = value; break;
    }
}

void Engine::System_SetState(hgeHwndState state, void* value) {
    if (state == HGE_HWND && !initiated_) hwnd_parent_ = value;
}

void Engine::System_SetState(hgeIntState state, int value) {
    switch (state) {
    // A size of zero or less is ignored and the former one stays.
    case HGE_SCREENWIDTH: if (!initiated_ && value > 0) screen_width_ = value; break;
    case HGE_SCREENHEIGHT: if (!initiated_ && value > 0) screen_height_ = value; break;
    case HGE_SCREENBPP: if (!initiated_) screen_bpp_ = value; break;
    case HGE_SAMPLERATE: if (!initiated_) sample_rate_ = value; break;
    // The value is stored unchecked and all three volumes are sent again; without an audio object
    // only the field changes.
    case HGE_FXVOLUME: fx_volume_ = value; ApplyVolumes(); break;
    case HGE_MUSVOLUME: mus_volume_ = value; ApplyVolumes(); break;
    case HGE_STREAMVOLUME: stream_volume_ = value; ApplyVolumes(); break;
    case HGE_FPS: fps_limit_ = value; break;
    }
}

void Engine::System_SetState(hgeStringState state, const char* value) {
    switch (state) {
    case HGE_ICON: icon_ = value ? value : ""; break;
    case HGE_TITLE:
        title_ = value ? value : "";
        if (window_) window_->SetTitle(title_);
        break;
    case HGE_INIFILE:
        ini_path_ = FromWorkingFolder(value);
        ini_.SetPath(ini_path_);
        break;
    case HGE_LOGFILE:
        log_path_ = FromWorkingFolder(value);
        log_.Open(log_path_);
        break;
    }
}

bool Engine::System_GetState(hgeBoolState state) {
    switch (state) {
    case HGE_WINDOWED: return windowed_;
    case HGE_ZBUFFER: return zbuffer_;
    case HGE_TEXTUREFILTER: return texture_filter_;
    case HGE_USESOUND: return use_sound_;
    case HGE_DONTSUSPEND: return dont_suspend_;
    case HGE_HIDEMOUSE: return hide_mouse_;
    case HGE_SHOWSPLASH: return show_splash_;
    case HGE_DISABLEBUTTONS: return disable_buttons_;
    }
    return false;
}

hgeCallback Engine::System_GetState(hgeFuncState state) {
    switch (state) {
    case HGE_FRAMEFUNC: return frame_func_;
    case HGE_RENDERFUNC: return render_func_;
    case HGE_FOCUSLOSTFUNC: return focus_lost_func_;
    case HGE_FOCUSGAINFUNC: return focus_gain_func_;
    case HGE_GFXRESTOREFUNC: return gfx_restore_func_;
    case HGE_EXITFUNC: return exit_func_;
    }
    return nullptr;
}

// Before a window exists this is the parent handle the game set. Afterwards it is the window's own
// handle, which can mean waiting for the window to finish opening.
void* Engine::System_GetState(hgeHwndState state) {
    if (state != HGE_HWND) return nullptr;
    if (!window_) return hwnd_parent_;
    AwaitWindow();
    return window_->NativeHandle();
}

int Engine::System_GetState(hgeIntState state) {
    switch (state) {
    case HGE_SCREENWIDTH: return screen_width_;
    case HGE_SCREENHEIGHT: return screen_height_;
    case HGE_SCREENBPP: return screen_bpp_;
    case HGE_SAMPLERATE: return sample_rate_;
    case HGE_FXVOLUME: return fx_volume_;
    case HGE_MUSVOLUME: return mus_volume_;
    case HGE_STREAMVOLUME: return stream_volume_;
    case HGE_FPS: return fps_limit_;
    }
    return 0;
}

// The pointers lead into the engine's own strings, so they hold only until that state is set
// again. An unset ini or log path comes back as null, an unset icon as an empty string.
const char* Engine::System_GetState(hgeStringState state) {
    switch (state) {
    case HGE_ICON: return icon_.c_str();
    case HGE_TITLE: return title_.c_str();
    case HGE_INIFILE: return ini_path_.empty() ? nullptr : ini_path_.c_str();
    case HGE_LOGFILE: return log_path_.empty() ? nullptr : log_path_.c_str();
    }
    return nullptr;
}

}  // namespace engine

// The version must match exactly, or the result is null. Every successful call takes a reference,
// which the caller gives back with Release.
HGE* hgeCreate(int version) {
    if (version != HGE_VERSION) return nullptr;
    return engine::Engine::Acquire();
}
