/*
 * Checks how a resource name becomes bytes, whether from a folder on disk or from an attached zip
 * pack. The fixture builds a temporary program folder and two packs, then loads through one
 * ResourceFiles pointed at that folder. Script.lua exists both on disk and in the packs with
 * different text, so the string that comes back tells which source answered. The remaining tests
 * open a pack straight from memory, list folders by wildcard and build paths.
 */
#include "engine/system/resource_files.h"
#include "engine/system/zip_pack.h"
#include "test_support.h"

#include <gtest/gtest.h>

using engine::ResourceFiles;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

std::string AsText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A program folder with files on disk and a pack made by the zip tool.
class ResourceFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "Assets/Data/Script.lua", "disk script");
        WriteFile(dir / "Assets/Data/only_disk.txt", "disk only");
        WriteFile(dir / "packsrc/Assets/Data/Script.lua", "packed script");
        // This folder differs from the Assets one only in case, so a pack lookup has to match
        // without regard to case across both.
        WriteFile(dir / "packsrc/assets/empty.txt", "");
        WriteFile(dir / "packsrc/assets/packed_only.txt", "hidden");
        MakePack("secret.dat", "quobtine");
        MakePack("plain.dat", "");
        files.SetProgramFolder(dir.Path());
    }

    // Zip runs inside packsrc so that entry names start at Assets/ or assets/, the same form the
    // tests ask for. An empty password leaves out -P, which gives an unencrypted pack.
    void MakePack(const std::string& name, const std::string& password) {
        std::vector<std::string> args = {"-q", "-r", "-X"};
        if (!password.empty()) args.insert(args.end(), {"-P", password});
        args.insert(args.end(), {dir / name, "Assets", "assets"});
        auto result = testing_support::RunProcess("/usr/bin/zip", args, {}, 30, dir / "packsrc");
        ASSERT_EQ(result.exit_code, 0) << result.output;
    }

    std::string Load(const std::string& name) {
        std::vector<unsigned char> bytes;
        return files.Load(name, &bytes) ? AsText(bytes) : "<none>";
    }

    TempDir dir;
    ResourceFiles files;
};

TEST_F(ResourceFilesTest, DiskNamesMatchInAnyCaseAndWithBackslashes) {
    EXPECT_EQ(Load("assets/data/script.lua"), "disk script");
    EXPECT_EQ(Load("ASSETS\\DATA\\SCRIPT.LUA"), "disk script");
    EXPECT_EQ(Load("assets/data/missing.lua"), "<none>");
    EXPECT_EQ(Load("assets/data"), "<none>");   // a folder is not a file
}

TEST_F(ResourceFilesTest, AttachedPackComesBeforeTheDisk) {
    std::string error;
    ASSERT_TRUE(files.AttachPack("secret.dat", "quobtine", &error)) << error;
    EXPECT_EQ(Load("assets\\data\\SCRIPT.lua"), "packed script");
    EXPECT_EQ(Load("assets/empty.txt"), "");
    EXPECT_EQ(Load("Assets/Packed_Only.txt"), "hidden");
    // The pack has no such entry, so the lookup goes on to the disk.
    EXPECT_EQ(Load("assets/data/only_disk.txt"), "disk only");
}

TEST_F(ResourceFilesTest, WrongPasswordReadsNothingFromThePack) {
    std::string error;
    // Attaching succeeds even with the wrong password; the mismatch shows only when an entry is
    // read. packed_only.txt has no disk copy and so is not found, while script.lua falls back to
    // the disk text.
    ASSERT_TRUE(files.AttachPack("secret.dat", "wrong", &error));
    EXPECT_EQ(Load("assets/packed_only.txt"), "<none>");
    EXPECT_EQ(Load("assets/data/script.lua"), "disk script");
}

TEST_F(ResourceFilesTest, PlainPackNeedsNoPassword) {
    std::string error;
    ASSERT_TRUE(files.AttachPack("plain.dat", "", &error)) << error;
    EXPECT_EQ(Load("assets/data/script.lua"), "packed script");
}

TEST_F(ResourceFilesTest, BrokenOrMissingPackIsRefusedWithAReason) {
    // The bytes begin with a zip entry signature but hold no archive directory, so the signature
    // alone must not be enough.
    WriteFile(dir / "broken.dat", "PK\x03\x04 this is not a zip archive");
    std::string error;
    EXPECT_FALSE(files.AttachPack("broken.dat", "", &error));
    EXPECT_NE(error.find("broken.dat"), std::string::npos);
    EXPECT_FALSE(files.AttachPack("absent.dat", "", &error));
    EXPECT_EQ(Load("assets/data/script.lua"), "disk script");
}

// A pack read from memory, as from disk; an entry that claims an encryption
// libzip cannot undo is refused with a reason (and nothing leaks).
TEST(ZipPack, OpensFromMemoryAndRefusesUnknownEncryption) {
    const std::string bytes =
        testing_support::ReadFile(std::string(LARKSPUR_SOURCE_DIR) + "/tests/fuzz/seeds/pack/unknown_encryption.zip");
    std::string error;
    auto pack = engine::ZipPack::OpenBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()), "damaged.dat",
                                           "quobtine", &error);
    ASSERT_NE(pack, nullptr) << error;
    std::vector<unsigned char> out;
    // Refusal is per entry: the pack opens, this entry fails with an error naming both the cause
    // and the label given to OpenBytes, and the next entry still reads.
    EXPECT_FALSE(pack->Read("A.TXT", &out, &error));
    EXPECT_NE(error.find("encryption method not supported"), std::string::npos) << error;
    EXPECT_NE(error.find("damaged.dat"), std::string::npos) << error;
    ASSERT_TRUE(pack->Read("DATA/B.TXT", &out, &error)) << error;
    EXPECT_EQ(AsText(out), "back");

    EXPECT_EQ(engine::ZipPack::OpenBytes({'P', 'K', 3, 4}, "short.dat", "", &error), nullptr);
    EXPECT_NE(error.find("short.dat"), std::string::npos) << error;
}

TEST_F(ResourceFilesTest, EnumeratesBareNamesOnDiskOnly) {
    WriteFile(dir / "saves/one.tbl", "1");
    WriteFile(dir / "saves/Two.TBL", "2");
    WriteFile(dir / "saves/three.txt", "3");
    testing_support::MakeDirs(dir / "saves/sub.tbl");
    // The flag picks files (false) or folders (true), so sub.tbl is missing here although it fits
    // the pattern. Case is ignored in matching but not in the expected order: 'T' (0x54) comes
    // before 'o' (0x6F).
    EXPECT_EQ(files.Enumerate("saves/*.tbl", false), (std::vector<std::string>{"Two.TBL", "one.tbl"}));
    EXPECT_EQ(files.Enumerate(dir / "saves/*", true), std::vector<std::string>{"sub.tbl"});
    EXPECT_EQ(files.Enumerate("saves/?ne.*", false), std::vector<std::string>{"one.tbl"});
    EXPECT_TRUE(files.Enumerate("nowhere/*", false).empty());
}

TEST(ResourcePaths, MakePathAndWildcards) {
    ResourceFiles files;
    files.SetProgramFolder("/opt/game");
    EXPECT_EQ(files.MakePath(""), "/opt/game/");
    EXPECT_EQ(files.MakePath("assets\\a.png"), "/opt/game/assets/a.png");
    EXPECT_EQ(files.MakePath("/abs/b.png"), "/abs/b.png");
    EXPECT_TRUE(engine::WildcardMatch("*.TBL", "save.tbl"));
    EXPECT_TRUE(engine::WildcardMatch("a*b*c", "aXbYc"));
    // A ? must take exactly one character: here it would use up the c and leave the pattern's own
    // c unmatched.
    EXPECT_FALSE(engine::WildcardMatch("a?c", "ac"));
    EXPECT_TRUE(engine::WildcardMatch("*", ""));
}

}  // namespace
