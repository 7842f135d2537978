/*
 * Passes the game's sound calls on, either to the audio object itself or, through WithMixer, to
 * its mixer. Loading goes through LoadSound, which reads the file, gives its bytes to a loader and
 * logs what went wrong. While there is no audio object the calls do nothing and give 0 or false.
 * CreateDevices makes that object even with sound switched off, so the calls still reach it then.
 */
#include "engine/core/engine.h"

#include "engine/audio/audio.h"

namespace engine {

namespace {

// Reads the file through the packs and the disk and hands its bytes to
// `load`; a missing file, the loader's reason for refusing and its warning
// about a file that loads all the same go to the log.
template <typename Load>
std::uint64_t LoadSound(Engine& engine, const char* operation, const char* filename, Load&& load) {
    // A null name gives 0 without a log line.
    if (!filename) return 0;
    std::vector<unsigned char> bytes;
    // LoadFile may have logged a damaged pack entry already, so one failure can leave two lines.
    if (!engine.LoadFile(filename, &bytes)) {
        engine.System_Log("%s: can't find %s", operation, filename);
        return 0;
    }
    std::string error, warning;
    const std::uint64_t handle = load(std::move(bytes), &error, &warning);
    if (!handle) engine.System_Log("%s: can't load %s: %s", operation, filename, error.c_str());
    if (handle && !warning.empty()) {
        // The warning has to read on after "is", as "truncated: its data chunk declares 1000
        // bytes, 600 follow" does.
        engine.System_Log("%s: %s is %s; it plays what it holds", operation, filename, warning.c_str());
    }
    return handle;
}

}  // namespace

// The size argument is ignored here and in the music and stream loaders: the name is always read
// as a file.
HEFFECT Engine::Effect_Load(const char* filename, DWORD) {
    if (!audio_) return 0;
    return LoadSound(*this, "Effect_Load", filename,
                     [&](std::vector<unsigned char> bytes, std::string* error, std::string* warning) {
                         return audio_->LoadEffect(std::move(bytes), error, warning);
                     });
}

void Engine::Effect_Free(HEFFECT eff) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.FreeEffect(eff); });
}

HCHANNEL Engine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff, 100, 0, 1.0f, false); }

HCHANNEL Engine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
    if (!audio_) return 0;
    return audio_->WithMixer([&](Mixer& m) { return m.PlayEffect(eff, volume, pan, pitch, loop); });
}

// The warning pointer is left unused, so a music file that loads gets no warning line from
// LoadSound.
HMUSIC Engine::Music_Load(const char* filename, DWORD) {
    if (!audio_) return 0;
    return LoadSound(*this, "Music_Load", filename,
                     [&](std::vector<unsigned char> bytes, std::string* error, std::string*) {
                         return audio_->LoadMusic(bytes, error);
                     });
}

// Music is freed by the audio object itself, not inside WithMixer as effects and streams are.
void Engine::Music_Free(HMUSIC mus) {
    if (audio_) audio_->FreeMusic(mus);
}

void Engine::Music_SetAmplification(HMUSIC mus, int ampl) {
    if (audio_) audio_->SetMusicAmplification(mus, ampl);
}

HSTREAM Engine::Stream_Load(const char* filename, DWORD) {
    if (!audio_) return 0;
    return LoadSound(*this, "Stream_Load", filename,
                     [&](std::vector<unsigned char> bytes, std::string* error, std::string* warning) {
                         return audio_->LoadStream(std::move(bytes), error, warning);
                     });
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

// audio_ is tested first, so without an audio object the mixer is not asked and the answer is
// false.
bool Engine::Channel_IsPlaying(HCHANNEL chn) {
    return audio_ && audio_->WithMixer([&](Mixer& m) { return m.IsPlaying(chn); });
}

// The mixer's length is narrowed to float for the interface; 0 is also the answer when there is no
// audio object.
float Engine::Channel_GetLength(HCHANNEL chn) {
    if (!audio_) return 0;
    return static_cast<float>(audio_->WithMixer([&](Mixer& m) { return m.Length(chn); }));
}

void Engine::Channel_SlideTo(HCHANNEL chn, float time, int volume, int pan, float pitch) {
    if (audio_) audio_->WithMixer([&](Mixer& m) { m.SlideTo(chn, time, volume, pan, pitch); });
}

}  // namespace engine
