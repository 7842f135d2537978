// An engine that records what the game asked of it and answers with what the
// test set: keys released this frame, pending input events, string and flag
// states, settings defaults.
#pragma once

#include "null_hge.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

// Game code calls the overridden engine methods, while the test reads and sets the public members
// directly. Nothing here resets them between frames.
class ControlledHge : public testing_support::NullHge {
public:
    // The attribute lets the compiler check the arguments against the format; it counts from 2
    // because `this` is the first parameter.
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        char line[1024];
        // A line longer than 1023 characters is cut off, not overrun.
        std::vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        log.push_back(line);
    }
    void System_SetState(hgeStringState state, const char* value) override { strings[state] = value ? value : ""; }
    // A state that was not set reads as "". The pointer goes into the map's string, so it may not
    // survive the next change of that state.
    const char* System_GetState(hgeStringState state) override { return strings[state].c_str(); }
    void System_SetState(hgeBoolState state, bool value) override { flags[state] = value; }
    bool System_GetState(hgeBoolState state) override { return flags[state]; }
    // Settings by file, section and key, as SetIni stored them.
    const char* Ini_GetString(const char* section, const char* key, const char* def) override {
        // The file part is the current HGE_INIFILE state, so a value is found only if SetIni was
        // given exactly that file text.
        auto found = ini.find(strings[HGE_INIFILE] + "|" + section + "|" + key);
        return found == ini.end() ? def : found->second.c_str();
    }
    void SetIni(const std::string& file, const std::string& section, const std::string& key, const std::string& value) {
        ini[file + "|" + section + "|" + key] = value;
    }
    bool Resource_AttachPack(const char* file, const char* password) override {
        // A null password is recorded as "(none)", which keeps it apart from an empty one.
        attached.push_back(std::string(file) + "|" + (password ? password : "(none)"));
        return true;
    }
    float Timer_GetDelta() override { return delta; }
    void Channel_PauseAll() override { ++pauses; }
    void Channel_ResumeAll() override { ++resumes; }
    // The key counts as released on each call until the test takes it out of the set.
    bool Input_KeyUp(int key) override { return keysUp.count(key) != 0; }
    bool Input_GetEvent(hgeInputEvent* event) override {
        // Events are handed out oldest first, each once; with none left, `event` stays unwritten.
        if (pendingEvents.empty()) return false;
        *event = pendingEvents.front();
        pendingEvents.pop_front();
        return true;
    }
    // Every texture loads, as a 128 x 96 image.
    HTEXTURE Texture_Load(const char*, DWORD, bool) override { return 1; }
    int Texture_GetWidth(HTEXTURE, bool) override { return 128; }
    int Texture_GetHeight(HTEXTURE, bool) override { return 96; }
    bool Gfx_BeginScene(HTARGET) override {
        ++scenes;
        return true;
    }

    std::set<int> keysUp;
    std::deque<hgeInputEvent> pendingEvents;
    std::map<int, std::string> strings;
    std::map<int, bool> flags;
    std::vector<std::string> log;
    std::map<std::string, std::string> ini;
    std::vector<std::string> attached;
    float delta = 0.01f;
    int pauses = 0;
    int resumes = 0;
    int scenes = 0;
};
