// An engine that does nothing but record what the game asked of it and
// answer with what the test set: keys released, pending input events,
// string and flag states.
#pragma once

#include "engine/hge.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

// The public fields are all that a test needs: it fills keysUp, pendingEvents and delta, and reads
// back the log, the states and the counters. Nothing here clears them, so what one step recorded
// is still there in the next. Every load returns null or a zero handle, so the code under test has
// to manage without resources.
class FakeHge : public HGE {
public:
    // A query does not use a key up: it counts as released on each call until the test erases it.
    std::set<int> keysUp;
    // Given out from the front, one for each call to Input_GetEvent.
    std::deque<hgeInputEvent> pendingEvents;
    std::map<int, std::string> strings;
    std::map<int, bool> flags;
    std::vector<std::string> log;
    // The same step is returned for every frame, while Timer_GetTime stays at 0. Time passes only
    // for code that adds up the steps.
    float delta = 0.01f;
    int pauses = 0;
    int resumes = 0;
    int scenes = 0;

    // Does not delete the object, so it can belong to the test, even as a local variable.
    void Release() override {}
    bool System_Initiate() override { return false; }
    void System_Shutdown() override {}
    bool System_Start() override { return false; }
    const char* System_GetErrorMessage() override { return nullptr; }
    void System_Log(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        // vsnprintf cuts a longer message to 1023 characters and still ends it with a zero, so the
        // buffer cannot overflow.
        char line[1024];
        std::vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        // Makes a string of its own from the line, because the buffer is gone when the call
        // returns.
        log.push_back(line);
    }
    bool System_Launch(const char*) override { return false; }
    void System_Snapshot(const char*) override {}
    void System_SetState(hgeBoolState state, bool value) override { flags[state] = value; }
    void System_SetState(hgeFuncState, hgeCallback) override {}
    void System_SetState(hgeHwndState, void*) override {}
    void System_SetState(hgeIntState, int) override {}
    // A null value is stored as an empty string, since a std::string cannot be made from a null
    // pointer.
    void System_SetState(hgeStringState state, const char* value) override { strings[state] = value ? value : ""; }
    // Reading a state that was not set gives false and also adds it to the map, so a test that
    // looks at the size of flags would count states that were only read.
    bool System_GetState(hgeBoolState state) override { return flags[state]; }
    hgeCallback System_GetState(hgeFuncState) override { return nullptr; }
    void* System_GetState(hgeHwndState) override { return nullptr; }
    int System_GetState(hgeIntState) override { return 0; }
    // The pointer leads into the stored string. It holds until the same state is set again, and
    // setting other states does not disturb it, because map entries stay where they are.
    const char* System_GetState(hgeStringState state) override { return strings[state].c_str(); }
    void* Resource_Load(const char*, DWORD*) override { return nullptr; }
    void Resource_Free(void*) override {}
    bool Resource_AttachPack(const char*, const char*) override { return false; }
    const char* Resource_MakePath(const char*) override { return nullptr; }
    const char* Resource_EnumFiles(const char*) override { return nullptr; }
    const char* Resource_EnumFolders(const char*) override { return nullptr; }
    // The settings behave as an empty file: each getter hands back the caller's default, and the
    // string getter returns the very pointer it was given.
    int Ini_GetInt(const char*, const char*, int def) override { return def; }
    float Ini_GetFloat(const char*, const char*, float def) override { return def; }
    void Ini_SetString(const char*, const char*, const char*) override {}
    const char* Ini_GetString(const char*, const char*, const char* def) override { return def; }
    void Random_Seed(int) override {}
    // Random numbers are 0 whatever limits are passed, which makes runs repeatable.
    int Random_Int(int, int) override { return 0; }
    float Random_Float(float, float) override { return 0.0f; }
    float Timer_GetTime() override { return 0.0f; }
    float Timer_GetDelta() override { return delta; }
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
    // Only pausing and resuming of all channels together is counted. The calls for a single
    // channel leave no trace.
    void Channel_PauseAll() override { ++pauses; }
    void Channel_ResumeAll() override { ++resumes; }
    bool Channel_IsPlaying(HCHANNEL) override { return false; }
    float Channel_GetLength(HCHANNEL) override { return 0.0f; }
    void Channel_SlideTo(HCHANNEL, float, int, int, float) override {}
    // Writes nothing to the two outputs, so the caller keeps whatever values it had in them.
    void Input_GetMousePos(float*, float*) override {}
    void Input_SetMousePos(float, float) override {}
    int Input_GetMouseWheel() override { return 0; }
    bool Input_IsMouseOver() override { return false; }
    bool Input_KeyDown(int) override { return false; }
    bool Input_KeyUp(int key) override { return keysUp.count(key) != 0; }
    bool Input_GetKeyState(int) override { return false; }
    int Input_GetKey() override { return 0; }
    int Input_GetChar() override { return 0; }
    bool Input_GetEvent(hgeInputEvent* event) override {
        // With nothing pending the caller's event is left untouched, and a loop that reads until
        // false ends here.
        if (pendingEvents.empty()) return false;
        *event = pendingEvents.front();
        // Removed only after the copy, because front() refers to the element that this destroys.
        pendingEvents.pop_front();
        return true;
    }
    // Counts the scenes begun and reports success, so that a caller which checks the result goes
    // on to draw.
    bool Gfx_BeginScene(HTARGET) override { ++scenes; return true; }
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
    DWORD* Texture_Lock(HTEXTURE, bool, int, int, int, int) override { return nullptr; }
    void Texture_Unlock(HTEXTURE) override {}
};
