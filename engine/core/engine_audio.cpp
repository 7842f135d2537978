#include "engine/core/engine.h"

#include "engine/audio/audio.h"

namespace engine {

namespace {

// The file's bytes through the packs and the disk; logs a missing file.
bool ReadSoundFile(Engine& engine, const char* operation, const char* filename, std::vector<unsigned char>* bytes) {
    if (!filename) return false;
    if (engine.Files().Load(filename, bytes)) return true;
    engine.System_Log("%s: can't find %s", operation, filename);
    return false;
}

}  // namespace

HEFFECT Engine::Effect_Load(const char* filename, DWORD) {
    std::vector<unsigned char> bytes;
    if (!audio_ || !ReadSoundFile(*this, "Effect_Load", filename, &bytes)) return 0;
    std::string error;
    const HEFFECT effect = audio_->LoadEffect(std::move(bytes), &error);
    if (!effect) System_Log("Effect_Load: can't load %s: %s", filename, error.c_str());
    return effect;
}

void Engine::Effect_Free(HEFFECT eff) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.FreeEffect(eff); });
}

HCHANNEL Engine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff, 100, 0, 1.0f, false); }

HCHANNEL Engine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
    if (!audio_) return 0;
    return audio_->WithMixer([&](Mixer& m) { return m.PlayEffect(eff, volume, pan, pitch, loop); });
}

HMUSIC Engine::Music_Load(const char* filename, DWORD) {
    std::vector<unsigned char> bytes;
    if (!audio_ || !ReadSoundFile(*this, "Music_Load", filename, &bytes)) return 0;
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
    std::vector<unsigned char> bytes;
    if (!audio_ || !ReadSoundFile(*this, "Stream_Load", filename, &bytes)) return 0;
    std::string error;
    const HSTREAM stream = audio_->LoadStream(std::move(bytes), &error);
    if (!stream) System_Log("Stream_Load: can't load %s: %s", filename, error.c_str());
    return stream;
}

void Engine::Stream_Free(HSTREAM stream) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.FreeStream(stream); });
}

HCHANNEL Engine::Stream_Play(HSTREAM stream, bool loop, int volume) {
    if (!audio_) return 0;
    return audio_->WithMixer([&](Mixer& m) { return m.PlayStream(stream, loop, volume); });
}

void Engine::Channel_Pause(HCHANNEL chn) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.Pause(chn); });
}

void Engine::Channel_Resume(HCHANNEL chn) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.Resume(chn); });
}

void Engine::Channel_Stop(HCHANNEL chn) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.Stop(chn); });
}

void Engine::Channel_PauseAll() {
    if (audio_) audio_->WithMixer([](Mixer& m) { m.PauseAll(); });
}

void Engine::Channel_ResumeAll() {
    if (audio_) audio_->WithMixer([](Mixer& m) { m.ResumeAll(); });
}

bool Engine::Channel_IsPlaying(HCHANNEL chn) {
    return audio_ && audio_->WithMixer([&](Mixer& m) { return m.IsPlaying(chn); });
}

float Engine::Channel_GetLength(HCHANNEL chn) {
    if (!audio_) return 0;
    return static_cast<float>(audio_->WithMixer([&](Mixer& m) { return m.Length(chn); }));
}

void Engine::Channel_SlideTo(HCHANNEL chn, float time, int volume, int pan, float pitch) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.SlideTo(chn, time, volume, pan, pitch); });
}

}  // namespace engine
