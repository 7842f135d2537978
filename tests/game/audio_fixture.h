// The audio manager on the real engine, headless: sounds made in code, the
// mixer moved on by the engine's clock a frame at a time, and what it plays
// read back by mixing one more output frame.
#pragma once

#include "common/common.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "managers/audio_manager.h"
#include "managers/resourse_manager.h"
#include "sound_files.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test_audio {

// Every sound holds this sample, so that a channel's level tells its volume.
constexpr float kSample = 0.5f;

// The real engine without a sound device, logging to the file, as g_hge;
// the stream volume at 75. Null, with a failure noted, when it cannot start.
inline HGE* StartHeadlessEngine(const std::string& logFile) {
    HGE* hge = hgeCreate(HGE_VERSION);
    if (hge == nullptr) {
        ADD_FAILURE() << "no engine";
        return nullptr;
    }
    hge->System_SetState(HGE_LOGFILE, logFile.c_str());
    hge->System_SetState(HGE_USESOUND, false);
    if (!hge->System_Initiate()) {
        ADD_FAILURE() << hge->System_GetErrorMessage();
        hge->Release();
        return nullptr;
    }
    hge->System_SetState(HGE_STREAMVOLUME, 75);
    g_hge = hge;
    return hge;
}

inline void StopHeadlessEngine(HGE* hge) {
    g_hge = nullptr;
    if (hge == nullptr) return;
    hge->System_Shutdown();
    hge->Release();
}

// A sound file of constant samples, `seconds` long at 44.1 kHz.
inline void WriteSound(const std::string& path, double seconds) {
    const auto bytes = test_sounds::Wav(44100, 1, 16, static_cast<long>(seconds * 44100 + 0.5),
                                        [](long, int) { return kSample; });
    testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace test_audio

class AudioFixture : public ::testing::Test {
protected:
    static constexpr float kSample = test_audio::kSample;

    void SetUp() override {
        hge_ = test_audio::StartHeadlessEngine(dir_ / "engine.log");
        ASSERT_NE(hge_, nullptr);
        testing_support::MakeDirs(dir_ / "ambient");
        testing_support::MakeDirs(dir_ / "env");
    }

    void TearDown() override {
        manager_.reset();
        delete g_resourceManager;
        g_resourceManager = nullptr;
        test_audio::StopHeadlessEngine(hge_);
    }

    void Sound(const std::string& path, double seconds) { test_audio::WriteSound(path, seconds); }

    // The resource script names "<name>" for the file <dir>/<name>.wav.
    void Resources(const std::string& script) {
        testing_support::WriteFile(dir_ / "static.res", script);
        g_resourceManager = new ResourseManager(dir_ / "static.res", "");
    }

    std::string Res(const char* kind, const std::string& name) {
        return std::string(kind) + " " + name + " { filename = \"" + (dir_ / name) + ".wav\" }\n";
    }

    void Create(const std::string& effects) {
        testing_support::WriteFile(dir_ / "effects.ini", effects);
        manager_ = std::make_unique<AudioManager>(dir_ / "ambient/", dir_ / "env/", dir_ / "effects.ini");
    }

    // One frame of the game loop: the mixer, then the screen's updates.
    void Step(float dt) {
        static_cast<engine::Engine*>(hge_)->GetAudio()->Advance(dt);
        manager_->Update(dt);
        manager_->UpdateAmbient(dt);
    }
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - dt / 2; t += dt) Step(dt);
    }

    template <typename F>
    auto Mixer(F&& f) {
        return static_cast<engine::Engine*>(hge_)->GetAudio()->WithMixer(std::forward<F>(f));
    }
    // What every playing channel adds up to in the next output frame, left and right.
    std::pair<float, float> Level() {
        float out[2] = {0, 0};
        Mixer([&](engine::Mixer& m) {
            m.Mix(out, 1);
            return 0;
        });
        return {out[0], out[1]};
    }
    bool Playing(HCHANNEL channel) { return hge_->Channel_IsPlaying(channel); }
    std::size_t Channels() {
        return Mixer([](engine::Mixer& m) { return m.ChannelCount(); });
    }
    int StreamVolume() { return hge_->System_GetState(HGE_STREAMVOLUME); }
    std::string Log() const { return testing_support::ReadFile(dir_ / "engine.log"); }

    testing_support::TempDir dir_;
    HGE* hge_ = nullptr;
    std::unique_ptr<AudioManager> manager_;
};
