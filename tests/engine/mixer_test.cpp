// The mixer, offline: sounds mixed into a buffer with no device.
#include "tests/support/sound_files.h"

#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::Mixer;
using test_sounds::Ogg;
using test_sounds::Sine;
using test_sounds::Wav;

// A constant level makes the output a direct reading of the gain: 0.5 times the volume, with no
// waveform to account for.
float Dc(long, int) { return 0.5f; }

engine::SoundBytes Bytes(std::vector<unsigned char> data) {
    return std::make_shared<const std::vector<unsigned char>>(std::move(data));
}

// Decodes the whole file up front, unlike OpenSound, which leaves the samples to be decoded as
// they are played.
std::shared_ptr<engine::SoundData> Decode(std::vector<unsigned char> data) {
    auto sound = std::make_shared<engine::SoundData>();
    std::string error;
    EXPECT_TRUE(engine::DecodeSound(Bytes(std::move(data)), sound.get(), &error)) << error;
    return sound;
}

class MixerTest : public ::testing::Test {
protected:
    // Mixes `frames` frames; returns the stereo output.
    std::vector<float> Mix(int frames) {
        // Two floats per frame, left at 2f and right at 2f + 1. The fill of 99 makes a sample that
        // Mix failed to write stand out, where zeros would pass for silence.
        std::vector<float> out(2 * static_cast<std::size_t>(frames), 99.0f);
        mixer_.Mix(out.data(), frames);
        return out;
    }

    // Output frames until the channel stops, up to `limit`.
    long FramesUntilStopped(HCHANNEL channel, long limit = 1000000) {
        long n = 0;
        while (mixer_.IsPlaying(channel) && n < limit) {
            Mix(1);
            ++n;
        }
        return n;
    }

    Mixer mixer_;
};

TEST_F(MixerTest, SoundsLastExactlyTheirLengthToTheSample) {
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        bool stream;
        int rate;
        long frames;
        long output_frames;
    };
    // Output runs at 44100 frames a second, so a 22050 Hz sound lasts twice its own frame count:
    // 777 becomes 1554.
    const Case cases[] = {
        {"wav 16-bit mono", Wav(44100, 1, 16, 1000, Sine), false, 44100, 1000, 1000},
        {"wav 8-bit stereo 22 kHz", Wav(22050, 2, 8, 777, Sine), false, 22050, 777, 1554},
        {"wav 24-bit", Wav(44100, 2, 24, 12345, Sine), false, 44100, 12345, 12345},
        {"ogg mono", Ogg(44100, 1, 12345, Sine), false, 44100, 12345, 12345},
        {"ogg stereo", Ogg(44100, 2, 44101, Sine), false, 44100, 44101, 44101},
        {"wav stream", Wav(44100, 2, 16, 9999, Sine), true, 44100, 9999, 9999},
        {"ogg stream", Ogg(44100, 2, 30001, Sine), true, 44100, 30001, 30001},
        {"ogg stream 22 kHz", Ogg(22050, 1, 5001, Sine), true, 22050, 5001, 10002},
    };
    for (const Case& c : cases) {
        HCHANNEL channel = 0;
        if (c.stream) {
            channel = mixer_.PlayStream(mixer_.AddStream(Bytes(c.file)), false, 100);
        } else {
            channel = mixer_.PlayEffect(mixer_.AddEffect(Decode(c.file)), 100, 0, 1.0f, false);
        }
        ASSERT_NE(channel, 0u) << c.name;
        // Length is in seconds of the source, taken from its own rate, so it does not depend on
        // the output rate.
        EXPECT_DOUBLE_EQ(mixer_.Length(channel), static_cast<double>(c.frames) / c.rate) << c.name;
        // Stopping one frame short and then mixing one more pins the end from both sides: a sound
        // that ends early or late by a single frame fails.
        Mix(static_cast<int>(c.output_frames - 1));
        EXPECT_TRUE(mixer_.IsPlaying(channel)) << c.name;
        Mix(1);
        EXPECT_FALSE(mixer_.IsPlaying(channel)) << c.name;
        // The length outlives the sound until the turn ends.
        EXPECT_DOUBLE_EQ(mixer_.Length(channel), static_cast<double>(c.frames) / c.rate) << c.name;
        // Collect ends the turn: the handle of a finished sound stops being valid and its channel
        // is no longer counted.
        mixer_.Collect();
        EXPECT_EQ(mixer_.Length(channel), 0.0) << c.name;
        EXPECT_EQ(mixer_.ChannelCount(), 0u) << c.name;
    }
}

TEST_F(MixerTest, AnEndedChannelLetsGoOfItsSoundAtOnce) {
    const auto sound = Decode(Wav(44100, 1, 16, 10, Dc));
    const HEFFECT effect = mixer_.AddEffect(sound);
    const HCHANNEL channel = mixer_.PlayEffect(effect, 100, 0, 1.0f, false);
    mixer_.FreeEffect(effect);
    // The two owners are the local pointer and the channel; the effect has already given up its
    // share.
    EXPECT_EQ(sound.use_count(), 2);
    Mix(20);
    EXPECT_EQ(sound.use_count(), 1) << "the ended channel keeps no samples";
    EXPECT_FALSE(mixer_.IsPlaying(channel));
    // Neither call may bring the channel back, since its samples are gone.
    mixer_.Resume(channel);
    mixer_.SlideTo(channel, 1.0, 50, 0, 2.0f);
    EXPECT_EQ(Mix(20), std::vector<float>(40, 0.0f)) << "an ended channel stays silent";
    EXPECT_FALSE(mixer_.IsPlaying(channel));
}

// Loading reads only the header; the samples are decoded as channels reach
// them, once for all the channels of the sound, and sound the same as a
// sound decoded whole, across a loop's seam too.
TEST_F(MixerTest, EffectsDecodeAsTheyPlayAndSoundAsDecodedWhole) {
    const std::vector<unsigned char> file = Ogg(44100, 1, 20000, Sine);
    const auto whole = Decode(file);
    auto sound = std::make_shared<engine::SoundData>();
    std::string error;
    ASSERT_TRUE(engine::OpenSound(Bytes(file), sound.get(), &error)) << error;
    EXPECT_EQ(sound->frames, 20000);
    EXPECT_EQ(sound->Decoded(), 0);

    const HEFFECT effect = mixer_.AddEffect(sound);
    // Panning this channel hard left and the next one hard right keeps them apart in one output,
    // so both can be compared with the whole decode sample by sample.
    const HCHANNEL looped = mixer_.PlayEffect(effect, 100, -100, 1.0f, true);   // left only
    EXPECT_DOUBLE_EQ(mixer_.Length(looped), 20000.0 / 44100);
    std::vector<float> out = Mix(1000);
    EXPECT_GE(sound->Decoded(), 1000);
    EXPECT_LT(sound->Decoded(), 20000) << "only what was played";
    const HCHANNEL once = mixer_.PlayEffect(effect, 100, 100, 1.0f, false);   // right only
    const std::vector<float> rest = Mix(20000);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(sound->source, nullptr) << "the decoder goes once all is decoded";
    EXPECT_FALSE(mixer_.IsPlaying(once));
    // The looped sound wraps at frame 20000, and the other one started 1000 frames late, hence the
    // two index formulas. Full volume and a hard pan leave the samples unscaled, so exact equality
    // is expected.
    for (long f = 0; f < 21000; f += 97) {
        EXPECT_EQ(out[2 * f], whole->samples[f % 20000]) << f;
        if (f >= 1000) {
            EXPECT_EQ(out[2 * f + 1], whole->samples[f - 1000]) << f;
        }
    }
}

TEST_F(MixerTest, DecodedSamplesMatchTheSource) {
    const auto sound = Decode(Wav(44100, 2, 16, 100, Sine));
    const HCHANNEL channel = mixer_.PlayEffect(mixer_.AddEffect(sound), 100, 0, 1.0f, false);
    ASSERT_NE(channel, 0u);
    const std::vector<float> out = Mix(100);
    for (long f = 0; f < 100; f += 7) {
        // One step of a 16-bit sample is about 0.00003, so the tolerance allows for rounding in
        // the file but not for a wrong frame or a swapped side.
        EXPECT_NEAR(out[2 * f], Sine(f, 0), 1e-4) << f;
        EXPECT_NEAR(out[2 * f + 1], Sine(f, 1), 1e-4) << f;
    }
}

TEST_F(MixerTest, SlideToMinusTwoFadesOutThenStops) {
    const HEFFECT effect = mixer_.AddEffect(Decode(Wav(44100, 1, 16, 44100, Dc)));
    HCHANNEL channel = mixer_.PlayEffect(effect, 100, 0, 1.0f, true);
    // A target volume of -2 means fade to silence and stop; -101 and -1 leave pan and pitch as
    // they are. 0.1 seconds at 44100 is 4410 frames, so after 2205 the volume is halfway and 0.5
    // has become 0.25.
    mixer_.SlideTo(channel, 0.1, -2, -101, -1);   // 4410 frames
    std::vector<float> out = Mix(2205);
    EXPECT_NEAR(out[0], 0.5f, 1e-3);
    EXPECT_NEAR(out[2 * 2204], 0.25f, 1e-3) << "half way, half volume";
    EXPECT_TRUE(mixer_.IsPlaying(channel));
    Mix(2204);
    EXPECT_TRUE(mixer_.IsPlaying(channel));
    Mix(1);
    EXPECT_FALSE(mixer_.IsPlaying(channel)) << "stopped at the slide's end, loop or not";

    // With no time it stops at once; -1 keeps the volume while the pan moves.
    channel = mixer_.PlayEffect(effect, 100, 0, 1.0f, true);
    mixer_.SlideTo(channel, 0, -2, -101, -1);
    EXPECT_FALSE(mixer_.IsPlaying(channel));
    channel = mixer_.PlayEffect(effect, 50, 0, 1.0f, true);
    mixer_.SlideTo(channel, 0, -1, -100, -1);
    out = Mix(1);
    EXPECT_NEAR(out[0], 0.25f, 1e-3);
    EXPECT_NEAR(out[1], 0.0f, 1e-6) << "pan -100: left only";
}

TEST_F(MixerTest, SlidePitchChangesTheRate) {
    const HEFFECT effect = mixer_.AddEffect(Decode(Wav(44100, 1, 16, 1000, Sine)));
    const HCHANNEL channel = mixer_.PlayEffect(effect, 100, 0, 1.0f, false);
    mixer_.SlideTo(channel, 0, -1, -101, 2.0f);
    // At pitch 2 each output frame uses up two source frames, so 1000 last for 500.
    EXPECT_EQ(FramesUntilStopped(channel), 500);
}

TEST_F(MixerTest, StreamVolumeAppliesToAPlayingStream) {
    const HCHANNEL stream = mixer_.PlayStream(mixer_.AddStream(Bytes(Wav(44100, 1, 16, 44100, Dc))), false, 100);
    const HCHANNEL effect = mixer_.PlayEffect(mixer_.AddEffect(Decode(Wav(44100, 1, 16, 44100, Dc))), 100, 100,
                                              1.0f, false);   // right only
    std::vector<float> out = Mix(10);
    // Indexes 18 and 19 are the left and right of the tenth frame. The left has the stream alone,
    // 0.5; the right adds the effect for 1.0.
    EXPECT_NEAR(out[18], 0.5f, 1e-3);
    EXPECT_NEAR(out[19], 1.0f, 1e-3);
    // The third volume acts on streams: 0.5 at 40 percent is 0.2 on the left, and the right has
    // 0.2 + 0.5 = 0.7. The first acts on effects, so setting it to 0 below leaves 0.2 on the
    // right.
    mixer_.SetVolumes(100, 100, 40);
    out = Mix(10);
    EXPECT_NEAR(out[0], 0.2f, 1e-3) << "the stream at once";
    EXPECT_NEAR(out[1], 0.7f, 1e-3) << "effects unchanged";
    mixer_.SetVolumes(0, 100, 40);
    out = Mix(1);
    EXPECT_NEAR(out[1], 0.2f, 1e-3);
    EXPECT_TRUE(mixer_.IsPlaying(stream));
    EXPECT_TRUE(mixer_.IsPlaying(effect)) << "silent channels still play on";
}

TEST_F(MixerTest, PauseResumeAndPauseAllHoldThePosition) {
    const HEFFECT effect = mixer_.AddEffect(Decode(Wav(44100, 1, 16, 1000, Dc)));
    const HCHANNEL a = mixer_.PlayEffect(effect, 100, 0, 1.0f, false);
    Mix(400);
    mixer_.Pause(a);
    EXPECT_FALSE(mixer_.IsPlaying(a));
    EXPECT_GT(mixer_.Length(a), 0.0) << "a paused channel is still valid";
    // 5000 frames are far more than the 600 left, so a pause that let the position run on would
    // have ended the sound.
    std::vector<float> out = Mix(5000);
    EXPECT_EQ(out[0], 0.0f);
    mixer_.Resume(a);
    EXPECT_TRUE(mixer_.IsPlaying(a));

    const HCHANNEL b = mixer_.PlayEffect(effect, 100, 0, 1.0f, false);
    mixer_.Pause(b);
    mixer_.PauseAll();
    out = Mix(5000);
    EXPECT_EQ(out[0], 0.0f);
    // PauseAll does not touch the channels' own state: a still counts as playing although nothing
    // sounds.
    EXPECT_TRUE(mixer_.IsPlaying(a));
    mixer_.ResumeAll();
    EXPECT_FALSE(mixer_.IsPlaying(b)) << "its own pause outlasts ResumeAll";
    EXPECT_EQ(FramesUntilStopped(a), 600) << "a picks up where it was";
}

TEST_F(MixerTest, LoopsWrapAround) {
    const HCHANNEL channel =
        mixer_.PlayEffect(mixer_.AddEffect(Decode(Wav(44100, 1, 16, 100, Sine))), 100, 0, 1.0f, true);
    const HCHANNEL stream = mixer_.PlayStream(mixer_.AddStream(Bytes(Ogg(44100, 1, 3000, Sine))), true, 100);
    const std::vector<float> out = Mix(10000);
    EXPECT_TRUE(mixer_.IsPlaying(channel));
    EXPECT_TRUE(mixer_.IsPlaying(stream));
    // With the stream gone the output holds just the effect, which can then be compared with its
    // source.
    mixer_.Stop(stream);
    const std::vector<float> only_effect = Mix(300);
    // 10000 is a whole number of turns of the 100-frame sound, so frame 50 of this mix is source
    // frame 50 again.
    EXPECT_NEAR(only_effect[2 * 50], Sine((10000 + 50) % 100, 0), 1e-4);
    (void)out;
}

// An effect without a slide takes a quicker path; a slide that changes
// nothing takes the general one. Both give the same sound, across the loop's
// seam, at a pitch and a rate that interpolate, and up to a one-shot's end.
TEST_F(MixerTest, SteadyEffectsSoundAsTheGeneralPathDoes) {
    // 22050 Hz at pitch 1.3 moves 0.65 source frames per output frame, so most samples are
    // interpolated. The 701 frames last about 1078, so 3000 cross the loop's seam twice, or run
    // past the end of the one-shot.
    const auto sound = Decode(Wav(22050, 2, 16, 701, Sine));
    for (bool loop : {true, false}) {
        Mixer sliding;
        const HCHANNEL steady = mixer_.PlayEffect(mixer_.AddEffect(sound), 70, 40, 1.3f, loop);
        const HCHANNEL general = sliding.PlayEffect(sliding.AddEffect(sound), 70, 40, 1.3f, loop);
        // The slide keeps volume, pan and pitch and lasts an hour, so it is still active through
        // the whole comparison.
        sliding.SlideTo(general, 3600, -1, -101, -1);
        std::vector<float> a(2 * 3000), b(2 * 3000);
        mixer_.Mix(a.data(), 3000);
        sliding.Mix(b.data(), 3000);
        for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6) << "sample " << i << " loop " << loop;
        EXPECT_EQ(mixer_.IsPlaying(steady), sliding.IsPlaying(general));
        mixer_.Stop(steady);
    }
}

TEST_F(MixerTest, StaleAndZeroHandlesAreHarmless) {
    const HEFFECT effect = mixer_.AddEffect(Decode(Wav(44100, 1, 16, 100, Dc)));
    const HCHANNEL first = mixer_.PlayEffect(effect, 100, 0, 1.0f, false);
    mixer_.Stop(first);
    const HCHANNEL second = mixer_.PlayEffect(effect, 100, 0, 1.0f, false);   // same slot
    // A handle has to hold more than the slot, or the old one would now act on the second sound.
    EXPECT_NE(first, second);
    for (HCHANNEL stale : {first, HCHANNEL(0), HCHANNEL(0xDEADBEEF)}) {
        mixer_.Pause(stale);
        mixer_.Stop(stale);
        mixer_.SlideTo(stale, 0, -2, -101, -1);
        EXPECT_FALSE(mixer_.IsPlaying(stale));
        EXPECT_EQ(mixer_.Length(stale), 0.0);
    }
    EXPECT_TRUE(mixer_.IsPlaying(second));
    EXPECT_EQ(mixer_.PlayEffect(0, 100, 0, 1.0f, false), 0u);
    EXPECT_EQ(mixer_.PlayStream(0, false, 100), 0u);

    // Freeing an effect leaves its channels playing; freeing a stream stops them.
    mixer_.FreeEffect(effect);
    mixer_.FreeEffect(effect);
    EXPECT_EQ(mixer_.PlayEffect(effect, 100, 0, 1.0f, false), 0u);
    // The calls with stale handles and the freed effect must not have cost the channel a single
    // frame.
    EXPECT_EQ(FramesUntilStopped(second), 100);
    const HSTREAM stream = mixer_.AddStream(Bytes(Wav(44100, 1, 16, 100, Dc)));
    const HCHANNEL playing = mixer_.PlayStream(stream, true, 100);
    mixer_.FreeStream(stream);
    EXPECT_FALSE(mixer_.IsPlaying(playing));
    EXPECT_EQ(mixer_.PlayStream(stream, false, 100), 0u);
}

TEST_F(MixerTest, ClipsOnceAtTheEnd) {
    const HEFFECT effect = mixer_.AddEffect(Decode(Wav(44100, 1, 16, 100, [](long, int) { return 0.8f; })));
    const HEFFECT negative = mixer_.AddEffect(Decode(Wav(44100, 1, 16, 100, [](long, int) { return -0.8f; })));
    mixer_.PlayEffect(effect, 100, 0, 1.0f, false);
    mixer_.PlayEffect(effect, 100, 0, 1.0f, false);
    std::vector<float> out = Mix(1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    mixer_.PlayEffect(negative, 100, 0, 1.0f, false);
    // 0.8 + 0.8 - 0.8 is 0.8. Clipping after each sound would have cut 1.6 to 1.0 first and given
    // 0.2.
    out = Mix(1);
    EXPECT_NEAR(out[0], 0.8f, 1e-3) << "summed in float before clipping";
}

TEST(SoundDecoding, FloatSamplesOutOfRangeAreTamed) {
    std::vector<unsigned char> wav = Wav(44100, 1, 32, 4, Dc);
    // Byte 20 of a plain WAV header is the format tag, and the samples start at byte 44, where the
    // next lines write theirs.
    wav[20] = 3;   // IEEE float
    const float samples[4] = {std::nanf(""), INFINITY, -2.0f, 0.25f};
    std::memcpy(wav.data() + 44, samples, sizeof samples);
    const auto sound = Decode(wav);
    ASSERT_EQ(sound->frames, 4);
    // NaN becomes silence, infinity and -2 are clamped to the range -1 to 1, and a value within it
    // passes unchanged.
    EXPECT_EQ(sound->samples, (std::vector<float>{0.0f, 1.0f, -1.0f, 0.25f}));
}

TEST(SoundDecoding, BadFilesAreRefusedWithAReason) {
    std::vector<unsigned char> cut = Ogg(44100, 1, 5000, Sine);
    // 60 bytes keep the start of the Ogg file but not all of its headers, so it looks right at
    // first and fails later on.
    cut.resize(60);
    std::vector<unsigned char> adpcm = Wav(44100, 1, 16, 10, Sine);
    adpcm[20] = 2;   // not PCM
    std::vector<unsigned char> no_data = Wav(44100, 1, 16, 10, Sine);
    // 30 bytes end inside the 44-byte WAV header, before any sample data.
    no_data.resize(30);
    const std::vector<std::vector<unsigned char>> bad = {
        {}, {'R', 'I', 'F', 'F'}, {'O', 'g', 'g', 'S', 0, 0}, cut, adpcm, no_data,
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        engine::SoundData sound;
        std::string error;
        EXPECT_FALSE(engine::DecodeSound(Bytes(bad[i]), &sound, &error)) << i;
        EXPECT_FALSE(error.empty()) << i;
        // Streams are opened by a separate function, so it has to refuse the same files.
        EXPECT_EQ(engine::OpenStream(Bytes(bad[i]), &error), nullptr) << i;
    }
}

}  // namespace
