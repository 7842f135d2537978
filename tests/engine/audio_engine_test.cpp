// Sound through the engine interface, headless: files through the resource
// layer, channels moved on by the engine clock, volumes from the states.
#include "engine_fixture.h"
#include "tests/support/sound_files.h"

#include "engine/audio/audio.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

using test_sounds::Ogg;
using test_sounds::Sine;
using test_sounds::Wav;

void Save(const std::string& path, const std::vector<unsigned char>& bytes) {
    testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// A four-channel module with one empty pattern and no samples.
std::vector<unsigned char> EmptyModule() {
    std::vector<unsigned char> mod(1084 + 1024, 0);
    std::memcpy(mod.data(), "test", 4);
    mod[950] = 1;      // song length
    mod[951] = 127;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    return mod;
}

class AudioEngineTest : public StartedEngineTest {
protected:
    engine::Audio& Sound() { return *eng_->GetAudio(); }
};

TEST_F(AudioEngineTest, LoadsThroughTheResourceLayerAndLogsBadFiles) {
    Save(tmp_ / "fx.wav", Wav(22050, 1, 16, 2205, Sine));
    Save(tmp_ / "music.ogg", Ogg(44100, 2, 4410, Sine));
    Save(tmp_ / "song.mod", EmptyModule());
    testing_support::WriteFile(tmp_ / "bad.ogg", "OggS broken");
    testing_support::WriteFile(tmp_ / "bad.mod", "no module");

    const HEFFECT fx = hge_->Effect_Load((tmp_ / "fx.wav").c_str());
    ASSERT_NE(fx, 0u);
    const HCHANNEL channel = hge_->Effect_Play(fx);
    EXPECT_FLOAT_EQ(hge_->Channel_GetLength(channel), 0.1f);
    const HSTREAM stream = hge_->Stream_Load((tmp_ / "music.ogg").c_str());
    ASSERT_NE(stream, 0u);
    EXPECT_FLOAT_EQ(hge_->Channel_GetLength(hge_->Stream_Play(stream, false)), 0.1f);
    EXPECT_EQ(hge_->Stream_Play(0, false), 0u);

    const HMUSIC music = hge_->Music_Load((tmp_ / "song.mod").c_str());
    ASSERT_NE(music, 0u);
    hge_->Music_SetAmplification(music, 70);
    EXPECT_EQ(Sound().MusicAmplification(music), 70);
    hge_->Music_Free(music);
    hge_->Music_Free(music);
    hge_->Music_SetAmplification(music, 10);

    EXPECT_EQ(hge_->Effect_Load((tmp_ / "bad.ogg").c_str()), 0u);
    EXPECT_EQ(hge_->Stream_Load((tmp_ / "bad.ogg").c_str()), 0u);
    EXPECT_EQ(hge_->Effect_Load((tmp_ / "none.wav").c_str()), 0u);
    EXPECT_EQ(hge_->Music_Load((tmp_ / "bad.mod").c_str()), 0u);
    EXPECT_EQ(hge_->Effect_Load(nullptr), 0u);
    const std::string log = Log();
    EXPECT_NE(log.find("Effect_Load: can't load " + (tmp_ / "bad.ogg")), std::string::npos) << log;
    EXPECT_NE(log.find("Stream_Load: can't load " + (tmp_ / "bad.ogg")), std::string::npos) << log;
    EXPECT_NE(log.find("Effect_Load: can't find " + (tmp_ / "none.wav")), std::string::npos) << log;
    EXPECT_NE(log.find("Music_Load: can't load " + (tmp_ / "bad.mod")), std::string::npos) << log;
}

// A sound file cut short loads and plays what it holds; the log says it is
// truncated, naming the file. A whole file says nothing.
TEST_F(AudioEngineTest, SoundsCutShortAreLoggedAsTruncated) {
    std::vector<unsigned char> wav = Wav(22050, 1, 16, 100, Sine);
    const std::uint32_t declared = 0x7FFFFF00u;   // 2 GB of data declared, 200 bytes follow
    for (int i = 0; i < 4; ++i) wav[40 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(declared >> (8 * i));
    Save(tmp_ / "huge.wav", wav);
    const std::vector<unsigned char> ogg = Ogg(44100, 2, 10 * 44100, Sine);
    Save(tmp_ / "whole.ogg", ogg);
    Save(tmp_ / "half.ogg", std::vector<unsigned char>(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 2)));
    // Cut where the last page begins: every page is whole but the stream has no end.
    const long lastPage = static_cast<long>(std::string(ogg.begin(), ogg.end()).rfind("OggS"));
    Save(tmp_ / "pages.ogg", std::vector<unsigned char>(ogg.begin(), ogg.begin() + lastPage));

    const HEFFECT huge = hge_->Effect_Load((tmp_ / "huge.wav").c_str());
    ASSERT_NE(huge, 0u);
    EXPECT_NEAR(hge_->Channel_GetLength(hge_->Effect_Play(huge)), 100.0f / 22050, 1e-6);
    for (const char* name : {"whole.ogg", "half.ogg", "pages.ogg"}) {
        EXPECT_NE(hge_->Stream_Load((tmp_ / name).c_str()), 0u) << name;
        EXPECT_NE(hge_->Effect_Load((tmp_ / name).c_str()), 0u) << name;
    }
    const std::string log = Log();
    EXPECT_NE(log.find("Effect_Load: " + (tmp_ / "huge.wav") +
                       " is truncated: its data chunk declares 2147483392 bytes, 200 follow; it plays what it holds"),
              std::string::npos)
        << log;
    for (const char* load : {"Stream_Load: ", "Effect_Load: "}) {
        EXPECT_NE(log.find(load + (tmp_ / "half.ogg") + " is truncated: its last page is cut short"), std::string::npos)
            << log;
        EXPECT_NE(log.find(load + (tmp_ / "pages.ogg") + " is truncated: its stream stops before its last page"),
                  std::string::npos)
            << log;
    }
    EXPECT_EQ(log.find("whole.ogg"), std::string::npos) << log;
}

TEST_F(AudioEngineTest, StreamVolumeStateReachesAPlayingStream) {
    Save(tmp_ / "dc.wav", Wav(44100, 1, 16, 44100, [](long, int) { return 0.5f; }));
    const HCHANNEL channel = hge_->Stream_Play(hge_->Stream_Load((tmp_ / "dc.wav").c_str()), true, 100);
    ASSERT_NE(channel, 0u);
    hge_->System_SetState(HGE_STREAMVOLUME, 50);
    float out[2];
    Sound().WithMixer([&](engine::Mixer& m) { m.Mix(out, 1); });
    EXPECT_NEAR(out[0], 0.25f, 1e-3);
}

HCHANNEL g_channel = 0;
int g_frames_playing = 0;

bool CountPlayingFrames() {
    HGE* hge = hgeCreate(HGE_VERSION);
    if (hge->Channel_IsPlaying(g_channel)) ++g_frames_playing;
    const bool done = hge->Timer_GetTime() >= 0.5f;
    hge->Release();
    return done;
}

class ClockedAudioTest : public AudioEngineTest {
protected:
    void Configure() override { setenv("LARKSPUR_TIMESTEP", "0.01", 1); }
    void TearDown() override {
        unsetenv("LARKSPUR_TIMESTEP");
        AudioEngineTest::TearDown();
    }
};

TEST_F(ClockedAudioTest, WithoutADeviceChannelsFollowTheEngineClock) {
    EXPECT_FALSE(Sound().HasDevice());
    Save(tmp_ / "fx.wav", Wav(44100, 1, 16, 4410 * 2, Sine));   // 0.2 s
    g_channel = hge_->Effect_Play(hge_->Effect_Load((tmp_ / "fx.wav").c_str()));
    ASSERT_NE(g_channel, 0u);
    g_frames_playing = 0;
    hge_->System_SetState(HGE_FRAMEFUNC, CountPlayingFrames);
    hge_->System_Start();
    // Checked after each 10 ms step: playing after steps 1..19, done after the 20th.
    EXPECT_EQ(g_frames_playing, 19);
}

}  // namespace

namespace {

// The device path: SDL's audio thread drives the mixer (on SDL's silent
// "dummy" driver, which needs no sound card).
TEST(AudioDevice, TheAudioThreadPlaysChannelsToTheirEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    engine::Audio audio(true, &error);
    unsetenv("SDL_AUDIODRIVER");
    if (!audio.HasDevice()) GTEST_SKIP() << error;
    const HEFFECT effect = audio.LoadEffect(Wav(44100, 1, 16, 4410, Sine), &error);
    ASSERT_NE(effect, 0u) << error;
    const HCHANNEL channel = audio.WithMixer([&](engine::Mixer& m) { return m.PlayEffect(effect, 100, 0, 1, false); });
    audio.Advance(10.0);   // no effect: the device keeps the time
    EXPECT_TRUE(audio.WithMixer([&](engine::Mixer& m) { return m.IsPlaying(channel); }));
    // The bound only catches a channel that never ends: a loaded machine
    // may run the audio thread late.
    bool playing = true;
    for (int i = 0; i < 3000 && playing; ++i) {
        SDL_Delay(10);
        playing = audio.WithMixer([&](engine::Mixer& m) { return m.IsPlaying(channel); });
    }
    EXPECT_FALSE(playing) << "0.1 s of sound still playing after 30 s";
    // Played out by the audio thread, the channel still tells its length
    // until the main loop's next turn.
    auto length = [&] { return audio.WithMixer([&](engine::Mixer& m) { return m.Length(channel); }); };
    EXPECT_DOUBLE_EQ(length(), 0.1);
    audio.Advance(0.01);
    EXPECT_EQ(length(), 0.0);
}

}  // namespace

namespace {

// Without a sound card the sound library's own complaints stay off the
// console; the failure is the caller's to log.
TEST(AudioDevice, OpeningWithoutASoundCardPrintsNothing) {
    testing::internal::CaptureStderr();
    std::string error;
    {
        engine::Audio audio(true, &error);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
