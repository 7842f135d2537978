// An in-memory engine for the helper-library tests: files come from a map
// (or from a folder on disk), loads and frees of textures, sounds and
// targets are recorded, log lines and drawn quads are kept. While a FakeHge
// exists, hgeCreate hands it out instead of the real engine.
#pragma once

#include "engine/hge.h"

#include <map>
#include <string>
#include <vector>

// Tests fill files, disk_root and image_sizes before the code under test runs, and read the
// recorded state afterwards. Engine functions that matter to the helpers record something; the
// others are stubs with a fixed, harmless answer.
class FakeHge : public HGE {
public:
    FakeHge();
    ~FakeHge() override;
    // hgeCreate hands out the address of the registered object, so a copy would have counters that
    // no caller ever reaches.
    FakeHge(const FakeHge&) = delete;
    FakeHge& operator=(const FakeHge&) = delete;

    // Test set-up and inspection.
    std::map<std::string, std::string> files; // file name -> contents
    // Given without a closing slash, as one is added before the file name. While it is empty the
    // disk is not touched.
    std::string disk_root;                    // files not in the map are read from here when set
    // Keyed by the name passed to the load call. An entry gives the size but not the file: the
    // name must still be found in files or on disk, or the load fails.
    std::map<std::string, std::pair<int, int>> image_sizes; // texture sizes by file name
    std::vector<std::string> log;
    // Kept in call order. Loads that fail are listed as well, and a free of an unknown handle ends
    // in <stale>.
    std::vector<std::string> calls;           // "Texture_Load a.png", "Texture_Free a.png", ...
    // Copies in drawing order, so a caller may reuse its quad after the call.
    std::vector<hgeQuad> quads;
    // Goes up in hgeCreate and down in Release. Above 0 at the end means a reference is still
    // held, below 0 that one was released too often.
    int refs = 0;                             // references taken through hgeCreate and not released
    // Failed loads and frees of null leave it unchanged.
    int loaded_buffers = 0;                   // Resource_Load buffers not yet freed

    // What is known of one handle. The sizes stay 0 for objects made without a file until
    // Target_Create or Texture_Create fills them in; amplification keeps the last value set for a
    // music.
    struct Object {
        std::string kind; // "texture", "effect", "music", "stream", "target"
        std::string file;
        int width = 0, height = 0;
        int amplification = 0;
    };
    // All kinds share this map and one handle counter, so a texture and a sound can't have the
    // same number. What is left here at the end of a test was not freed.
    std::map<std::uint64_t, Object> live; // created and not yet freed
    int Count(const std::string& call) const;
    // True when one log entry equals the whole line; a part of a line does not match.
    bool Has(const std::string& line) const;
    std::string LastLog() const { return log.empty() ? std::string() : log.back(); }
    std::string ReadBytes(const std::string& name, bool* found) const;

    // Counts down and nothing more: the object belongs to whoever constructed it and lives on at
    // 0.
    void Release() override { --refs; }

    bool System_Initiate() override { return true; }
    void System_Shutdown() override {}
    bool System_Start() override { return true; }
    const char* System_GetErrorMessage() override { return ""; }
    // The attribute lets the compiler check the arguments against the format. It counts the hidden
    // this as 1, hence 2 and 3.
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool System_Launch(const char*) override { return false; }
    void System_Snapshot(const char*) override {}
    void System_SetState(hgeBoolState, bool) override {}
    void System_SetState(hgeFuncState, hgeCallback) override {}
    void System_SetState(hgeHwndState, void*) override {}
    void System_SetState(hgeIntState, int) override {}
    void System_SetState(hgeStringState, const char*) override {}
    bool System_GetState(hgeBoolState) override { return false; }
    hgeCallback System_GetState(hgeFuncState) override { return nullptr; }
    void* System_GetState(hgeHwndState) override { return nullptr; }
    int System_GetState(hgeIntState) override { return 0; }
    const char* System_GetState(hgeStringState) override { return nullptr; }

    void* Resource_Load(const char* filename, DWORD* size = nullptr) override;
    void Resource_Free(void* res) override;
    bool Resource_AttachPack(const char*, const char*) override { return false; }
    // Hands back the caller's own pointer, so the result lives as long as the argument does.
    const char* Resource_MakePath(const char* filename) override { return filename; }
    const char* Resource_EnumFiles(const char*) override { return nullptr; }
    const char* Resource_EnumFolders(const char*) override { return nullptr; }

    // Every setting reads as its default, as if no ini file held a value, and Ini_SetString stores
    // nothing.
    int Ini_GetInt(const char*, const char*, int def_val) override { return def_val; }
    float Ini_GetFloat(const char*, const char*, float def_val) override { return def_val; }
    void Ini_SetString(const char*, const char*, const char*) override {}
    const char* Ini_GetString(const char*, const char*, const char* def_val) override { return def_val; }

    void Random_Seed(int) override {}
    // The lower bound each time makes results repeatable: Random_Int(3, 9) gives 3.
    int Random_Int(int min, int) override { return min; }
    float Random_Float(float min, float) override { return min; }
    // Time stands still, so code that waits for the clock to advance would not get on.
    float Timer_GetTime() override { return 0; }
    float Timer_GetDelta() override { return 0; }
    int Timer_GetFPS() override { return 0; }

    HEFFECT Effect_Load(const char* filename, DWORD size = 0) override;
    void Effect_Free(HEFFECT eff) override { Free("Effect_Free", eff); }
    HCHANNEL Effect_Play(HEFFECT) override { return 0; }
    HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return 0; }
    HMUSIC Music_Load(const char* filename, DWORD size = 0) override;
    void Music_Free(HMUSIC mus) override { Free("Music_Free", mus); }
    void Music_SetAmplification(HMUSIC mus, int ampl) override;
    HSTREAM Stream_Load(const char* filename, DWORD size = 0) override;
    void Stream_Free(HSTREAM stream) override { Free("Stream_Free", stream); }
    HCHANNEL Stream_Play(HSTREAM, bool, int) override { return 0; }
    void Channel_Pause(HCHANNEL) override {}
    void Channel_Resume(HCHANNEL) override {}
    void Channel_Stop(HCHANNEL) override {}
    void Channel_PauseAll() override {}
    void Channel_ResumeAll() override {}
    bool Channel_IsPlaying(HCHANNEL) override { return false; }
    float Channel_GetLength(HCHANNEL) override { return 0; }
    void Channel_SlideTo(HCHANNEL, float, int, int, float) override {}

    void Input_GetMousePos(float* x, float* y) override { *x = *y = 0; }
    void Input_SetMousePos(float, float) override {}
    int Input_GetMouseWheel() override { return 0; }
    bool Input_IsMouseOver() override { return false; }
    bool Input_KeyDown(int) override { return false; }
    bool Input_KeyUp(int) override { return false; }
    bool Input_GetKeyState(int) override { return false; }
    int Input_GetKey() override { return 0; }
    int Input_GetChar() override { return 0; }
    bool Input_GetEvent(hgeInputEvent*) override { return false; }

    // True lets drawing code carry on. Quads are recorded whether or not a scene was begun.
    bool Gfx_BeginScene(HTARGET) override { return true; }
    void Gfx_EndScene() override {}
    void Gfx_Clear(DWORD) override {}
    void Gfx_RenderLine(float, float, float, float, DWORD, float) override {}
    void Gfx_RenderQuad(const hgeQuad* quad) override { quads.push_back(*quad); }

    HTARGET Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(HTARGET target) override { Free("Target_Free", target); }
    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool mipmap = false) override;
    void Texture_Free(HTEXTURE tex) override { Free("Texture_Free", tex); }
    int Texture_GetWidth(HTEXTURE tex, bool original = false) override;
    int Texture_GetHeight(HTEXTURE tex, bool original = false) override;
    // There is no pixel memory behind a texture, so callers have to cope with null.
    DWORD* Texture_Lock(HTEXTURE, bool, int, int, int, int) override { return nullptr; }
    void Texture_Unlock(HTEXTURE) override {}

private:
    // Returns 0 when need_file is set and the file is not found. Without need_file the lookup is
    // skipped and the size stays 0 x 0.
    std::uint64_t Create(const std::string& call, const std::string& kind, const char* filename, bool need_file);
    void Free(const std::string& call, std::uint64_t handle);

    // Starts at 1 because 0 means failure. Numbers are not reused, so a handle that was freed
    // stays recognisable as stale.
    std::uint64_t next_handle_ = 1;
};
