#include "engine/core/engine.h"

#include "engine/audio/audio.h"
#include "engine/core/start_clock.h"
#include "engine/gfx/graphics.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/single_instance.h"
#include "engine/window/window.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {

namespace {

// Passes the window's events to the engine and its input.
class EventRelay final : public WindowEvents {
public:
    explicit EventRelay(Engine& engine) : engine_(engine) {}
    void OnCloseRequest() override { engine_.OnCloseRequest(); }
    void OnFocusChange(bool gained) override { engine_.OnFocusChange(gained); }
    Input* InputTarget() override { return engine_.GetInput(); }

private:
    Engine& engine_;
};

// Headless turns on a real clock are paced so an idle game does not spin.
constexpr int kHeadlessFpsCap = 250;

}  // namespace

bool Engine::System_Initiate() {
    if (initiated_) return true;
    shut_down_ = false;
    options_ = platform::ReadRunOptions();
    const double began = MsSinceProcessStart();
    window_ = Window::Create(options_.headless);
    WindowConfig config;
    config.width = screen_width_;
    config.height = screen_height_;
    config.windowed = windowed_;
    config.hide_mouse = hide_mouse_;
    config.depth_buffer = zbuffer_;
    config.title = title_;
    config.own_thread = options_.window_thread;
    std::string error;
    if (!window_->Open(config, &error)) {
        SetError(error);
        window_.reset();
        return false;
    }
    const double video_started = MsSinceProcessStart();
    CreateDevices();
    ApplyVolumes();
    start_steps_ = StartSteps{};
    start_steps_.began = began;
    start_steps_.video_started = video_started;
    start_steps_.devices_ready = MsSinceProcessStart();
    // SIGINT and SIGTERM ask the window to close, as the close button does.
    platform::InstallCloseSignals();
    timer_.SetFixedStep(options_.time_step);
    timer_.Start();
    loop_waited_ = 0.0;
    focused_ = true;
    close_requested_ = false;
    initiated_ = true;
    // A window still opening is waited for where drawing or the window is
    // first needed; the game loads its pictures meanwhile.
    window_pending_ = true;
    if (!window_->Opening()) AwaitWindow();
    System_Log("Volumes: effects %d, music %d, streams %d", fx_volume_, mus_volume_, stream_volume_);
    return true;
}

void Engine::AwaitWindow() {
    if (!window_pending_) return;
    window_pending_ = false;
    const double asked = MsSinceProcessStart();
    std::string error;
    if (!window_->Ready(&error)) {
        SetError(error);
        throw std::runtime_error(error);   // the game's failure path logs it
    }
    start_steps_.window_ready = MsSinceProcessStart();
    start_steps_.window_wait = start_steps_.window_ready - asked;
    graphics_->StartDevice();
    // A real clock presents in step with the display; a virtual one never waits.
    vsync_ = graphics_->SetVsync(timer_.FixedStep() <= 0.0);
    vsync_watch_.Start(vsync_, options_.headless ? 0 : platform::DisplayRefreshRate());
    System_Log("Display: %s, %dx%d, %s%s", options_.headless ? "headless" : "OpenGL", screen_width_, screen_height_,
               windowed_ ? "windowed" : "full screen", vsync_ ? ", vertical sync" : "");
}

void Engine::System_Shutdown() {
    if (shut_down_ || !initiated_) {
        shut_down_ = true;
        return;
    }
    shut_down_ = true;
    initiated_ = false;
    window_pending_ = false;
    sound_device_to_open_ = false;
    ReleaseDevices();
    if (window_) window_->Close();
    window_.reset();
    files_.RemoveAllPacks();
    System_Log("Engine shut down.");
}

bool Engine::System_Start() {
    if (!initiated_) {
        SetError("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!frame_func_) {
        SetError("System_Start: no frame function defined");
        return false;
    }
    const double quit_after = options_.quit_after;
    const auto started = std::chrono::steady_clock::now();
    while (RunOneTurn()) {
        if (quit_after <= 0.0) continue;
        // A real clock holds still while the game is suspended, so the bound
        // is on the wall clock there; a virtual clock moves on by itself.
        const double ran = timer_.FixedStep() > 0.0
                               ? timer_.Time()
                               : std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (ran >= quit_after) break;
    }
    return true;
}

bool Engine::RunOneTurn() {
    AwaitWindow();
    if (input_) input_->NewFrame();
    EventRelay relay(*this);
    window_->Pump(relay);
    if (platform::SingleInstance* instance = platform::CurrentInstance()) {
        if (instance->TakeRaiseRequest()) {
            window_->Raise();
            System_Log("Window raised for another copy of the game.");
        }
    }
    if (platform::TakeCloseSignal()) close_requested_ = true;
    if (input_) input_->PollScripted(timer_.ComingFrameTime(), relay);
    if (input_ && input_->TakeSnapshotRequest()) System_Snapshot(nullptr);

    if (close_requested_) {
        close_requested_ = false;
        if (!exit_func_ || exit_func_()) return false;
    }
    if (!focused_ && !dont_suspend_) {
        // Suspended: no frame runs and a real clock holds still. A virtual
        // clock still moves on, so timed input can bring the focus back.
        if (timer_.FixedStep() > 0.0) {
            timer_.NextFrame();
            // Only the real window can bring the focus back once no timed
            // input is left: wait for it rather than spin.
            if (!options_.headless && (!input_ || input_->Script().Empty())) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            timer_.Hold();
        }
        return true;
    }

    const float dt = timer_.NextFrame();
    if (audio_) {
        std::string report;
        if (audio_->TakeDeviceReport(&report)) System_Log("Sound: %s", report.c_str());
        audio_->Advance(dt);
    }
    if (start_steps_.first_update < 0) start_steps_.first_update = MsSinceProcessStart();
    if (frame_func_()) return false;
    if (render_func_) render_func_();
    if (sound_device_to_open_) {
        sound_device_to_open_ = false;
        audio_->OpenDeviceInBackground();
    }
    if (timer_.FixedStep() <= 0.0) vsync_watch_.OnFrame(timer_.Time());
    loop_waited_ += timer_.LimitTo(FrameCap());
    return true;
}

int Engine::FrameCap() const {
    if (fps_limit_ > 0) return fps_limit_;
    if (options_.headless) return kHeadlessFpsCap;
    // Where presenting does not wait for the display, the loop holds itself
    // to the display's rate (60 when unknown) rather than spinning. A virtual
    // clock never waits (LimitTo ignores it).
    if (!vsync_watch_.InEffect()) return vsync_watch_.Rate();
    return 0;   // presenting waits for the display
}

}  // namespace engine
