// Ambient sets of the audio manager, and the sample game's sounds.
#include "audio_fixture.h"
#include "engine/system/ini_file.h"
#include "expect_failure.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// Writes a small ambient set with generated sounds, then moves the mixer on in steps and reads
// channels and output levels. Channel 0 stands for a section whose sound has not started or has
// been stopped for good.
class Ambient : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Create("");
    }
    // An ambient set "set" of the given text, each section's sound `seconds` long.
    void Set(const std::string& ini, const std::vector<std::string>& sounds, double seconds = 0.2) {
        testing_support::WriteFile(dir_ / "env/set.ini", ini);
        for (const std::string& name : sounds) Sound(dir_ / ("ambient/" + name + ".wav"), seconds);
    }
    // The section must exist in the loaded set, as at() throws for an unknown name.
    HCHANNEL ChannelOf(const std::string& name) { return manager_->GetAmbientSounds().at(name).channel; }
};

TEST_F(Ambient, ASectionWithoutKeysPlaysAtOnceAndAgainEachTimeItEnds) {
    Set("[once]\n", {"once"});
    manager_->AmbientLoad("set");
    manager_->UpdateAmbient(0.05f);   // nothing runs before the set is started
    EXPECT_EQ(Channels(), 0u);
    manager_->AmbientPlay();
    // Without keys the sound plays at full volume in the centre, so both sides carry the whole
    // sample level.
    EXPECT_NEAR(Level().first, kSample, 1e-4);
    EXPECT_NEAR(Level().second, kSample, 1e-4);
    std::vector<HCHANNEL> starts = {ChannelOf("once")};
    for (int i = 0; i < 20; ++i) {
        // 20 steps of 0.05 s make 1 s. With 0.2 s of sound the starts fall at 0, 0.2, 0.4, 0.6,
        // 0.8 and 1.0, six in all, each seen as a new channel.
        Step(0.05f);
        if (ChannelOf("once") != starts.back()) starts.push_back(ChannelOf("once"));
    }
    // 0.2 s of sound, started again in the frame in which it ends.
    EXPECT_EQ(starts.size(), 6u);
    EXPECT_LE(Channels(), 2u);   // the ended one is forgotten at the mixer's next turn
}

TEST_F(Ambient, VolumeAndPanAreFractionsAndALoopFadesIn) {
    Set("[looped]\nloop=1\nfade=2\nvolume=0.5\npan=0.5\n\n[third]\nvolume=0.333\npan=-0.5\ndelay=30\n",
        {"looped", "third"});
    manager_->AmbientLoad("set");
    manager_->AmbientPlay();
    const HCHANNEL looped = ChannelOf("looped");
    EXPECT_EQ(ChannelOf("third"), 0u);   // its delay has not passed
    // The fade starts from silence, so a playing channel gives no level yet.
    EXPECT_NEAR(Level().first, 0.0f, 1e-4);
    Run(1.0f);
    // Halfway through the 2 s fade the volume of 0.5 has reached 0.25. The right side is read
    // because a pan of 0.5 leaves it at full strength.
    EXPECT_NEAR(Level().second, kSample * 0.25f, 1e-3);
    Run(1.1f);
    // After 2.1 s the fade is complete. The pan halves the left side: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Level().first, kSample * 0.5f * 0.5f, 1e-4);
    EXPECT_NEAR(Level().second, kSample * 0.5f, 1e-4);

    // 1.0 + 1.1 + 28.0 = 30.1 s, just past the delay of 30.
    Run(28.0f);
    ASSERT_NE(ChannelOf("third"), 0u);
    const auto both = Level();
    // The volume 0.333 is played as 33 percent. Its pan of -0.5 halves the right side, so the sums
    // are 0.25 + 0.33 = 0.58 on the left and 0.5 + 0.165 = 0.665 on the right.
    EXPECT_NEAR(both.first, kSample * (0.25f + 0.33f), 1e-4);
    EXPECT_NEAR(both.second, kSample * (0.5f + 0.33f * 0.5f), 1e-4);
    EXPECT_EQ(ChannelOf("looped"), looped);   // a loop never restarts by itself
    EXPECT_TRUE(Playing(looped));

    manager_->AmbientUnload();
    EXPECT_TRUE(manager_->GetAmbientSounds().empty());
    EXPECT_EQ(Channels(), 0u);
}

TEST_F(Ambient, RandomParametersComeFromTheSeededGenerator) {
    // A slash gives a range to draw from and a comma separates values to choose between, so the
    // pan is either -0.5 or 0.5 and nothing in between.
    Set("[random]\nvolume=0.2/0.8\npan=-0.5,0.5\ndelay=1/2\npause=0.5/1.5\n", {"random"}, 0.3);
    hge_->Random_Seed(42);
    manager_->AmbientLoad("set");
    manager_->AmbientPlay();
    // Start times and volumes over 20 seconds.
    auto record = [&] {
        std::vector<std::pair<float, int>> starts;
        HCHANNEL last = 0;
        bool bothPans[2] = {false, false};
        for (float t = 0.05f; t < 20.0f; t += 0.05f) {
            Step(0.05f);
            const HCHANNEL now = ChannelOf("random");
            // Only a new channel counts as a start; silence and a sound still playing are passed
            // over.
            if (now == 0 || now == last) continue;
            last = now;
            const auto level = Level();
            // The louder side tells which pan was drawn. Pan weakens only the other side, so the
            // louder level is also the volume, kept as a whole percent so that two runs compare
            // exactly.
            bothPans[level.first > level.second ? 0 : 1] = true;
            starts.emplace_back(t, static_cast<int>(std::max(level.first, level.second) / kSample * 100 + 0.5f));
        }
        EXPECT_TRUE(bothPans[0] && bothPans[1]);
        return starts;
    };
    const auto first = record();
    ASSERT_GE(first.size(), 8u);
    // The delay lies between 1 and 2 s, and a start is noticed at the end of a step, hence 2 +
    // 0.05 as the upper limit.
    EXPECT_GE(first[0].first, 1.0f);
    EXPECT_LE(first[0].first, 2.05f);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_GE(first[i].second, 20);
        EXPECT_LE(first[i].second, 80);
        // A start waits for the one before to end.
        if (i > 0) {
            // The sound lasts 0.3 s; 0.29 leaves room for rounding in the summed times.
            EXPECT_GE(first[i].first - first[i - 1].first, 0.29f);
        }
    }
    EXPECT_NE(std::count(first.begin(), first.end(), first[0]), static_cast<long>(first.size()));

    // The same seed gives the same sound again.
    manager_->AmbientUnload();
    // The manager is made anew and the seed set again before loading, so both runs draw from the
    // same point of the generator.
    Create("");
    hge_->Random_Seed(42);
    manager_->AmbientLoad("set");
    manager_->AmbientPlay();
    EXPECT_EQ(record(), first);
}

TEST_F(Ambient, ReloadingTheSameSetLeavesItPlayingAndAChangedOneReplacesItsSounds) {
    Set("[wind]\nloop=1\nvolume=\npan=,,\n", {"wind"});
    manager_->AmbientLoad("set");
    manager_->AmbientPlay();
    const HCHANNEL old = ChannelOf("wind");
    Run(0.1f);
    EXPECT_NEAR(Level().first, kSample, 1e-4);   // empty values take their defaults

    // The menu loads its set at each entry: the same set plays on.
    manager_->AmbientLoad("set");
    manager_->AmbientPlay();
    // An unchanged set keeps its entries, so the very same channel plays on and neither the load
    // nor the second AmbientPlay starts it again.
    EXPECT_EQ(ChannelOf("wind"), old);
    EXPECT_TRUE(Playing(old));
    Step(0.05f);
    EXPECT_NEAR(Level().first, kSample, 1e-4);

    // Another text under the same name replaces the old sound.
    testing_support::WriteFile(dir_ / "env/set.ini", "[wind]\nloop=1\nvolume=0.5\n");
    // Loading changed text stops the old channel at once. The set is already running, so the new
    // entry starts in the next step without another AmbientPlay.
    manager_->AmbientLoad("set");
    EXPECT_FALSE(Playing(old));
    EXPECT_EQ(Channels(), 0u);
    Step(0.05f);
    EXPECT_EQ(Channels(), 1u);   // the new entry starts in its turn
    EXPECT_NEAR(Level().second, kSample * 0.5f, 1e-4);

    // After an unload the same set loads anew.
    const HCHANNEL second = ChannelOf("wind");
    // Unloading also ends the comparison with the earlier text: the same file now makes a new
    // entry, which has no channel yet.
    manager_->AmbientUnload();
    manager_->AmbientLoad("set");
    EXPECT_FALSE(Playing(second));
    EXPECT_EQ(ChannelOf("wind"), 0u);
}

TEST_F(Ambient, VolumesRoundToTheNearestPercent) {
    // Cutting would lose a percent where the product falls just short: 0.29 * 100 is slightly
    // below 29 in double arithmetic and would become 28. 0.014 is 1.4 percent and goes to 1, while
    // 0.015 goes up to 2.
    const struct {
        const char* volume;
        float level;   // of the played sound, as a fraction
    } cases[] = {{"0.57", 0.57f}, {"0.29", 0.29f}, {"0.014", 0.01f}, {"0.015", 0.02f}, {"1", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        Create("");
        Set(std::string("[s]\nvolume=") + c.volume + "\n", {"s"});
        manager_->AmbientLoad("set");
        manager_->AmbientPlay();
        EXPECT_NEAR(Level().first, kSample * c.level, 1e-5);
        manager_->AmbientUnload();
    }
}

TEST(AmbientSet, ReadsEachSectionOnceAsTheSettingsRulesRead) {
    // Mixes what the reader has to cope with: a byte order mark, both kinds of line end, a key
    // before any section, spaces, a repeated key, a commented key and one section written in two
    // cases.
    const std::string text =
        "\xEF\xBB\xBF; a comment\r\n"
        "orphan=1\r\n"
        "[Rain]\r\n"
        " VOLUME = 0.5 \r\n"
        "volume=0.9\r\n"
        "; pan=1\r\n"
        "[wind]\n"
        "pan=-1\n"
        "[rain]\n"
        "pan=0.25\n"
        "delay=2/4\n";
    const AmbientSetValues set = ReadAmbientSet(text);
    // Every value is the one the settings lookup gives.
    for (const char* section : {"rain", "RAIN", "wind", "none"}) {
        // 'none' is not in the text, so all seven parameters must come out as defaults. Parameters
        // stand in the order of kAmbientKeys, which lets the index pair them with their keys.
        const auto params = ReadAmbientParams(set, section);
        ASSERT_EQ(params.size(), 7u);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const AmbientKey& key = kAmbientKeys[i];
            // The reference is looked up straight from the text, one key at a time, and passed
            // through the same parser; the set read in one go must agree with it value by value.
            const std::string expected = engine::IniLookup(text, section, key.name).value_or(key.def);
            const auto reference = AudioManager::SoundParam::Parse(key.name, expected);
            ASSERT_EQ(params[i].values.size(), reference.values.size()) << section << " " << key.name;
            for (std::size_t v = 0; v < reference.values.size(); ++v) {
                EXPECT_EQ(params[i].values[v].value, reference.values[v].value) << section << " " << key.name;
                EXPECT_EQ(params[i].values[v].low, reference.values[v].low) << section << " " << key.name;
            }
        }
    }
    // The first value of a repeated key wins, so 0.9 is ignored. The later [rain] adds its keys to
    // [Rain], because section names are stored in lower case.
    EXPECT_EQ(set.at("rain").at("volume"), "0.5");
    EXPECT_EQ(set.at("rain").at("pan"), "0.25");
    // The key before the first section belongs to none and is dropped.
    EXPECT_EQ(set.count(""), 0u);
}

// A value that is not a list of numbers and ranges within its key's bounds
// is logged with the file, the section, the key and the text, and the key
// takes its default; so are lines and keys that mean nothing to a set.
TEST_F(Ambient, WrongValuesAreLoggedAndTakeTheirDefaults) {
    Set("[birds]\n"            // 1
        "volume=loud\n"        // 2
        "pause=-3/-6\n"        // 3
        "fade=1e308\n"         // 4
        "pan=0.5\n"            // 5
        "volme=0.5\n"          // 6
        "[wind]\n"             // 7
        "delay=\n"             // 8
        "loop=1\n"             // 9
        "\x01\xFEgarbage\n"   // 10
        "a line far longer than anything a log line should quote\n"
        "three\nfour\nfive\n",  // 11 to 14: only their count is logged
        {"birds", "wind"});
    manager_->AmbientLoad("set");
    // Gives -99, which no case expects, when the key is absent or holds several values, so either
    // shows as a mismatch.
    const auto value = [&](const std::string& sound, const std::string& key) {
        for (const AudioManager::SoundParam& param : manager_->GetAmbientSounds().at(sound).params) {
            if (param.name == key && param.values.size() == 1) return param.values[0].value;
        }
        return -99.0f;
    };
    EXPECT_EQ(value("birds", "volume"), 1.0f);
    EXPECT_EQ(value("birds", "pause"), 0.0f);
    EXPECT_EQ(value("birds", "fade"), 0.0f);
    // A wrong value costs only its own key: the valid pan of the same section is kept.
    EXPECT_EQ(value("birds", "pan"), 0.5f);
    EXPECT_EQ(value("wind", "delay"), 0.0f);
    EXPECT_EQ(value("wind", "loop"), 1.0f);

    const std::string set = "WARNING: ambient set " + (dir_ / "env/set.ini");
    const std::string log = Log();
    // Quoted text is cut after 40 characters and marked with dots, and unprintable bytes are
    // written as \x codes, so a damaged file cannot spoil the log.
    for (const std::string& line :
         {set + ", line 10: '\\x01\\xFEgarbage' is no section, key=value or comment; it is ignored.",
          set + ", line 11: 'a line far longer than anything a log li...' is no section, key=value or comment; it "
                "is ignored.",
          set + ": 2 more lines like these are ignored.",
          set + ", [birds] volme: no such key; it is ignored.",
          set + ", [birds] volume = 'loud': 'loud' is not a number; the default 1 is used.",
          set + ", [birds] pause = '-3/-6': -3 is not at least 0; the default 0 is used.",
          set + ", [birds] fade = '1e308': 1e308 is out of range; the default 0 is used.",
          set + ", [wind] delay = '': no value; the default 0 is used."}) {
        // The newline is part of the search, so a warning with more text after it would not match.
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << "\n" << log;
    }
}

TEST_F(Ambient, PlaytimeStopsASoundForGood) {
    Set("[wind]\nloop=1\nplaytime=1\n", {"wind"});
    manager_->AmbientLoad("set");
    manager_->AmbientPlay();
    // 0.9 s lies within the playtime of 1 s, and the next 0.2 s pass it. The entry then stays in
    // the set marked finished, which is why five more seconds bring no new start even for a loop.
    Run(0.9f);
    EXPECT_TRUE(Playing(ChannelOf("wind")));
    Run(0.2f);
    EXPECT_EQ(ChannelOf("wind"), 0u);
    Run(5.0f);
    EXPECT_EQ(Channels(), 0u);
    EXPECT_TRUE(manager_->GetAmbientSounds().at("wind").finished);
}

TEST_F(Ambient, SoundFilesAndFailures) {
    // Only a file of exactly "<section>.wav" is taken; otherwise ".ogg".
    testing_support::WriteFile(dir_ / "env/set.ini", "[rain]\n");
    Sound(dir_ / "ambient/Rain.wav", 0.1);
    // 4410 samples at 44100 per second give the 0.1 s read back from the channel.
    const auto ogg = test_sounds::Ogg(44100, 1, 4410, test_sounds::Sine);
    testing_support::WriteFile(dir_ / "ambient/rain.ogg", std::string(ogg.begin(), ogg.end()));
    manager_->AmbientLoad("set");
    manager_->AmbientPlay();
    EXPECT_FLOAT_EQ(hge_->Channel_GetLength(ChannelOf("rain")), 0.1f);

    testing_support::WriteFile(dir_ / "env/ghost.ini", "[ghost]\n");
    // No sound exists for this section, so the message names the .ogg file, the one tried when
    // there is no .wav. A missing sound raises an error, while a missing set below is only logged.
    ExpectFailure([&] { manager_->AmbientLoad("ghost"); }, "can't load file: " + (dir_ / "ambient/ghost.ogg"),
                  "managers");
    manager_->AmbientLoad("nowhere");
    EXPECT_NE(Log().find("can't find ini file: " + (dir_ / "env/nowhere.ini") + "\"."), std::string::npos) << Log();
}

// The sample game's sounds, from its own folder, as the game starts them.
TEST_F(AudioFixture, TheSampleGamePlaysItsMusicAmbientSetAndVoiceLines) {
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof(buffer)), nullptr);
    const std::string oldDir = buffer;
    // The resource and audio paths are relative, so the folder changes before either manager is
    // made.
    ASSERT_EQ(::chdir(LARKSPUR_SOURCE_DIR), 0);
    static_cast<engine::Engine*>(hge_)->Files().SetProgramFolder(LARKSPUR_SOURCE_DIR "/");
    resources_.Reset(std::make_unique<ResourseManager>("assets/data/res/static.res", ""));
    manager_ = std::make_unique<AudioManager>("assets/audio/ambient/", "assets/audio/environmental/",
                                              "assets/audio/sound/effects.ini");
    // The click effect carries a music volume of 30, and playing it brings the stream volume down
    // to that value.
    EXPECT_EQ(manager_->GetEffects().at("click").musicVolume, 30);
    EXPECT_FLOAT_EQ(manager_->PlayEffectGetLength("click"), 0.08f);
    EXPECT_EQ(StreamVolume(), 30);
    EXPECT_FLOAT_EQ(manager_->PlayReplic("replic_welcome"), 1.6f);
    EXPECT_FLOAT_EQ(manager_->PlayReplic("replic_goodbye"), 0.8f);
    manager_->MusicPlay("menu_theme", -1, 5.0f);
    EXPECT_FLOAT_EQ(hge_->Channel_GetLength(manager_->GetMusicChannel()), 4.0f);
    manager_->AmbientLoad("menu");
    EXPECT_EQ(manager_->GetAmbientSounds().size(), 2u);
    manager_->AmbientPlay();
    // The longer voice line lasts 1.6 s, so after 3 s both are over, and the stream volume stands
    // at 75 instead of 30.
    Run(3.0f);
    EXPECT_TRUE(Playing(manager_->GetAmbientSounds().at("wind").channel));
    // A channel other than 0 shows that the birds have started; unlike the wind, they need not be
    // sounding at this moment.
    EXPECT_NE(manager_->GetAmbientSounds().at("birds").channel, 0u);
    EXPECT_EQ(StreamVolume(), 75);
    ASSERT_EQ(::chdir(oldDir.c_str()), 0);
}

}  // namespace
