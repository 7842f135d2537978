/*
 * Turns playing sounds into clipped stereo blocks. PlayEffect and PlayStream look up a handle,
 * build a Channel around the shared sound or a decoder of its own, and put it in the pool; Mix
 * then walks the pool, adds each running channel to the output and marks those that finish. An
 * effect with no slide takes the tight loop of MixSteadyEffect, while streams and sliding effects
 * go frame by frame through Channel::Frame. Ended channels keep their handle until Collect, so a
 * caller that mixes must also collect or the pool grows.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Pitches outside this range are taken as its ends.
float ClampPitch(float pitch) { return std::clamp(pitch, 1.0f / 64, 64.0f); }

}  // namespace

// A playing sound: an effect's samples or a stream's decoder, with its
// position in source frames and its slide.
struct Mixer::Channel {
    enum class Kind { kEffect, kStream } kind = Kind::kEffect;
    std::shared_ptr<SoundData> sound;         // effects
    std::unique_ptr<StreamSource> source;     // streams
    HSTREAM stream = 0;

    int channels = 1;
    int rate = Mixer::kRate;
    std::int64_t frames = 0;   // the whole sound; streams learn it for sure at their end
    bool loop = false;
    bool paused = false;
    bool ended = false;   // played out; kept for its length until collected

    // Fractional: the whole part picks a source frame and the rest weighs it against the next,
    // which is how other rates and pitches are read.
    double position = 0;   // source frames
    float volume = 1, pan = 0, pitch = 1;

    // The slide under way: frames left, targets and steps per output frame.
    std::int64_t slide_left = 0;
    float volume_to = 1, pan_to = 0, pitch_to = 1;
    float volume_step = 0, pan_step = 0, pitch_step = 0;
    bool stop_after_slide = false;

    // A stream's decoded window: frames [window_first, window_first + window_frames).
    std::vector<float> window;
    std::int64_t window_first = 0;
    std::int64_t window_frames = 0;
    std::int64_t decoded = 0;   // source frames decoded since the last rewind
    bool source_done = false;

    // Source frame i into lr[0..1]; silence past the end.
    void Frame(std::int64_t i, float* lr);
    // An effect's frames decoded through `last` (all of them past the end
    // when looping), and its length as the decoding now knows it.
    void DecodeEffectThrough(std::int64_t last);
    void FillWindow(std::int64_t last_needed);
};

// Moves the window up to the play position, then decodes chunks until it covers last_needed or the
// source runs out. The window's end always equals `decoded`, so frames are neither skipped nor
// read twice. At position 5000.5 a window of [0, 8192) drops 5000 frames and becomes [5000, 8192).
void Mixer::Channel::FillWindow(std::int64_t last_needed) {
    constexpr int kChunk = 4096;
    // Drop frames before the current one; the next is kept for interpolation.
    const std::int64_t keep_from = static_cast<std::int64_t>(position);
    if (keep_from > window_first) {
        // A high pitch can carry the position past the whole window. The drop then stops at the
        // window's end, and decoding goes on from there without a gap.
        const std::int64_t drop = std::min(keep_from - window_first, window_frames);
        window.erase(window.begin(), window.begin() + drop * channels);
        window_first += drop;
        window_frames -= drop;
    }
    while (!source_done && window_first + window_frames <= last_needed) {
        const std::size_t old = window.size();
        // Room for a full chunk is made first because Read writes in place; the second resize cuts
        // it back to the frames that came.
        window.resize(old + static_cast<std::size_t>(kChunk) * channels);
        const int got = source->Read(window.data() + old, kChunk);
        window.resize(old + static_cast<std::size_t>(std::max(got, 0)) * channels);
        window_frames += std::max(got, 0);
        decoded += std::max(got, 0);
        if (got <= 0) {
            source_done = true;
            frames = decoded;   // the end as decoded, whatever the header said
        }
    }
}

// A looping effect asked for anything at or past its end decodes everything, because the wrap
// needs the true length. Passing `frames`, one past the last index, is what makes the decoder run
// to its end.
void Mixer::Channel::DecodeEffectThrough(std::int64_t last) {
    if (sound->source) sound->DecodeThrough(loop && last >= frames ? frames : last);
    // Copied even when nothing was decoded here: another channel sharing the sound may have
    // reached the end and corrected its length.
    frames = sound->frames;
}

void Mixer::Channel::Frame(std::int64_t i, float* lr) {
    const float* p = nullptr;
    if (sound) {
        // Decoding comes before the pointer is taken, since it can move the samples and shorten
        // `frames`. The stream branch keeps the same order.
        if (i >= sound->Decoded()) DecodeEffectThrough(i);
        if (i < frames && i < sound->Decoded()) p = sound->samples.data() + i * channels;
    } else {
        if (i >= window_first + window_frames) FillWindow(i);
        if (i >= window_first && i < window_first + window_frames) p = window.data() + (i - window_first) * channels;
    }
    if (!p) {
        lr[0] = lr[1] = 0;
        return;
    }
    lr[0] = p[0];
    // Mono goes to both sides; of more than two channels only the first two are heard.
    lr[1] = channels > 1 ? p[1] : p[0];
}

// Defined here, where Channel is complete, because the header only declares it and the pool has to
// destroy its channels.
Mixer::Mixer() = default;
Mixer::~Mixer() = default;

HEFFECT Mixer::AddEffect(std::shared_ptr<SoundData> sound) {
    // With null and empty sounds refused, PlayEffect can use effect->sound unchecked.
    if (!sound || sound->frames <= 0) return 0;
    auto effect = std::make_unique<Effect>();
    effect->sound = std::move(sound);
    return effects_.Add(std::move(effect));
}

// Playing channels hold their own reference to the sound, so its samples live until the last of
// them lets go.
void Mixer::FreeEffect(HEFFECT effect) { effects_.Remove(effect); }

HSTREAM Mixer::AddStream(SoundBytes bytes) {
    auto stream = std::make_unique<Stream>();
    stream->bytes = std::move(bytes);
    return streams_.Add(std::move(stream));
}

void Mixer::FreeStream(HSTREAM stream) {
    if (!streams_.Remove(stream)) return;
    // Handles are gathered first and removed afterwards, so the pool does not change while it is
    // walked. Effects carry stream 0 and are passed over.
    std::vector<HCHANNEL> stopping;
    channels_.ForEach([&](std::uint64_t handle, const Channel& c) {
        if (c.stream == stream) stopping.push_back(handle);
    });
    for (HCHANNEL handle : stopping) channels_.Remove(handle);
}

HCHANNEL Mixer::Start(std::unique_ptr<Channel> channel) { return channels_.Add(std::move(channel)); }

HCHANNEL Mixer::PlayEffect(HEFFECT handle, int volume, int pan, float pitch, bool loop) {
    const Effect* effect = effects_.Get(handle);
    if (!effect) return 0;
    auto c = std::make_unique<Channel>();
    c->kind = Channel::Kind::kEffect;
    c->sound = effect->sound;
    c->channels = effect->sound->channels;
    c->rate = effect->sound->rate;
    c->frames = effect->sound->frames;
    c->loop = loop;
    c->volume = std::clamp(volume, 0, 100) / 100.0f;
    c->pan = std::clamp(pan, -100, 100) / 100.0f;
    // Zero, negative and NaN pitches all fail the comparison and play at normal pitch.
    c->pitch = pitch > 0 ? ClampPitch(pitch) : 1.0f;
    return Start(std::move(c));
}

HCHANNEL Mixer::PlayStream(HSTREAM handle, bool loop, int volume) {
    const Stream* stream = streams_.Get(handle);
    if (!stream) return 0;
    // Each channel opens its own decoder over the shared bytes, so one stream can play several
    // times at once, each at its own position. AddStream checks nothing, so unreadable bytes first
    // show here, as handle 0.
    std::unique_ptr<StreamSource> source = OpenStream(stream->bytes, nullptr);
    if (!source) return 0;
    auto c = std::make_unique<Channel>();
    c->kind = Channel::Kind::kStream;
    c->stream = handle;
    c->channels = source->Channels();
    c->rate = source->Rate();
    c->frames = source->Frames();
    c->source = std::move(source);
    c->loop = loop;
    c->volume = std::clamp(volume, 0, 100) / 100.0f;
    return Start(std::move(c));
}

void Mixer::Pause(HCHANNEL handle) {
    if (Channel* c = channels_.Get(handle)) c->paused = true;
}

void Mixer::Resume(HCHANNEL handle) {
    if (Channel* c = channels_.Get(handle)) c->paused = false;
}

void Mixer::Stop(HCHANNEL handle) { channels_.Remove(handle); }

// PauseAll does not show here: a channel held by it still counts as playing.
bool Mixer::IsPlaying(HCHANNEL handle) const {
    const Channel* c = channels_.Get(handle);
    return c && !c->paused && !c->ended;
}

// Pitch plays no part: 88200 frames at 44100 Hz are 2 seconds even when played at double speed.
double Mixer::Length(HCHANNEL handle) const {
    const Channel* c = channels_.Get(handle);
    return c ? static_cast<double>(c->frames) / c->rate : 0.0;
}

void Mixer::SlideTo(HCHANNEL handle, double seconds, int volume, int pan, float pitch) {
    Channel* c = channels_.Get(handle);
    if (!c) return;
    // Only the exact values -1 and -2 are special; another negative volume, such as -5, clamps to
    // 0 and the channel plays on silently.
    c->volume_to = volume == -1 ? c->volume : volume == -2 ? 0.0f : std::clamp(volume, 0, 100) / 100.0f;
    c->pan_to = pan == -101 ? c->pan : std::clamp(pan, -100, 100) / 100.0f;
    c->pitch_to = pitch == -1 || !(pitch > 0) ? c->pitch : ClampPitch(pitch);
    // Set on every call, so a new slide cancels the stop that an earlier one had pending.
    c->stop_after_slide = volume == -2;
    // Up to a day; a longer or broken time is taken as a day.
    const double wanted = seconds * kRate;
    // Negative and NaN times fail the test and apply at once, as does a time that rounds to no
    // frame: 0.00001 s is 0.441 of a frame. The cap comes before the rounding to keep llround in
    // range.
    const std::int64_t frames = wanted > 0 ? static_cast<std::int64_t>(std::llround(std::min(wanted, 86400.0 * kRate))) : 0;
    if (frames <= 0) {
        if (c->stop_after_slide) {
            channels_.Remove(handle);
            return;
        }
        c->volume = c->volume_to;
        c->pan = c->pan_to;
        c->pitch = c->pitch_to;
        c->slide_left = 0;
        return;
    }
    c->slide_left = frames;
    // Steps start from the present values, so a slide that replaces another does not jump. From
    // volume 1 to 0 over 2 seconds is 88200 steps of -1/88200.
    c->volume_step = (c->volume_to - c->volume) / frames;
    c->pan_step = (c->pan_to - c->pan) / frames;
    c->pitch_step = (c->pitch_to - c->pitch) / frames;
}

void Mixer::SetVolumes(int effects, int music, int streams) {
    effects_volume_ = std::clamp(effects, 0, 100) / 100.0f;
    music_volume_ = std::clamp(music, 0, 100) / 100.0f;
    streams_volume_ = std::clamp(streams, 0, 100) / 100.0f;
}

bool Mixer::MixSteadyEffect(Channel& c, float* out, int frames, float kind_volume) {
    // Source frames per output frame: a 22050 Hz sound at pitch 1 steps by 0.5, so every second
    // output frame lies halfway between two source frames.
    const double step = static_cast<double>(c.rate) / kRate * c.pitch;
    // Every frame this call reaches, and the one after each for interpolation.
    c.DecodeEffectThrough(static_cast<std::int64_t>(c.position + step * frames) + 2);
    // Taken only after the decoding above, which can move the samples and shorten c.frames.
    const float* samples = c.sound->samples.data();
    const int channels = c.channels;
    const std::int64_t total = c.frames;
    const float gain = c.volume * kind_volume;
    // Pan only lowers the far side: at 0.5 the left plays at half and the right stays full.
    const float gain_left = gain * (c.pan > 0 ? 1 - c.pan : 1);
    const float gain_right = gain * (c.pan < 0 ? 1 + c.pan : 1);
    double position = c.position;
    bool playing = true;
    for (int n = 0; n < frames; ++n) {
        // One step can be longer than the sound, so a single subtraction may not do: with 10
        // frames, position 30 needs three to reach 0. The test for an empty sound keeps this from
        // looping forever.
        while (position >= static_cast<double>(total)) {
            if (!c.loop || total <= 0) {
                playing = false;
                break;
            }
            position -= static_cast<double>(total);
        }
        if (!playing) break;
        const std::int64_t i = static_cast<std::int64_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(i));
        const float* a = samples + i * channels;
        float left = a[0], right = channels > 1 ? a[1] : a[0];
        // At 44.1 kHz and pitch 1 every position is whole, so samples pass through unchanged.
        if (t > 0) {
            // The frame after the last is the first again when looping, silence otherwise.
            const std::int64_t j = i + 1 < total ? i + 1 : (c.loop ? 0 : -1);
            const float* b = j >= 0 ? samples + j * channels : nullptr;
            const float next_left = b ? b[0] : 0, next_right = b ? (channels > 1 ? b[1] : b[0]) : 0;
            left += (next_left - left) * t;
            right += (next_right - right) * t;
        }
        out[2 * n] += left * gain_left;
        out[2 * n + 1] += right * gain_right;
        position += step;
        // Tested here as well as at the top, so a sound whose last frame fills the block ends with
        // this call and not the next.
        if (!c.loop && position >= static_cast<double>(total)) {
            playing = false;
            break;
        }
    }
    c.position = position;
    return playing;
}

bool Mixer::MixChannel(Channel& c, float* out, int frames) {
    const float kind_volume = c.kind == Channel::Kind::kEffect ? effects_volume_ : streams_volume_;
    // The choice holds for the whole call: a slide that ends midway finishes its block in the loop
    // below, and the next call takes the fast path from the same position.
    if (c.sound && c.slide_left == 0) return MixSteadyEffect(c, out, frames, kind_volume);
    for (int n = 0; n < frames; ++n) {
        while (c.position >= static_cast<double>(c.frames)) {
            if (!c.loop || c.frames <= 0) return false;
            c.position -= static_cast<double>(c.frames);
            if (c.source) {
                if (!c.source->Rewind()) return false;
                // The window and its counters restart with the decoder. If source_done stayed set,
                // FillWindow would read nothing and the second pass would be silent.
                c.window.clear();
                c.window_first = c.window_frames = c.decoded = 0;
                c.source_done = false;
            }
        }
        const std::int64_t i = static_cast<std::int64_t>(c.position);
        const float t = static_cast<float>(c.position - static_cast<double>(i));
        float a[2], b[2];
        c.Frame(i, a);
        if (t > 0) {
            // The frame after the last is the first again when looping.
            c.Frame(i + 1 < c.frames || !c.loop ? i + 1 : 0, b);
        } else {
            b[0] = b[1] = 0;
        }
        const float left = a[0] + (b[0] - a[0]) * t, right = a[1] + (b[1] - a[1]) * t;
        // Worked out per frame because a slide changes volume and pan between frames.
        const float gain = c.volume * kind_volume;
        out[2 * n] += left * gain * (c.pan > 0 ? 1 - c.pan : 1);
        out[2 * n + 1] += right * gain * (c.pan < 0 ? 1 + c.pan : 1);

        c.position += static_cast<double>(c.rate) / kRate * c.pitch;
        // Done with the sound's last frame: the channel lasts exactly as long as the sound.
        if (!c.loop && c.position >= static_cast<double>(c.frames)) return false;
        if (c.slide_left > 0) {
            if (--c.slide_left == 0) {
                // The last step lands on the targets themselves, which removes the rounding error
                // the added steps have built up.
                c.volume = c.volume_to;
                c.pan = c.pan_to;
                c.pitch = c.pitch_to;
                if (c.stop_after_slide) return false;
            } else {
                c.volume += c.volume_step;
                c.pan += c.pan_step;
                c.pitch += c.pitch_step;
            }
        }
    }
    return true;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    // Tested after the buffer is zeroed, so a held output is silence; positions and slides stay
    // where they are.
    if (all_paused_) return;
    channels_.ForEach([&](std::uint64_t, Channel& c) {
        if (c.paused || c.ended || MixChannel(c, out, frames)) return;
        // Ended: the sound and the decoder go now, the length stays.
        c.ended = true;
        // MixChannel must not see this channel again, which the `ended` test above ensures.
        // Swapping the window with an empty vector gives its memory back, where clear would keep
        // it.
        c.sound.reset();
        c.source.reset();
        std::vector<float>().swap(c.window);
    });
    // Clipping waits for the full sum: 0.8, 0.8 and -0.8 add up to 0.8, while clipping after each
    // channel would give 0.2.
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Collect() {
    std::vector<HCHANNEL> ended;
    channels_.ForEach([&](std::uint64_t handle, const Channel& c) {
        if (c.ended) ended.push_back(handle);
    });
    for (HCHANNEL handle : ended) channels_.Remove(handle);
}

}  // namespace engine
