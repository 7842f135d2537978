// The tests' recording engine, for tests that watch what is asked of the
// engine (tests that need no more than an engine use the real one, headless):
// textures are pixel vectors, drawn quads and scenes are recorded, files come
// from a map (or the disk), settings from a map, input is set by the test,
// and random draws are scripted. Header-only so that every test folder can
// use it.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"
#include "tests/support/null_hge.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// Operations it does not override do nothing, as in NullHge.
class FakeHge : public testing_support::NullHge {
public:
    struct Texture {
        int width = 0, height = 0;
        std::vector<DWORD> pixels;
        std::string name;
        bool mipmap = false;
    };

    static FakeHge& Instance() {
        static FakeHge* engine = new FakeHge;  // outlives every static helper object
        return *engine;
    }
    // The engine factory for helpers::SetEngineFactory.
    static HGE* Create(int version) {
        if (version != HGE_VERSION) return nullptr;
        ++Instance().refs;
        return &Instance();
    }

    void ResetState() {
        refs = 0;
        textures.clear();
        images.clear();
        files.clear();
        quads.clear();
        log.clear();
        randomValues.clear();
        randomCalls.clear();
        loads.clear();
        freed.clear();
        nextTexture = 1;
        mouseX = mouseY = 0;
        wheel = 0;
        key = chr = 0;
        down.clear();
        up.clear();
        held.clear();
        mouseOver = true;
        lockFails = false;
        readsDisk = true;
        calls.clear();
        handles.clear();
        nextHandle = 1000;
        enumerated.clear();
        time = delta = 0;
        screenWidth = 800;
        screenHeight = 600;
        channelLength = 0;
        fps = 0;
        anyImage = {0, 0};
        strings.clear();
        flags.clear();
        ini.clear();
        attached.clear();
        events.clear();
        scenes = pauses = resumes = shutdowns = 0;
        beforeIniRead = nullptr;
    }

    // Test set-up helpers.
    HTEXTURE AddTexture(int w, int h, DWORD fill = 0xFFFFFFFF) {
        Texture t;
        t.width = w;
        t.height = h;
        t.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
        const HTEXTURE handle = nextTexture++;
        textures[handle] = t;
        return handle;
    }
    DWORD& Pixel(HTEXTURE tex, int x, int y) {
        Texture& t = textures.at(tex);
        return t.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)];
    }
    // Quads drawn since the last call.
    std::vector<hgeQuad> TakeQuads() {
        std::vector<hgeQuad> out;
        out.swap(quads);
        return out;
    }

    int refs = 0;
    std::map<HTEXTURE, Texture> textures;
    std::map<std::string, std::pair<int, int>> images;  // loadable image name -> size
    std::map<std::string, std::string> files;           // Resource_Load contents; others read from disk
    bool readsDisk = true;                              // false: only `files` exist
    std::vector<hgeQuad> quads;
    std::vector<std::string> log;
    std::deque<float> randomValues;                     // fractions of the range for the next draws
    std::vector<std::pair<float, float>> randomCalls;   // every Random_Float range asked for
    std::vector<std::string> loads;                     // every Texture_Load name
    std::vector<HTEXTURE> freed;
    std::pair<int, int> anyImage{0, 0};                 // when set, the size of every other image name
    HTEXTURE nextTexture = 1;
    float mouseX = 0, mouseY = 0;
    int wheel = 0, key = 0, chr = 0;
    std::set<int> down, up, held;
    bool mouseOver = true;
    bool lockFails = false;
    // Sound and target loads, frees and settings, such as "Effect_Load a.wav",
    // "Music_SetAmplification 50" or "Target_Free"; loads succeed for files
    // that Resource_Load finds.
    std::vector<std::string> calls;
    std::map<std::uint64_t, std::string> handles;  // live sound and target handles -> file name
    std::uint64_t nextHandle = 1000;
    std::vector<std::string> enumerated;  // names Resource_EnumFiles has still to give
    std::string enumeratedName;
    float time = 0, delta = 0;  // Timer_GetTime, Timer_GetDelta
    int screenWidth = 800, screenHeight = 600;
    float channelLength = 0;  // Channel_GetLength of every channel
    int fps = 0;              // Timer_GetFPS
    std::map<int, std::string> strings;  // string states as set
    std::map<int, bool> flags;           // flag states as set
    // Settings by file (the HGE_INIFILE state), section and key, as SetIni
    // or Ini_SetString stored them.
    std::map<std::string, std::string> ini;
    std::vector<std::string> attached;   // "pack|password" ("(none)" without one) of each pack attached
    std::deque<hgeInputEvent> events;    // Input_GetEvent gives these in turn
    int scenes = 0;                      // Gfx_BeginScene calls
    int pauses = 0, resumes = 0;         // Channel_PauseAll and Channel_ResumeAll calls
    int shutdowns = 0;                   // System_Shutdown calls
    std::function<void()> beforeIniRead; // runs as each string setting is read (to throw from there)

    void SetIni(const std::string& file, const std::string& section, const std::string& key, const std::string& value) {
        ini[file + "|" + section + "|" + key] = value;
    }

    void Release() override { --refs; }

    bool System_Initiate() override { return true; }
    void System_Shutdown() override { ++shutdowns; }
    bool System_Start() override { return true; }
    const char* System_GetErrorMessage() override { return ""; }
    // Recorded in `calls` as "System_Launch" or "System_Snapshot" and the name.
    bool System_Launch(const char* url) override {
        calls.push_back(std::string("System_Launch ") + (url ? url : "(none)"));
        return true;
    }
    void System_Snapshot(const char* name) override {
        calls.push_back(std::string("System_Snapshot ") + (name ? name : "(none)"));
    }
    void System_SetState(hgeBoolState state, bool value) override { flags[state] = value; }
    bool System_GetState(hgeBoolState state) override { return flags[state]; }
    void System_SetState(hgeStringState state, const char* value) override { strings[state] = value ? value : ""; }
    const char* System_GetState(hgeStringState state) override { return strings[state].c_str(); }
    using NullHge::System_GetState;
    using NullHge::System_SetState;
    void System_Log(const char* format, ...) override {
        char text[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        log.push_back(text);
    }

    void* Resource_Load(const char* filename, DWORD* size) override {
        std::string data;
        auto it = files.find(filename ? filename : "");
        if (it != files.end()) {
            data = it->second;
        } else {
            std::error_code error;
            if (!readsDisk || !filename || !std::filesystem::is_regular_file(filename, error)) return nullptr;
            std::ifstream in(filename, std::ios::binary);
            if (!in) return nullptr;
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        char* bytes = new char[data.size() + 1];
        std::memcpy(bytes, data.data(), data.size());
        bytes[data.size()] = 0;
        if (size) *size = static_cast<DWORD>(data.size());
        return bytes;
    }
    void Resource_Free(void* res) override { delete[] static_cast<char*>(res); }
    const char* Resource_MakePath(const char* filename) override { return filename ? filename : ""; }
    bool Resource_AttachPack(const char* file, const char* password) override {
        attached.push_back(std::string(file ? file : "") + "|" + (password ? password : "(none)"));
        return true;
    }
    // Names in `files` under the wildcard's folder that end as it does after
    // its '*'; each new wildcard is recorded in `calls` as "Resource_EnumFiles"
    // and the wildcard.
    const char* Resource_EnumFiles(const char* wildcard) override {
        if (wildcard) {
            calls.push_back(std::string("Resource_EnumFiles ") + wildcard);
            const std::string mask = wildcard;
            const std::size_t star = mask.find('*');
            const std::string folder = mask.substr(0, std::min(star, mask.rfind('/') + 1));
            const std::string tail = star == std::string::npos ? "" : mask.substr(star + 1);
            enumerated.clear();
            for (const auto& file : files) {
                const std::string name = file.first.substr(0, folder.size()) == folder ? file.first.substr(folder.size()) : "";
                if (!name.empty() && name.find('/') == std::string::npos && name.size() >= tail.size() &&
                    name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
                    enumerated.push_back(name);
                }
            }
        }
        if (enumerated.empty()) return nullptr;
        enumeratedName = enumerated.front();
        enumerated.erase(enumerated.begin());
        return enumeratedName.c_str();
    }

    int Ini_GetInt(const char*, const char*, int def_val) override { return def_val; }
    float Ini_GetFloat(const char*, const char*, float def_val) override { return def_val; }
    const char* Ini_GetString(const char* section, const char* key, const char* def_val) override {
        if (beforeIniRead) beforeIniRead();
        auto found = ini.find(strings[HGE_INIFILE] + "|" + (section ? section : "") + "|" + (key ? key : ""));
        return found == ini.end() ? def_val : found->second.c_str();
    }
    void Ini_SetString(const char* section, const char* key, const char* value) override {
        SetIni(strings[HGE_INIFILE], section ? section : "", key ? key : "", value ? value : "");
    }

    int Random_Int(int min, int) override { return min; }
    float Random_Float(float min, float max) override {
        randomCalls.emplace_back(min, max);
        float f = 0.5f;
        if (!randomValues.empty()) {
            f = randomValues.front();
            randomValues.pop_front();
        }
        return min + (max - min) * f;
    }

    HEFFECT Effect_Load(const char* filename, DWORD) override { return LoadHandle("Effect_Load", filename); }
    void Effect_Free(HEFFECT eff) override { FreeHandle("Effect_Free", eff); }
    HMUSIC Music_Load(const char* filename, DWORD) override { return LoadHandle("Music_Load", filename); }
    void Music_Free(HMUSIC mus) override { FreeHandle("Music_Free", mus); }
    // Recorded in `calls` as "Effect_Play" + the effect's file; each play
    // gets a new channel.
    HCHANNEL Effect_Play(HEFFECT eff) override {
        auto it = handles.find(eff);
        calls.push_back("Effect_Play " + (it == handles.end() ? std::string("<stale>") : it->second));
        return nextHandle++;
    }
    float Channel_GetLength(HCHANNEL) override { return channelLength; }
    float Timer_GetTime() override { return time; }
    float Timer_GetDelta() override { return delta; }
    int Timer_GetFPS() override { return fps; }
    void Channel_PauseAll() override { ++pauses; }
    void Channel_ResumeAll() override { ++resumes; }
    int System_GetState(hgeIntState state) override {
        if (state == HGE_SCREENWIDTH) return screenWidth;
        if (state == HGE_SCREENHEIGHT) return screenHeight;
        return 0;
    }
    void Music_SetAmplification(HMUSIC, int ampl) override {
        calls.push_back("Music_SetAmplification " + std::to_string(ampl));
    }
    HSTREAM Stream_Load(const char* filename, DWORD) override { return LoadHandle("Stream_Load", filename); }
    HCHANNEL Stream_Play(HSTREAM stream, bool, int) override {
        const auto it = handles.find(stream);
        calls.push_back("Stream_Play " + (it == handles.end() ? std::string("<stale>") : it->second));
        return 0;
    }
    void Stream_Free(HSTREAM stream) override { FreeHandle("Stream_Free", stream); }

    void Input_GetMousePos(float* x, float* y) override {
        *x = mouseX;
        *y = mouseY;
    }
    void Input_SetMousePos(float x, float y) override {
        mouseX = x;
        mouseY = y;
    }
    int Input_GetMouseWheel() override { return wheel; }
    bool Input_IsMouseOver() override { return mouseOver; }
    bool Input_KeyDown(int k) override { return down.count(k) != 0; }
    bool Input_KeyUp(int k) override { return up.count(k) != 0; }
    bool Input_GetKeyState(int k) override { return held.count(k) != 0; }
    int Input_GetKey() override { return key; }
    int Input_GetChar() override { return chr; }
    bool Input_GetEvent(hgeInputEvent* event) override {
        if (events.empty()) return false;
        *event = events.front();
        events.pop_front();
        return true;
    }

    bool Gfx_BeginScene(HTARGET) override {
        ++scenes;
        return true;
    }
    void Gfx_RenderQuad(const hgeQuad* quad) override { quads.push_back(*quad); }
    // Targets wider or taller than 16384 fail, as on a real device.
    HTARGET Target_Create(int width, int height, bool zbuffer) override {
        calls.push_back("Target_Create " + std::to_string(width) + " " + std::to_string(height) +
                        (zbuffer ? " z" : ""));
        if (width > 16384 || height > 16384) return 0;
        handles[nextHandle] = "target";
        return nextHandle++;
    }
    void Target_Free(HTARGET target) override { FreeHandle("Target_Free", target); }
    HTEXTURE Texture_Create(int width, int height) override { return AddTexture(width, height, 0); }
    HTEXTURE Texture_Load(const char* filename, DWORD, bool mipmap) override {
        loads.push_back(filename ? filename : "");
        const std::string name = filename ? filename : "";
        auto it = images.find(name);
        if (it == images.end() && anyImage.first == 0) return 0;
        const std::pair<int, int> size = it == images.end() ? anyImage : it->second;
        const HTEXTURE tex = AddTexture(size.first, size.second);
        textures[tex].name = name;
        textures[tex].mipmap = mipmap;
        return tex;
    }
    void Texture_Free(HTEXTURE tex) override {
        freed.push_back(tex);
        textures.erase(tex);
    }
    int Texture_GetWidth(HTEXTURE tex, bool) override {
        auto it = textures.find(tex);
        return it == textures.end() ? 0 : it->second.width;
    }
    int Texture_GetHeight(HTEXTURE tex, bool) override {
        auto it = textures.find(tex);
        return it == textures.end() ? 0 : it->second.height;
    }
    DWORD* Texture_Lock(HTEXTURE tex, bool, int left, int top, int, int) override {
        auto it = textures.find(tex);
        if (lockFails || it == textures.end()) return nullptr;
        return &Pixel(tex, left, top);
    }

private:
    FakeHge() = default;

    std::uint64_t LoadHandle(const char* call, const char* filename) {
        const std::string name = filename ? filename : "";
        calls.push_back(call + (" " + name));
        void* data = Resource_Load(filename, nullptr);
        if (!data) return 0;
        Resource_Free(data);
        handles[nextHandle] = name;
        return nextHandle++;
    }
    void FreeHandle(const char* call, std::uint64_t handle) {
        auto it = handles.find(handle);
        calls.push_back(call + (" " + (it == handles.end() ? std::string("<stale>") : it->second)));
        if (it != handles.end()) handles.erase(it);
    }
};

// Routes every helper object's engine reference to the fake engine and
// checks that each reference taken was given back.
class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine().ResetState();
        helpers::SetEngineFactory(&FakeHge::Create);
    }
    void TearDown() override {
        EXPECT_EQ(engine().refs, 0) << "engine references taken and not given back";
        helpers::SetEngineFactory(nullptr);
    }
    static FakeHge& engine() { return FakeHge::Instance(); }
};
