// The engine object behind the HGE interface. Its operations are defined in
// one file per concern: engine.cpp (life cycle, states, log), engine_loop.cpp
// (initiate, main loop, shutdown), engine_files.cpp (packs and files),
// engine_settings.cpp (settings, timer, random), engine_gfx.cpp,
// engine_input.cpp and engine_audio.cpp (forwarding to the device systems).
#pragma once

#include "engine/hge.h"
#include "engine/core/vsync_watch.h"
#include "engine/platform/run_options.h"
#include "engine/system/frame_timer.h"
#include "engine/system/ini_file.h"
#include "engine/system/log_file.h"
#include "engine/system/random_generator.h"
#include "engine/system/resource_files.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Window;
class Graphics;
class Input;
class Audio;
struct WindowEvents;

class Engine final : public HGE {
public:
    static Engine* Acquire();     // the process's engine, one reference more
    static Engine* Existing();    // the process's engine or null, no reference taken

    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override;
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool System_Launch(const char* url) override;
    void System_Snapshot(const char* filename) override;

    void System_SetState(hgeBoolState state, bool value) override;
    void System_SetState(hgeFuncState state, hgeCallback value) override;
    void System_SetState(hgeHwndState state, void* value) override;
    void System_SetState(hgeIntState state, int value) override;
    void System_SetState(hgeStringState state, const char* value) override;
    bool System_GetState(hgeBoolState state) override;
    hgeCallback System_GetState(hgeFuncState state) override;
    void* System_GetState(hgeHwndState state) override;
    int System_GetState(hgeIntState state) override;
    const char* System_GetState(hgeStringState state) override;

    void* Resource_Load(const char* filename, DWORD* size) override;
    void Resource_Free(void* res) override;
    bool Resource_AttachPack(const char* filename, const char* password) override;
    const char* Resource_MakePath(const char* filename) override;
    const char* Resource_EnumFiles(const char* wildcard) override;
    const char* Resource_EnumFolders(const char* wildcard) override;

    int Ini_GetInt(const char* section, const char* name, int def_val) override;
    float Ini_GetFloat(const char* section, const char* name, float def_val) override;
    void Ini_SetString(const char* section, const char* name, const char* value) override;
    const char* Ini_GetString(const char* section, const char* name, const char* def_val) override;

    void Random_Seed(int seed) override;
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;
    float Timer_GetTime() override;
    float Timer_GetDelta() override;
    int Timer_GetFPS() override;

    HEFFECT Effect_Load(const char* filename, DWORD size) override;
    void Effect_Free(HEFFECT eff) override;
    HCHANNEL Effect_Play(HEFFECT eff) override;
    HCHANNEL Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) override;
    HMUSIC Music_Load(const char* filename, DWORD size) override;
    void Music_Free(HMUSIC mus) override;
    void Music_SetAmplification(HMUSIC mus, int ampl) override;
    HSTREAM Stream_Load(const char* filename, DWORD size) override;
    void Stream_Free(HSTREAM stream) override;
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume) override;
    void Channel_Pause(HCHANNEL chn) override;
    void Channel_Resume(HCHANNEL chn) override;
    void Channel_Stop(HCHANNEL chn) override;
    void Channel_PauseAll() override;
    void Channel_ResumeAll() override;
    bool Channel_IsPlaying(HCHANNEL chn) override;
    float Channel_GetLength(HCHANNEL chn) override;
    void Channel_SlideTo(HCHANNEL chn, float time, int volume, int pan, float pitch) override;

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    int Input_GetMouseWheel() override;
    bool Input_IsMouseOver() override;
    bool Input_KeyDown(int key) override;
    bool Input_KeyUp(int key) override;
    bool Input_GetKeyState(int key) override;
    int Input_GetKey() override;
    int Input_GetChar() override;
    bool Input_GetEvent(hgeInputEvent* event) override;

    bool Gfx_BeginScene(HTARGET target) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(DWORD color) override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override;
    void Gfx_RenderQuad(const hgeQuad* quad) override;
    HTARGET Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(HTARGET target) override;
    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* filename, DWORD size, bool mipmap) override;
    void Texture_Free(HTEXTURE tex) override;
    int Texture_GetWidth(HTEXTURE tex, bool original) override;
    int Texture_GetHeight(HTEXTURE tex, bool original) override;
    DWORD* Texture_Lock(HTEXTURE tex, bool read_only, int left, int top, int width, int height) override;
    void Texture_Unlock(HTEXTURE tex) override;

    // Access for the device systems and for tests.
    Window* GetWindow() { return window_.get(); }
    Graphics* GetGraphics() { return graphics_.get(); }
    Input* GetInput() { return input_.get(); }
    Audio* GetAudio() { return audio_.get(); }
    ResourceFiles& Files() { return files_; }
    // The whole file, from the packs or the disk. A pack entry of the name
    // that is damaged (or cannot be decrypted) is logged, naming the pack and
    // the entry, and the disk is tried still.
    bool LoadFile(const char* name, std::vector<unsigned char>* out);
    bool IsHeadless() const { return options_.headless; }
    bool IsInitiated() const { return initiated_; }
    // Seconds the main loop has waited to keep to its frame rate since
    // System_Initiate (presenting's own waits for the display not counted).
    double LoopWaited() const { return loop_waited_; }
    // Writes one line to the log without formatting.
    void LogLine(const std::string& line) { log_.Write(line); }

    // Called by the window while it pumps its events.
    void OnCloseRequest() { close_requested_ = true; }
    void OnFocusChange(bool gained);

private:
    Engine();
    ~Engine() override;

    void ApplyWindowed(bool windowed);
    void ApplyVolumes();
    void CreateDevices();    // engine_devices.cpp
    // Waits for a window still opening and starts the drawing device in it;
    // a window that could not be made ends the game with its reason (an
    // exception, as System_Initiate has returned already).
    void AwaitWindow();
    void ReleaseDevices();
    bool RunOneTurn();   // false ends the main loop
    // Frames a second the clock holds the loop to; 0 for no wait.
    int FrameCap() const;
    void SetError(const std::string& text);
    void LogStartSteps();

    int refs_ = 0;
    bool initiated_ = false;
    bool shut_down_ = false;
    platform::RunOptions options_;   // read as the system starts
    bool vsync_ = false;   // the driver took the swap interval
    bool window_pending_ = false;   // initiated, the drawing device not started yet
    bool sound_device_to_open_ = false;   // once the first frame is drawn
    VsyncWatch vsync_watch_;   // whether presenting really waits
    double loop_waited_ = 0.0;
    bool close_requested_ = false;
    bool screen_scene_ = false;         // the scene begun draws on the screen
    bool first_frame_logged_ = false;
    // Times of the start's steps since the process began, in milliseconds,
    // for one log line when the first frame is presented.
    struct StartSteps {
        double began = 0, video_started = 0, devices_ready = 0, first_update = -1;
        double window_ready = -1, window_wait = 0;   // the window opens beside the game's set-up
    };
    StartSteps start_steps_;
    bool focused_ = true;

    // Boolean states
    bool windowed_ = false;
    bool zbuffer_ = false;
    bool texture_filter_ = true;
    bool use_sound_ = true;
    bool dont_suspend_ = false;
    bool hide_mouse_ = true;
    bool show_splash_ = true;
    bool disable_buttons_ = false;

    hgeCallback frame_func_ = nullptr;
    hgeCallback render_func_ = nullptr;
    hgeCallback focus_lost_func_ = nullptr;
    hgeCallback focus_gain_func_ = nullptr;
    hgeCallback gfx_restore_func_ = nullptr;
    hgeCallback exit_func_ = nullptr;
    void* hwnd_parent_ = nullptr;

    int screen_width_ = 800;
    int screen_height_ = 600;
    int screen_bpp_ = 32;
    int sample_rate_ = 44100;
    int fx_volume_ = 100;
    int mus_volume_ = 100;
    int stream_volume_ = 100;
    int fps_limit_ = 0;   // HGE_FPS: a frame rate, HGEFPS_UNLIMITED or HGEFPS_VSYNC

    std::string icon_;
    std::string title_ = "HGE";
    std::string ini_path_;
    std::string log_path_;
    std::string error_;
    // Texts handed back to callers stay valid until the same operation runs again.
    std::string ini_result_;
    std::string path_result_;
    // A listing handed out one name per call; a call with a mask starts anew.
    struct Enumeration {
        const char* Next(const ResourceFiles& files, const char* wildcard, bool folders);
        std::vector<std::string> names;
        std::size_t next = 0;
    };
    Enumeration enum_files_, enum_folders_;

    LogFile log_;
    IniFile ini_;
    ResourceFiles files_;
    FrameTimer timer_;
    RandomGenerator random_;

    std::unique_ptr<Window> window_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
};

}  // namespace engine
