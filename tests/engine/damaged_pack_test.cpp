// A pack whose entry is damaged inside it: each kind of load names the pack
// and the entry, then reads the loose copy on disk when there is one.
#include "engine_fixture.h"
#include "image_files.h"
#include "tests/support/sound_files.h"

#include <filesystem>
#include <random>

namespace {

class DamagedPackTest : public StartedEngineTest {
protected:
    void SetUp() override {
        StartedEngineTest::SetUp();
        eng_->Files().SetProgramFolder(tmp_.Path());
    }

    // A pack of the one file, made by the zip tool, with 200 bytes in its
    // middle (inside the entry's data) inverted.
    std::string DamagedPack(const std::string& pack, const std::string& entry) {
        const auto made = testing_support::RunProcess("/usr/bin/zip", {"-q", "-X", tmp_ / pack, entry}, {}, 30,
                                                      tmp_.Path());
        EXPECT_EQ(made.exit_code, 0) << made.output;
        std::string bytes = testing_support::ReadFile(tmp_ / pack);
        for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 200; ++i) bytes[i] = static_cast<char>(~bytes[i]);
        testing_support::WriteFile(tmp_ / pack, bytes);
        return tmp_ / pack;
    }
};

TEST_F(DamagedPackTest, EachLoadNamesThePackAndTheEntryAndFallsBackToTheDisk) {
    std::mt19937 noise(7);
    std::vector<DWORD> pixels(64 * 64);
    for (DWORD& p : pixels) p = 0xFF000000u | (noise() & 0xFFFFFFu);   // no compression can hide the damage
    ASSERT_TRUE(test_images::Write(tmp_ / "noise.png", test_images::Kind::kPng, 64, 64, pixels));
    const auto wav = test_sounds::Wav(22050, 1, 16, 22050, [&](long, int) { return (noise() % 2000) / 1000.0f - 1; });
    testing_support::WriteFile(tmp_ / "noise.wav", std::string(wav.begin(), wav.end()));
    const std::string texturePack = DamagedPack("pictures.dat", "noise.png");
    const std::string soundPack = DamagedPack("sounds.dat", "noise.wav");
    ASSERT_TRUE(hge_->Resource_AttachPack(texturePack.c_str()));
    ASSERT_TRUE(hge_->Resource_AttachPack(soundPack.c_str()));

    // The loose copies serve.
    EXPECT_NE(hge_->Texture_Load("noise.png", 0, false), 0u);
    EXPECT_NE(hge_->Effect_Load("noise.wav"), 0u);
    std::string log = Log();
    EXPECT_NE(log.find("can't read 'noise.png' from pack " + texturePack + ": damaged entry"), std::string::npos)
        << log;
    EXPECT_NE(log.find("can't read 'noise.wav' from pack " + soundPack + ": damaged entry"), std::string::npos)
        << log;

    // Without them nothing loads; the damage still comes first in the log.
    std::filesystem::remove(tmp_ / "noise.png");
    EXPECT_EQ(hge_->Texture_Load("noise.png", 0, false), 0u);
    log = Log();
    const std::size_t damage = log.rfind("can't read 'noise.png' from pack " + texturePack + ": damaged entry");
    ASSERT_NE(damage, std::string::npos) << log;
    EXPECT_NE(log.find("Texture_Load: can't find noise.png", damage), std::string::npos) << log;
}

}  // namespace
