// Sound: effects, streams, music and channels over the mixer. With a sound
// device, SDL's audio thread drives the mixer; without one (headless, no
// device, or sound turned off) the engine clock does, through Advance, so
// every call still decodes, times and reports. A lock keeps the mixer's
// callers apart from the audio thread. The device can be opened on a thread
// of its own, so that finding it holds up nothing; the engine clock drives
// the mixer until it is open.
#pragma once

#include "engine/audio/mixer.h"
#include "engine/audio/sdl/sdl_audio_output.h"
#include "engine/hge.h"
#include "engine/system/handle_pool.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Audio {
public:
    // Opens the sound device when `use_device`; on failure `error` says why
    // and sound goes on silently.
    explicit Audio(bool use_device, std::string* error = nullptr);
    ~Audio();

    // Starts opening the sound device on a thread of its own (once, on an
    // Audio made without a device).
    void OpenDeviceInBackground();
    // Once, after the background opening ends: true with the line to log
    // (how long it took, or why there is no device).
    bool TakeDeviceReport(std::string* report);

    bool HasDevice() const { return device_open_.load(std::memory_order_acquire); }

    // Called by the main loop once per turn with the time step: forgets the
    // channels that ended before it and moves the others on when no device does.
    void Advance(double seconds);
    // HGE_FXVOLUME, HGE_MUSVOLUME and HGE_STREAMVOLUME, 0 to 100.
    void SetVolumes(int effects, int music, int streams);

    // Loading takes the file's bytes; failures return 0 with the reason. A
    // sound that loads though its file is cut short says so in `warning`.
    HEFFECT LoadEffect(std::vector<unsigned char> bytes, std::string* error, std::string* warning = nullptr);
    HSTREAM LoadStream(std::vector<unsigned char> bytes, std::string* error, std::string* warning = nullptr);
    HMUSIC LoadMusic(const std::vector<unsigned char>& bytes, std::string* error);
    void FreeMusic(HMUSIC music);
    void SetMusicAmplification(HMUSIC music, int amplification);
    int MusicAmplification(HMUSIC music) const;   // -1 for no such music

    // Everything else passes to the mixer under the lock.
    template <typename F>
    auto WithMixer(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(mixer_);
    }

private:
    struct Music;

    std::mutex mutex_;
    std::atomic<bool> device_open_{false};
    std::thread opener_;
    std::atomic<bool> report_ready_{false};
    std::string report_;   // written by the opener before report_ready_
    Mixer mixer_;
    SdlAudioOutput output_;
    HandlePool<Music> music_;
    double pending_frames_ = 0;   // the part of a frame Advance has not mixed yet
    std::vector<float> scratch_;
};

}  // namespace engine
