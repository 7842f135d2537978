// The base of the test engines (the recording FakeHge and the fuzz targets'
// LeanHge): every operation is harmless and returns zero, false or null, and
// each engine overrides what it serves.
#pragma once

#include "engine/hge.h"

namespace testing_support {

// An engine that does nothing, meant to be derived from. It holds no data, and since the
// parameters are unnamed, no argument is read and no out pointer is written: a caller can't count
// on a result from a method that its engine has not overridden. The methods are marked override,
// so a signature changed in HGE stops the build here instead of quietly leaving an unrelated
// method behind.
class NullHge : public HGE {
protected:
    // Protected, so a test can't create a bare NullHge, only a class derived from it.
    NullHge() = default;

public:
    ~NullHge() override = default;

    void Release() override {}
    bool System_Initiate() override { return false; }
    void System_Shutdown() override {}
    bool System_Start() override { return false; }
    const char* System_GetErrorMessage() override { return nullptr; }
    void System_Log(const char*, ...) override {}
    bool System_Launch(const char*) override { return false; }
    void System_Snapshot(const char*) override {}
    // The overloads are told apart by the enum type of the first argument. A derived class that
    // overrides one of them hides the others from calls made through its own type, unless it adds
    // a using declaration; calls through HGE still reach them.
    void System_SetState(hgeBoolState, bool) override {}
    void System_SetState(hgeFuncState, hgeCallback) override {}
    void System_SetState(hgeHwndState, void*) override {}
    void System_SetState(hgeIntState, int) override {}
    void System_SetState(hgeStringState, const char*) override {}
    bool System_GetState(hgeBoolState) override { return false; }
    hgeCallback System_GetState(hgeFuncState) override { return nullptr; }
    void* System_GetState(hgeHwndState) override { return nullptr; }
    int System_GetState(hgeIntState) override { return 0; }
    // Null, not an empty string, so code that builds a std::string from the result needs an engine
    // that overrides this.
    const char* System_GetState(hgeStringState) override { return nullptr; }
    void* Resource_Load(const char*, DWORD*) override { return nullptr; }
    void Resource_Free(void*) override {}
    bool Resource_AttachPack(const char*, const char*) override { return false; }
    const char* Resource_MakePath(const char*) override { return nullptr; }
    const char* Resource_EnumFiles(const char*) override { return nullptr; }
    const char* Resource_EnumFolders(const char*) override { return nullptr; }
    // The third argument isn't handed back: Ini_GetInt("a", "b", 7) gives 0, not 7. The same goes
    // for the float and string getters below.
    int Ini_GetInt(const char*, const char*, int) override { return 0; }
    float Ini_GetFloat(const char*, const char*, float) override { return 0; }
    void Ini_SetString(const char*, const char*, const char*) override {}
    const char* Ini_GetString(const char*, const char*, const char*) override { return nullptr; }
    void Random_Seed(int) override {}
    // Zero even when it lies outside the arguments: Random_Int(5, 10) gives 0.
    int Random_Int(int, int) override { return 0; }
    float Random_Float(float, float) override { return 0; }
    float Timer_GetTime() override { return 0; }
    // Time stands still here, so a loop that waits for these steps to add up never ends on this
    // base.
    float Timer_GetDelta() override { return 0; }
    int Timer_GetFPS() override { return 0; }
    HEFFECT Effect_Load(const char*, DWORD) override { return 0; }
    void Effect_Free(HEFFECT) override {}
    HCHANNEL Effect_Play(HEFFECT) override { return 0; }
    HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return 0; }
    HMUSIC Music_Load(const char*, DWORD) override { return 0; }
    void Music_Free(HMUSIC) override {}
    void Music_SetAmplification(HMUSIC, int) override {}
    HSTREAM Stream_Load(const char*, DWORD) override { return 0; }
    void Stream_Free(HSTREAM) override {}
    HCHANNEL Stream_Play(HSTREAM, bool, int) override { return 0; }
    void Channel_Pause(HCHANNEL) override {}
    void Channel_Resume(HCHANNEL) override {}
    void Channel_Stop(HCHANNEL) override {}
    void Channel_PauseAll() override {}
    void Channel_ResumeAll() override {}
    bool Channel_IsPlaying(HCHANNEL) override { return false; }
    float Channel_GetLength(HCHANNEL) override { return 0; }
    void Channel_SlideTo(HCHANNEL, float, int, int, float) override {}
    // Neither float is written, so a caller's variables keep the values they had before the call.
    void Input_GetMousePos(float*, float*) override {}
    void Input_SetMousePos(float, float) override {}
    int Input_GetMouseWheel() override { return 0; }
    bool Input_IsMouseOver() override { return false; }
    bool Input_KeyDown(int) override { return false; }
    bool Input_KeyUp(int) override { return false; }
    bool Input_GetKeyState(int) override { return false; }
    int Input_GetKey() override { return 0; }
    int Input_GetChar() override { return 0; }
    bool Input_GetEvent(hgeInputEvent*) override { return false; }
    bool Gfx_BeginScene(HTARGET) override { return false; }
    void Gfx_EndScene() override {}
    void Gfx_Clear(DWORD) override {}
    void Gfx_RenderLine(float, float, float, float, DWORD, float) override {}
    void Gfx_RenderQuad(const hgeQuad*) override {}
    HTARGET Target_Create(int, int, bool) override { return 0; }
    void Target_Free(HTARGET) override {}
    HTEXTURE Texture_Create(int, int) override { return 0; }
    HTEXTURE Texture_Load(const char*, DWORD, bool) override { return 0; }
    void Texture_Free(HTEXTURE) override {}
    int Texture_GetWidth(HTEXTURE, bool) override { return 0; }
    int Texture_GetHeight(HTEXTURE, bool) override { return 0; }
    // Null means there are no pixels to write to; a test that fills textures needs an engine that
    // overrides this.
    DWORD* Texture_Lock(HTEXTURE, bool, int, int, int, int) override { return nullptr; }
    void Texture_Unlock(HTEXTURE) override {}
};

}  // namespace testing_support
