// replicgen over folder trees made for each test: the file it writes, byte
// for byte, the order and keys of its entries, sounds it cannot measure and
// long ones, names that need escaping in Lua, folder links, output it cannot
// write and output reached through links.
#include "replicgen_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <lua.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using replicgen_test::ToolFolder;
using testing_support::Exists;
using testing_support::ListFolder;
using testing_support::WriteFile;

using Lines = std::vector<std::string>;

const char kHeader[] = "-- this file is auto generated do not modify it by hand\r\ng_replics_length = {\r\n";
const char kFooter[] =
    "} -- end of g_replics_length\r\n"
    "\r\n"
    "function GetReplicLength(effectName)\r\n"
    "\treturn g_replics_length[effectName]\r\n"
    "end\r\n";

TEST(Replicgen, WritesTheFileOfLengthsByteForByteIntoTheCurrentFolder) {
    ToolFolder tool;
    tool.Sound("voices/hello.ogg", 10000);   // 1.25 s at 8 kHz
    tool.Sound("rain.ogg", 20000);
    const auto run = tool.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(tool.Written(), std::string(kHeader) +
                                  "[\"hello_snd\"] = 1.25,\r\n"
                                  "[\"rain_snd\"] = 2.5,\r\n" +
                                  kFooter);
    EXPECT_FALSE(Exists(tool.Program() + "/replecs_length.lua"));
    EXPECT_EQ(run.output, "");
}

TEST(Replicgen, TreeWithoutOggFilesGivesNoEntries) {
    ToolFolder tool;
    WriteFile(tool.Program() + "/voice/line.wav", "RIFF");
    WriteFile(tool.Program() + "/notes.ogg.txt", "");
    const auto run = tool.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(tool.Written(), std::string(kHeader) + kFooter);
}

TEST(Replicgen, SubFoldersComeFirstDepthFirstAndEveryFileKeepsItsName) {
    ToolFolder tool;
    tool.Sound("b/inner/deep.ogg", 4000);
    tool.Sound("b/same.ogg", 8000);
    tool.Sound("a/same.ogg", 2000);   // the same name twice: two entries
    tool.Sound("LOUD.OGG", 8001);     // upper case as listed; 6 significant digits
    tool.Sound("zeta.ogg", 20000);
    WriteFile(tool.Program() + "/clip.wav", "RIFF");
    const auto run = tool.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(tool.Entries(), (Lines{
                                  "[\"same_snd\"] = 0.25,",
                                  "[\"deep_snd\"] = 0.5,",
                                  "[\"same_snd\"] = 1,",
                                  "[\"LOUD_snd\"] = 1.00013,",
                                  "[\"zeta_snd\"] = 2.5,",
                              }));
}

// A header of a 16-bit mono WAV at 22,050 Hz whose data chunk declares
// `declared` bytes.
std::string WavHeader(unsigned declared) {
    std::string h = "RIFF";
    auto word = [&h](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    word(declared + 36, 4);
    h += "WAVEfmt ";
    word(16, 4);
    word(1, 2);
    word(1, 2);
    word(22050, 4);
    word(44100, 4);
    word(2, 2);
    word(16, 2);
    h += "data";
    word(declared, 4);
    return h;
}

// What the engine says of a sound reaches the tool's output: why it does not
// load, or that it is cut short (it is measured by what it holds).
TEST(Replicgen, SoundThatDoesNotLoadIsWrittenWithZeroAndReported) {
    ToolFolder tool;
    WriteFile(tool.Program() + "/broken.ogg", "OggS but nothing more");
    WriteFile(tool.Program() + "/cut.ogg", WavHeader(0x7FFFFF00u) + std::string(882, '\0'));
    WriteFile(tool.Program() + "/empty.ogg", "");
    tool.Sound("good.ogg", 12000);
    const auto run = tool.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(tool.Entries(), (Lines{"[\"broken_snd\"] = 0,", "[\"cut_snd\"] = 0.02,", "[\"empty_snd\"] = 0,",
                                     "[\"good_snd\"] = 1.5,"}));
    const std::string& p = tool.Program();
    EXPECT_EQ(run.output,
              "warning: Effect_Load: can't load " + p + "/broken.ogg: not an Ogg Vorbis file (error -132)\n" +
                  "error: can't load file: " + p + "/broken.ogg\n" +
                  "warning: Effect_Load: " + p + "/cut.ogg is truncated: its data chunk declares 2147483392 bytes, "
                  "882 follow; it plays what it holds\n" +
                  "warning: Effect_Load: can't load " + p + "/empty.ogg: empty file\n" +
                  "error: can't load file: " + p + "/empty.ogg\n");
}

// Names that a bare Lua literal would break: the file still loads, and each
// key is the name's own text. (A '\\' in a name is a folder separator to the
// engine, so such a file is not found and measures 0.)
TEST(Replicgen, NamesAreEscapedSoTheFileLoadsInLua) {
    ToolFolder tool;
    const struct {
        std::string name;
        double length;
    } cases[] = {{"say \"hi\"", 1}, {"two\nlines", 2}, {"cr\rhere", 3}, {"back\\slash", 0}, {"end\\", 0}};
    for (const auto& c : cases) tool.Sound(c.name + ".ogg", 8000 * long(c.length ? c.length : 1));
    const auto run = tool.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string text = tool.Written();

    lua_State* L = luaL_newstate();
    ASSERT_EQ(luaL_loadbuffer(L, text.data(), text.size(), "replecs_length.lua") || lua_pcall(L, 0, 0, 0), 0)
        << lua_tostring(L, -1) << "\n" << text;
    int entries = 0;
    lua_getglobal(L, "g_replics_length");
    for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) ++entries;
    lua_pop(L, 1);
    EXPECT_EQ(entries, int(std::size(cases))) << text;
    for (const auto& c : cases) {
        lua_getglobal(L, "GetReplicLength");
        const std::string key = c.name + "_snd";
        lua_pushlstring(L, key.data(), key.size());
        ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
        EXPECT_EQ(lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0, c.length) << key;
        lua_pop(L, 1);
    }
    lua_close(L);
}

// A link that leads back up the tree ends the walk there; a link to a
// folder elsewhere is walked like a folder of its own.
TEST(Replicgen, LinkedFoldersAreWalkedOnceSoALoopEnds) {
    ToolFolder tool;
    tool.Sound("top.ogg", 8000);
    testing_support::MakeDirs(tool.Program() + "/loop");
    ASSERT_EQ(::symlink(tool.Program().c_str(), (tool.Program() + "/loop/again").c_str()), 0);
    ASSERT_EQ(::symlink("..", (tool.Program() + "/loop/parent").c_str()), 0);
    WriteFile(tool.Temp("elsewhere/far.ogg"), ToolFolder::SoundBytes(4000));
    ASSERT_EQ(::symlink(tool.Temp("elsewhere").c_str(), (tool.Program() + "/shared").c_str()), 0);
    const auto run = tool.Run();
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(tool.Entries(), (Lines{"[\"far_snd\"] = 0.5,", "[\"top_snd\"] = 1,"}));
}

// Every sound is let go once measured, so a large tree is measured whole.
TEST(Replicgen, HundredsOfSoundsAreAllMeasured) {
    ToolFolder tool;
    for (int i = 0; i < 300; ++i) {
        tool.Sound("f" + std::to_string(i % 7) + "/g" + std::to_string(i % 3) + "/s" + std::to_string(i) + ".ogg",
                   2000);
    }
    const auto run = tool.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const Lines entries = tool.Entries();
    ASSERT_EQ(entries.size(), 300u);
    for (const std::string& entry : entries) EXPECT_EQ(entry.substr(entry.size() - 7), "= 0.25,") << entry;
}

TEST(Replicgen, FolderThatCannotBeWrittenGetsNoFileALineAndAFailedExit) {
    ToolFolder tool;
    tool.Sound("a.ogg", 8000);
    // The working folder is gone by the time the tool writes (root may write
    // into any folder that exists).
    testing_support::MakeDirs(tool.Temp("gone"));
    const auto run = tool.RunShell("cd '" + tool.Temp("gone") + "' && rmdir \"$PWD\" && exec \"$TOOL\"");
    ASSERT_EQ(run.exit_code, 1) << run.output;
    EXPECT_EQ(run.output, "can't open output file: replecs_length.lua (No such file or directory)\n");
    EXPECT_FALSE(Exists(tool.Program() + "/replecs_length.lua"));
    EXPECT_FALSE(Exists(tool.Out() + "/replecs_length.lua"));
}

// A write that fails half-way (here: the file-size limit, 1 KB, is reached)
// leaves the earlier file as it was, and nothing beside it.
TEST(Replicgen, WriteThatFailsHalfWayKeepsTheEarlierFileAndFails) {
    ToolFolder tool;
    for (int i = 0; i < 80; ++i) tool.Sound("s" + std::to_string(i) + ".ogg", 2000);
    WriteFile(tool.Out() + "/replecs_length.lua", "-- the earlier file\n");
    const auto run = tool.RunShell("trap '' XFSZ; ulimit -f 2; exec \"$TOOL\"");
    ASSERT_EQ(run.exit_code, 1) << run.output;
    EXPECT_EQ(run.output, "can't write output file: replecs_length.lua (File too large)\n");
    EXPECT_EQ(tool.Written(), "-- the earlier file\n");
    EXPECT_EQ(ListFolder(tool.Out()), (Lines{"replecs_length.lua"}));

    // Without the limit it is replaced.
    ASSERT_EQ(tool.Run().exit_code, 0);
    EXPECT_EQ(tool.Entries().size(), 80u);
    EXPECT_EQ(ListFolder(tool.Out()), (Lines{"replecs_length.lua"}));
}

// Where no file can be made beside the output (here its name is taken by a
// folder, which stops root as well), the file is written over in place.
TEST(Replicgen, FileIsWrittenInPlaceWhereNothingCanBeMadeBesideIt) {
    ToolFolder tool;
    for (int i = 0; i < 80; ++i) tool.Sound("s" + std::to_string(i) + ".ogg", 2000);
    WriteFile(tool.Out() + "/replecs_length.lua", "-- the earlier file\n");
    // The shell's process id is the tool's once it is exec'd.
    const std::string take_name = "mkdir \"replecs_length.lua.tmp$$\" && ";
    auto run = tool.RunShell(take_name + "exec \"$TOOL\"");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(tool.Entries().size(), 80u);
    EXPECT_EQ(tool.Written().substr(tool.Written().size() - 5), "end\r\n");

    // Written over in place, a write that fails half-way says the file is
    // incomplete.
    run = tool.RunShell("trap '' XFSZ; ulimit -f 2; " + take_name + "exec \"$TOOL\"");
    ASSERT_EQ(run.exit_code, 1) << run.output;
    EXPECT_EQ(run.output,
              "can't write output file: replecs_length.lua (File too large; written over in place, it is incomplete)\n");
}

// A folder that may not be written, holding a file that may: the file itself
// is written over.
TEST(Replicgen, WritableFileInAReadOnlyFolderIsUpdated) {
    ToolFolder tool;
    tool.Sound("a.ogg", 8000);
    const std::string file = tool.Out() + "/replecs_length.lua";
    WriteFile(file, "-- the earlier file\n");
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_EQ(::chmod(tool.Out().c_str(), 0555), 0);
    const auto run = tool.RunBoundByPermissions();
    ::chmod(tool.Out().c_str(), 0755);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(tool.Entries(), (Lines{"[\"a_snd\"] = 1,"}));
    EXPECT_EQ(ListFolder(tool.Out()), (Lines{"replecs_length.lua"}));
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// An output that may not be opened for writing is not written, nor replaced
// by a file of the same name: the line says why, and what was there stays.
TEST(Replicgen, OutputThatMayNotBeWrittenIsLeftAsItWasAndTheToolFails) {
    const struct {
        const char* what;
        std::function<void(const std::string& file)> make;
        const char* reason;
    } cases[] = {
        {"read-only file",
         [](const std::string& file) {
             WriteFile(file, "-- the earlier file\n");
             ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
         },
         "Permission denied"},
        {"link to a read-only file",
         [](const std::string& file) {
             WriteFile(file + ".kept", "-- the earlier file\n");
             ASSERT_EQ(::chmod((file + ".kept").c_str(), 0444), 0);
             ASSERT_EQ(::symlink("replecs_length.lua.kept", file.c_str()), 0);
         },
         "Permission denied"},
        {"folder", [](const std::string& file) { testing_support::MakeDirs(file); }, "Is a directory"},
        {"link to itself",
         [](const std::string& file) { ASSERT_EQ(::symlink("replecs_length.lua", file.c_str()), 0); },
         "Too many levels of symbolic links"},
        {"pipe nobody reads", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         "No such device or address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolFolder tool;
        tool.Sound("a.ogg", 8000);
        const std::string file = tool.Out() + "/replecs_length.lua";
        c.make(file);
        struct stat before;
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        const Lines listing = ListFolder(tool.Out());

        const auto run = tool.RunBoundByPermissions();
        ASSERT_EQ(run.exit_code, 1) << run.output;
        EXPECT_EQ(run.output, std::string("can't open output file: replecs_length.lua (") + c.reason + ")\n");
        struct stat after;
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(ListFolder(tool.Out()), listing);
        struct stat through;
        if (::stat(file.c_str(), &through) == 0 && S_ISREG(through.st_mode)) {
            EXPECT_EQ(testing_support::ReadFile(file), "-- the earlier file\n");
        }
    }
}

// The file is replaced whole, and keeps its permissions; a symbolic link
// (or a chain of them, relative to the folder of each) is written through,
// so the file it leads to gets the text and the links stay as they were.
TEST(Replicgen, FileIsReplacedThroughItsLinksAndKeepsItsPermissions) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;   // link path, its text ("@" is the temp folder)
        std::string file;                                         // the file written, below the temp folder
        mode_t mode;                                              // its mode before (0: not there)
    } cases[] = {
        {"plain file", {}, "out/replecs_length.lua", 0600},
        {"relative link", {{"out/replecs_length.lua", "../shared/lengths.lua"}}, "shared/lengths.lua", 0640},
        {"chain of links",
         {{"out/replecs_length.lua", "@/hop/one.lua"}, {"hop/one.lua", "../shared/lengths.lua"}},
         "shared/lengths.lua",
         0604},
        {"link to no file yet", {{"out/replecs_length.lua", "../shared/lengths.lua"}}, "shared/lengths.lua", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolFolder tool;
        tool.Sound("a.ogg", 8000);
        const std::string root = tool.Temp("");
        testing_support::MakeDirs(root + "shared");
        testing_support::MakeDirs(root + "hop");
        const std::string file = root + c.file;
        if (c.mode != 0) {
            WriteFile(file, "-- the earlier file\n");
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        }
        for (const auto& link : c.links) {
            std::string text = link.second;
            if (text[0] == '@') text = root + text.substr(2);
            ASSERT_EQ(::symlink(text.c_str(), (root + link.first).c_str()), 0);
        }

        const auto run = tool.Run();
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(testing_support::ReadFile(file), std::string(kHeader) + "[\"a_snd\"] = 1,\r\n" + kFooter);
        struct stat st;
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        if (c.mode != 0) {
            EXPECT_EQ(st.st_mode & 07777, c.mode);
        }
        for (const auto& link : c.links) {
            ASSERT_EQ(::lstat((root + link.first).c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << link.first;
        }
        // Nothing is left beside any of them.
        EXPECT_EQ(ListFolder(tool.Out()), (Lines{"replecs_length.lua"}));
        EXPECT_EQ(ListFolder(root + "shared"), c.links.empty() ? Lines{} : Lines{"lengths.lua"});
        EXPECT_EQ(ListFolder(root + "hop"), c.links.size() > 1 ? Lines{"one.lua"} : Lines{});
    }
}

// A link to a pipe (or a device) writes into it; no file takes its place.
TEST(Replicgen, PipeThatIsReadIsWrittenToAndStaysAPipe) {
    ToolFolder tool;
    tool.Sound("a.ogg", 8000);
    const std::string pipe = tool.Temp("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(::symlink(pipe.c_str(), (tool.Out() + "/replecs_length.lua").c_str()), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto run = tool.Run();
    std::string got(4096, '\0');
    const ssize_t n = ::read(reader, &got[0], got.size());
    ::close(reader);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(got.substr(0, n > 0 ? std::size_t(n) : 0), std::string(kHeader) + "[\"a_snd\"] = 1,\r\n" + kFooter);
    struct stat st;
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The engine keeps no sound longer than a count of samples as an effect
// (half an hour of 44.1 kHz stereo); a longer one, or a shorter one with
// more samples a second, is measured all the same.
TEST(Replicgen, LongSoundsAreMeasuredWhateverTheirRateAndChannels) {
    ToolFolder tool;
    tool.LongSound("a_stereo_44k_31min.ogg", 44100, 2, 31 * 60);
    tool.LongSound("b_stereo_48k_29min.ogg", 48000, 2, 29 * 60);
    tool.LongSound("c_mono_22k_40min.ogg", 22050, 1, 40 * 60);
    tool.LongSound("d_mono_8k_6h.ogg", 8000, 1, 6 * 3600);
    const auto run = tool.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(tool.Entries(), (Lines{
                                  "[\"a_stereo_44k_31min_snd\"] = 1860,",
                                  "[\"b_stereo_48k_29min_snd\"] = 1740,",
                                  "[\"c_mono_22k_40min_snd\"] = 2400,",
                                  "[\"d_mono_8k_6h_snd\"] = 21600,",
                              }));
}

}  // namespace
