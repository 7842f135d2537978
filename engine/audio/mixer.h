// The mixer: effects, streams and their playing channels, mixed to 44.1 kHz
// interleaved stereo in float and clipped once at the end. It has no device
// and no lock; its owner drives it and keeps callers apart.
#pragma once

#include "engine/audio/sound_data.h"
#include "engine/hge.h"
#include "engine/system/handle_pool.h"

#include <memory>

namespace engine {

class Mixer {
public:
    static constexpr int kRate = 44100;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    HEFFECT AddEffect(std::shared_ptr<SoundData> sound);
    void FreeEffect(HEFFECT effect);   // its playing channels play on
    // volume 0..100, pan -100..100, pitch 1.0 normal.
    HCHANNEL PlayEffect(HEFFECT effect, int volume, int pan, float pitch, bool loop);

    HSTREAM AddStream(SoundBytes bytes);
    void FreeStream(HSTREAM stream);   // stops its channels
    HCHANNEL PlayStream(HSTREAM stream, bool loop, int volume);

    void Pause(HCHANNEL channel);
    void Resume(HCHANNEL channel);
    void Stop(HCHANNEL channel);
    // The whole output holds still until ResumeAll; channels keep their own pause.
    void PauseAll() { all_paused_ = true; }
    void ResumeAll() { all_paused_ = false; }
    bool IsPlaying(HCHANNEL channel) const;
    double Length(HCHANNEL channel) const;   // seconds of the whole sound, 0 when invalid
    // Linear slide over `seconds`: volume -1 keeps, -2 slides to 0 then stops;
    // pan -101 keeps; pitch -1 keeps; 0 seconds applies at once.
    void SlideTo(HCHANNEL channel, double seconds, int volume, int pan, float pitch);

    // Volumes of each kind, 0..100, applied at once to playing channels.
    void SetVolumes(int effects, int music, int streams);

    // Mixes `frames` stereo frames into `out` (2 * frames floats) and moves
    // every channel on by as much. A channel that ends stops playing but keeps
    // its handle and length until the next Collect.
    void Mix(float* out, int frames);
    // Forgets the channels that have ended; their handles go stale. Called
    // once per turn, so a channel started during a turn can still tell its
    // length in that turn, however soon an audio thread plays it out.
    void Collect();

    std::size_t ChannelCount() const { return channels_.Count(); }

private:
    struct Effect {
        std::shared_ptr<SoundData> sound;   // its channels share it, and its decoding
    };
    struct Stream {
        SoundBytes bytes;
    };
    struct Channel;

    HCHANNEL Start(std::unique_ptr<Channel> channel);
    // Mixes one channel; false when it has finished.
    bool MixChannel(Channel& c, float* out, int frames);
    // The same for an effect without a slide under way: its gains hold for
    // the whole call and its samples are all in memory.
    bool MixSteadyEffect(Channel& c, float* out, int frames, float kind_volume);

    HandlePool<Effect> effects_;
    HandlePool<Stream> streams_;
    HandlePool<Channel> channels_;
    float effects_volume_ = 1, streams_volume_ = 1, music_volume_ = 1;
    bool all_paused_ = false;
};

}  // namespace engine
