#include "engine/core/engine.h"

#include "engine/audio/audio.h"

namespace engine {

namespace {

// Applies `f` to the mixer, or gives `fallback` when sound is not started.
template <typename R, typename F>
R OnMixer(Audio* audio, R fallback, F&& f) {
    return audio ? audio->WithMixer(std::forward<F>(f)) : fallback;
}

}  // namespace

HEFFECT Engine::Effect_Load(const char* filename, DWORD) {
    if (!audio_ || !filename) return 0;
    std::vector<unsigned char> bytes;
    if (!files_.Load(filename, &bytes)) {
        System_Log("Effect_Load: can't find %s", filename);
        return 0;
    }
    std::string error;
    const HEFFECT effect = audio_->LoadEffect(std::move(bytes), &error);
    if (!effect) System_Log("Effect_Load: can't load %s: %s", filename, error.c_str());
    return effect;
}

void Engine::Effect_Free(HEFFECT eff) {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.FreeEffect(eff), 0; });
}

HCHANNEL Engine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff, 100, 0, 1.0f, false); }

HCHANNEL Engine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
    return OnMixer(audio_.get(), HCHANNEL(0),
                   [&](Mixer& m) { return m.PlayEffect(eff, volume, pan, pitch, loop); });
}

HMUSIC Engine::Music_Load(const char* filename, DWORD) {
    if (!audio_ || !filename) return 0;
    std::vector<unsigned char> bytes;
    if (!files_.Load(filename, &bytes)) {
        System_Log("Music_Load: can't find %s", filename);
        return 0;
    }
    std::string error;
    const HMUSIC music = audio_->LoadMusic(bytes, &error);
    if (!music) System_Log("Music_Load: can't load %s: %s", filename, error.c_str());
    return music;
}

void Engine::Music_Free(HMUSIC mus) {
    if (audio_) audio_->FreeMusic(mus);
}

void Engine::Music_SetAmplification(HMUSIC mus, int ampl) {
    if (audio_) audio_->SetMusicAmplification(mus, ampl);
}

HSTREAM Engine::Stream_Load(const char* filename, DWORD) {
    if (!audio_ || !filename) return 0;
    std::vector<unsigned char> bytes;
    if (!files_.Load(filename, &bytes)) {
        System_Log("Stream_Load: can't find %s", filename);
        return 0;
    }
    std::string error;
    const HSTREAM stream = audio_->LoadStream(std::move(bytes), &error);
    if (!stream) System_Log("Stream_Load: can't load %s: %s", filename, error.c_str());
    return stream;
}

void Engine::Stream_Free(HSTREAM stream) {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.FreeStream(stream), 0; });
}

HCHANNEL Engine::Stream_Play(HSTREAM stream, bool loop, int volume) {
    return OnMixer(audio_.get(), HCHANNEL(0), [&](Mixer& m) { return m.PlayStream(stream, loop, volume); });
}

void Engine::Channel_Pause(HCHANNEL chn) {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.Pause(chn), 0; });
}

void Engine::Channel_Resume(HCHANNEL chn) {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.Resume(chn), 0; });
}

void Engine::Channel_Stop(HCHANNEL chn) {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.Stop(chn), 0; });
}

void Engine::Channel_PauseAll() {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.PauseAll(), 0; });
}

void Engine::Channel_ResumeAll() {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.ResumeAll(), 0; });
}

bool Engine::Channel_IsPlaying(HCHANNEL chn) {
    return OnMixer(audio_.get(), false, [&](Mixer& m) { return m.IsPlaying(chn); });
}

float Engine::Channel_GetLength(HCHANNEL chn) {
    return OnMixer(audio_.get(), 0.0f, [&](Mixer& m) { return static_cast<float>(m.Length(chn)); });
}

void Engine::Channel_SlideTo(HCHANNEL chn, float time, int volume, int pan, float pitch) {
    OnMixer(audio_.get(), 0, [&](Mixer& m) { return m.SlideTo(chn, time, volume, pan, pitch), 0; });
}

}  // namespace engine
