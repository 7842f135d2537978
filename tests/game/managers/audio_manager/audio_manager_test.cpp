// Sound effects, ducking, music and voice lines of the audio manager.
#include "audio_fixture.h"
#include "expect_failure.h"

#include <sstream>

namespace {

// Each test starts with four effects of 0.1 s, a track of 3 s and a manager that has read three
// entries. "plain" has a sound but no entry, so it covers the defaults: full volume and no duck.
class AudioManagerTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Sound(dir_ / "loud.wav", 0.1);
        Sound(dir_ / "lower.wav", 0.1);
        Sound(dir_ / "soft.wav", 0.1);
        Sound(dir_ / "plain.wav", 0.1);
        Sound(dir_ / "music.wav", 3.0);
        Resources(Res("Sound", "loud") + Res("Sound", "lower") + Res("Sound", "soft") + Res("Sound", "plain") +
                  Res("Stream", "music"));
        // The three entries are chosen to be compared with each other: "lower" ducks deeper than
        // "loud" but for a shorter time, and "soft" asks for 90, which is above the usual stream
        // volume of 75 and so lowers nothing.
        Create("; name, volume, duck time, music volume\r\n"
               "loud v80 t1.5 m30\r\n"
               "lower v50 t0.5 m20\r\n"
               "soft v40 t3 m90\r\n");
    }
};

TEST(EffectsData, ReadsMarkersNumbersAndLineEnds) {
    // The five characters of "abcde" are passed over without an error, while the six of "sixsix"
    // further down fail, so the two together hold the length at which a line starts to count as an
    // entry.
    std::istringstream in("; comment v1 t2 m3\n"
                          "abcde\n"
                          "door tap v70 t0.25 m30\r\n"
                          "thud v5 tx m\n"
                          "thud v60 t1 m20\r\n");
    const auto effects = ReadEffectsData(in, "fx.ini");
    // Two entries come from five lines: the comment and "abcde" leave none, and both "thud" lines
    // share one name.
    ASSERT_EQ(effects.size(), 2u);
    const AudioManager::EffectData& door = effects.at("door tap");
    EXPECT_EQ(door.volume, 70);
    EXPECT_FLOAT_EQ(door.time, 0.25f);
    EXPECT_EQ(door.musicVolume, 30);   // the carriage return ends the number, nothing more
    EXPECT_EQ(effects.at("thud").volume, 60);   // a later line replaces an earlier one

    // The first text lacks the music volume and the second has its markers in the wrong order;
    // both must fail rather than yield a half-filled entry.
    for (const char* bad : {"noise v10 t1\n", "noise t1 m2 v10\n", "; fine\nsixsix\n"}) {
        std::istringstream line(bad);
        // Skipped lines are counted too: the third text opens with a comment, so its bad line is
        // number 2.
        const std::string number = std::string(bad).find("fine") != std::string::npos ? "2" : "1";
        ExpectFailure([&] { ReadEffectsData(line, "fx.ini"); }, "can't parse 'fx.ini' line: " + number, "managers");
    }
}

// A number that is not one, or lies out of its range, is logged with the
// file, the line and the text, and read as 0 or the nearest bound: no entry
// keeps the music lowered for good.
TEST_F(AudioManagerTest, EffectNumbersThatAreWrongAreLoggedAndLimited) {
    // Wrong numbers do not stop the load: all five entries must exist afterwards, each with its
    // sound numbers kept. In "voice", for example, only the time becomes 0, while 80 and 40 stay.
    testing_support::WriteFile(dir_ / "fx.ini",
                               "loud v-5 t0.5 m30\n"     // 1
                               "voice v80 tnan m40\n"    // 2
                               "lower v80 t1e30 m40\n"   // 3
                               "soft v150 t1 m-1\n"      // 4
                               "word vloud t1 m20\n");   // 5
    manager_->LoadEffectsData(dir_ / "fx.ini");
    const struct {
        const char* name;
        int volume;
        float time;
        int musicVolume;
    } expected[] = {{"loud", 0, 0.5f, 30}, {"voice", 80, 0, 40}, {"lower", 80, kLongestDuck, 40},
                    {"soft", 100, 1, 0},   {"word", 0, 1, 20}};
    for (const auto& e : expected) {
        const AudioManager::EffectData& data = manager_->GetEffects().at(e.name);
        EXPECT_EQ(data.volume, e.volume) << e.name;
        EXPECT_EQ(data.time, e.time) << e.name;
        EXPECT_EQ(data.musicVolume, e.musicVolume) << e.name;
    }
    const std::string file = "WARNING: '" + (dir_ / "fx.ini") + "' line ";
    const std::string log = Log();
    for (const std::string& line : {file + "1: loud v-5: the value is below 0; 0 is used.",
                                    file + "2: voice tnan: the value is not a number; 0 is used.",
                                    file + "3: lower t1e30: the value is above 60; 60 is used.",
                                    file + "4: soft v150: the value is above 100; 100 is used.",
                                    file + "4: soft m-1: the value is below 0; 0 is used.",
                                    file + "5: word vloud: the value is not a number; 0 is used."}) {
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << "\n" << log;
    }

    // "lower" now has the limited time of 60 s, so the duck must be over after 61 s. With 3 s of
    // music and a delay of 60 s the track would start again at about 63 s, so the return to 75
    // comes from the duck's end and not from a restart.
    manager_->MusicPlay("music", -1, 60.0f);
    manager_->PlayEffect("lower");
    EXPECT_EQ(StreamVolume(), 40);
    Run(kLongestDuck + 1.0f, 0.5f);
    EXPECT_EQ(StreamVolume(), 75);
}

TEST_F(AudioManagerTest, MissingAndEmptyEffectsFiles) {
    // A file that can't be opened is a failure, but one without entries is only logged.
    ExpectFailure([&] { manager_->LoadEffectsData(dir_ / "none.ini"); }, "can't open '" + (dir_ / "none.ini") + "'.");
    testing_support::WriteFile(dir_ / "empty.ini", "; nothing\n");
    manager_->LoadEffectsData(dir_ / "empty.ini");
    // The entries read in SetUp are gone, so a load replaces the whole table even when the new
    // file brings nothing.
    EXPECT_TRUE(manager_->GetEffects().empty());
    EXPECT_NE(Log().find("not found any effects datum in file: '" + (dir_ / "empty.ini") + "'."), std::string::npos);
}

TEST_F(AudioManagerTest, EffectsPlayAtTheirVolumes) {
    struct Case {
        const char* name;
        int volume;
    } cases[] = {{"loud", 80}, {"soft", 40}, {"plain", 100}};
    for (const Case& c : cases) {
        const float length = manager_->PlayEffectGetLength(c.name);
        EXPECT_FLOAT_EQ(length, 0.1f) << c.name;
        // The level is the sample's own height scaled by the entry's volume: "loud" gives 0.8 of
        // kSample, and "plain", without an entry, gives all of it.
        EXPECT_NEAR(Level().first, kSample * c.volume / 100, 1e-4) << c.name;
        // Running 0.2 s outlasts the 0.1 s sound, so the next round measures one effect alone and
        // not a mix of two.
        Run(0.2f);
        EXPECT_EQ(Channels(), 0u) << c.name;
    }
    // An unknown sound is reported by a length of -1 and a warning, not by a failure.
    EXPECT_EQ(manager_->PlayEffectGetLength("missing"), -1.0f);
    EXPECT_NE(Log().find("Warning: not found sound(PlayEffect):  missing"), std::string::npos) << Log();
}

TEST_F(AudioManagerTest, DuckingLowersTheMusicFrom75To30AndBack) {
    // A volume of -1 leaves the choice to the manager, which uses its music volume of 75; a given
    // number, such as the 50 in the replay test, is used instead.
    manager_->MusicPlay("music", -1, 60.0f);
    EXPECT_EQ(manager_->GetMusicVolume(), 75);
    // The channel plays at 75, under the stream volume of 75.
    EXPECT_NEAR(Level().first, kSample * 0.75f * 0.75f, 1e-4);

    manager_->PlayEffect("loud");
    EXPECT_EQ(StreamVolume(), 30);
    Run(0.1f);
    EXPECT_NEAR(Level().first, kSample * 0.75f * 0.30f, 1e-4);   // the effect has ended; the music is lowered
    manager_->PlayEffect("soft");                        // not below 30: no change, no longer duck
    manager_->PlayEffect("lower");                       // lower still, shorter: the longer time stays
    EXPECT_EQ(StreamVolume(), 20);
    // By now 1.4 s have passed since "loud" began its 1.5 s duck. Had "lower" brought its own 0.5
    // s, the music would have come back at about 0.6 s.
    Run(1.3f);
    EXPECT_EQ(StreamVolume(), 20);
    EXPECT_TRUE(manager_->IsDucking());
    // This passes 1.5 s, at 1.55 s, and the volume returns to 75, the value before the first duck,
    // not to the 30 that "lower" found.
    Run(0.15f);
    EXPECT_EQ(StreamVolume(), 75);
    EXPECT_FALSE(manager_->IsDucking());
    EXPECT_NEAR(Level().first, kSample * 0.75f * 0.75f, 1e-4);
    manager_->PlayEffect("plain");   // no entry: no duck
    EXPECT_EQ(StreamVolume(), 75);
}

TEST_F(AudioManagerTest, MusicStartedOrAdoptedDuringADuckRestoresTheStreamVolume) {
    manager_->PlayEffect("loud");
    ASSERT_EQ(StreamVolume(), 30);
    // Starting music ends the duck at once. The lowered 30 must not be taken for the music volume,
    // or later ducks would come back to it.
    manager_->MusicPlay("music", -1, 5.0f);
    EXPECT_EQ(StreamVolume(), 75);
    EXPECT_EQ(manager_->GetMusicVolume(), 75);
    EXPECT_FALSE(manager_->IsDucking());

    manager_->PlayEffect("loud");
    const HSTREAM stream = hge_->Stream_Load((dir_ / "music.wav").c_str());
    // The channel is started by the test itself at the ducked volume of 30; adopting it must still
    // bring back 75 for both the stream and the music volume.
    const HCHANNEL channel = hge_->Stream_Play(stream, true, StreamVolume());
    manager_->SetMusicChannel(stream, channel);
    EXPECT_EQ(StreamVolume(), 75);
    EXPECT_EQ(manager_->GetMusicVolume(), 75);
    EXPECT_EQ(manager_->GetMusicChannel(), channel);
    // Zero handles are refused with a message, yet the channel held until now is stopped. The
    // stream remains the test's to free, which it does last.
    manager_->SetMusicChannel(0, 0);
    EXPECT_FALSE(Playing(channel));
    EXPECT_NE(Log().find("can't set music channel."), std::string::npos);
    hge_->Stream_Free(stream);
}

TEST_F(AudioManagerTest, ADuckRestoresTheStreamVolumeItLowered) {
    const struct {
        const char* name;
        int musicVolume;    // the music's own volume
        int setBefore;      // the stream volume set after the music started, -1 none
        int setDuring;      // the stream volume set while ducked, -1 none
        int after;          // the stream volume when the duck has ended
    } cases[] = {
        {"music at its own volume of 100", 100, -1, -1, 75},
        {"stream volume set after the music started", -1, 60, -1, 60},
        {"stream volume set while ducked", -1, -1, 50, 50},
        {"both", 100, 40, 90, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have ended at 60, 50 or 90, so each one is put back to 75 first.
        hge_->System_SetState(HGE_STREAMVOLUME, 75);
        manager_->MusicPlay("music", c.musicVolume, 60.0f);
        if (c.setBefore >= 0) hge_->System_SetState(HGE_STREAMVOLUME, c.setBefore);
        manager_->PlayEffect("loud");
        EXPECT_EQ(StreamVolume(), 30);
        manager_->PlayEffect("lower");   // deeper, on top of the first
        // A volume set during the duck becomes the one to return to. In "both" the stream goes 40,
        // 30, 20, is set to 90 and must end at 90, not at 40.
        if (c.setDuring >= 0) hge_->System_SetState(HGE_STREAMVOLUME, c.setDuring);
        Run(1.6f);
        EXPECT_FALSE(manager_->IsDucking());
        EXPECT_EQ(StreamVolume(), c.after);
        // The next duck comes back to the same volume.
        manager_->PlayEffect("loud");
        Run(1.6f);
        EXPECT_EQ(StreamVolume(), c.after);
        manager_->MusicStop();
    }
}

TEST_F(AudioManagerTest, TheMusicVolumeStartsAtTheStreamVolume) {
    hge_->System_SetState(HGE_STREAMVOLUME, 60);
    // The manager is made again because it takes its music volume from the stream volume when it
    // is created; the one from SetUp had already read the earlier value.
    Create("loud v80 t0.5 m30\n");
    EXPECT_EQ(manager_->GetMusicVolume(), 60);
    manager_->PlayEffect("loud");   // no music ever played: the duck still ends at 60
    Run(0.6f);
    EXPECT_EQ(StreamVolume(), 60);
}

TEST_F(AudioManagerTest, MusicReplaysAfterItsDelayUntilStopped) {
    manager_->MusicPlay("music", 50, 3.0f);
    const HCHANNEL first = manager_->GetMusicChannel();
    float restartedAt = 0;
    // A new channel handle is the sign of a restart. The loop ends at the first change, or after 8
    // s, which leaves restartedAt at 0 and fails the check below.
    for (float t = 0.05f; t < 8.0f && !restartedAt; t += 0.05f) {
        Step(0.05f);
        if (manager_->GetMusicChannel() != first) restartedAt = t;
    }
    // Three seconds of music, three of silence.
    EXPECT_NEAR(restartedAt, 6.0f, 0.11f);
    EXPECT_TRUE(Playing(manager_->GetMusicChannel()));
    // The replay keeps the volume of 50 that was given to MusicPlay.
    EXPECT_NEAR(Level().first, kSample * 0.5f * 0.75f, 1e-4);
    EXPECT_EQ(manager_->MusicGetName(), "music");

    manager_->MusicStop();
    EXPECT_EQ(Channels(), 0u);
    // Five seconds outlast the 3 s delay, so a replay left pending by MusicStop would show here.
    // The name survives a stop, whereas MusicFadeOut clears it.
    Run(5.0f);
    EXPECT_EQ(Channels(), 0u);
    EXPECT_EQ(manager_->MusicGetName(), "music");

    manager_->MusicPlay("none", -1, 0.1f);
    EXPECT_EQ(manager_->GetMusicChannel(), 0u);
    EXPECT_NE(Log().find("can't play music with alies: none."), std::string::npos);
}

TEST_F(AudioManagerTest, FadesStopTheirChannels) {
    // The short delay of 0.1 s makes a replay that the fade failed to cancel show up within the
    // last second of the run.
    manager_->MusicPlay("music", -1, 0.1f);
    const HCHANNEL music = manager_->GetMusicChannel();
    Sound(dir_ / "line.wav", 2.0);
    const float length = manager_->PlayReplic(dir_ / "line.wav");
    EXPECT_FLOAT_EQ(length, 2.0f);
    const HCHANNEL line = manager_->GetReplicChannel();
    manager_->MusicFadeOut();
    manager_->FadeOutReplic(0.4f);
    EXPECT_EQ(manager_->MusicGetName(), "");
    Run(0.25f);
    ASSERT_TRUE(Playing(music));
    const float half = Level().first;
    EXPECT_GT(half, 0.0f);
    // Both channels at full level would give 0.75 * 0.75 + 1.0, about 1.56 of kSample. Being under
    // half of that, yet above zero, shows that the fades are gradual and under way.
    EXPECT_LT(half, kSample * (0.75f * 0.75f + 1.0f) / 2);
    Run(0.3f);
    // Only 0.55 s have passed and the line lasts 2 s, so it was the fade that ended it.
    EXPECT_FALSE(Playing(music));
    EXPECT_FALSE(Playing(line));
    Step(0.05f);
    EXPECT_EQ(Channels(), 0u);
    Run(1.0f);   // faded music does not come back
    EXPECT_EQ(Channels(), 0u);

    manager_->PlayReplic(dir_ / "line.wav");
    manager_->StopReplic();
    EXPECT_EQ(Channels(), 0u);
}

TEST_F(AudioManagerTest, VoiceLinesPlayAtTheCharactersVolume) {
    struct Case {
        float value;
        // Values are limited to 0 to 100 and lose their fraction without rounding, as 42.9 gives
        // 42. That case stands last because the line below is measured at 0.42.
        int volume;
    } cases[] = {{150.7f, 100}, {-3.0f, 0}, {42.9f, 42}};
    for (const Case& c : cases) {
        manager_->SetCharactersVolume(c.value);
        EXPECT_EQ(manager_->GetCharactersVolume(), c.volume) << c.value;
    }
    EXPECT_FLOAT_EQ(manager_->PlayReplic("plain"), 0.1f);
    EXPECT_NEAR(Level().first, kSample * 0.42f, 1e-4);
    const HCHANNEL line = manager_->GetReplicChannel();
    // A line that can't be played answers -1 and leaves the channel of the current line in place.
    EXPECT_EQ(manager_->PlayReplic(""), -1.0f);
    EXPECT_EQ(manager_->PlayReplic("unknown"), -1.0f);
    EXPECT_EQ(manager_->GetReplicChannel(), line);
}

}  // namespace
