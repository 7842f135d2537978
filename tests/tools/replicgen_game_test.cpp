// The built game on the lengths that the build measured with replicgen: the
// main menu's star says a line the game plays and then one that no resource
// script lists, whose length comes from GetReplicLength.
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The log lines of a run of the sample game that start with `prefix`,
// without its splash screen, with the input script given.
std::vector<std::string> RunGame(const GameFolder& game, const std::string& input, double seconds,
                                 const std::string& prefix, std::string* log) {
    std::string config = ReadFile(game.InitialConfigPath());
    const std::size_t at = config.find("\nlua_file=");
    if (at != std::string::npos) config.replace(at + 1, config.find('\n', at + 1) - at - 1, "lua_file=");
    WriteFile(game.InitialConfigPath(), config);
    WriteFile(game.DataHome() + "/input.txt", input);
    const auto result = game.Run(seconds, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/input.txt"}}, 240);
    *log = ReadFile(game.PlayerDir() + "game.log");
    EXPECT_EQ(result.exit_code, 0) << result.output << *log;
    std::vector<std::string> lines;
    std::istringstream in(*log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

const char kStarClicks[] = "1.80 click 512 498\n2.40 click 512 498\n";

TEST(ReplicgenGame, VoiceLineTheGameCannotPlayTakesItsMeasuredLength) {
    GameFolder game;
    const std::string lengths = std::string(LARKSPUR_GAME_DIR) + "/replecs_length.lua";
    ASSERT_NE(ReadFile(lengths).find("[\"replic_star_snd\"] = 1.4,\r\n"), std::string::npos);
    ASSERT_EQ(::symlink(lengths.c_str(), (game.ProgramDir() + "/replecs_length.lua").c_str()), 0);
    std::string log;
    EXPECT_EQ(RunGame(game, kStarClicks, 3.0, "voice ", &log),
              (std::vector<std::string>{
                  "voice line replic_welcome 1.6 ",
                  "voice length replic_star_snd 1.4 from GetReplicLength ",
                  "voice line replic_star_snd 1.4 ",
              }))
        << log;
}

TEST(ReplicgenGame, WithoutTheFileOfLengthsTheLineIsTakenAsSilent) {
    GameFolder game;
    std::string log;
    EXPECT_EQ(RunGame(game, kStarClicks, 3.0, "voice ", &log),
              (std::vector<std::string>{
                  "voice line replic_welcome 1.6 ",
                  "voice length replic_star_snd not measured in replecs_length.lua; taken as 0 ",
                  "voice line replic_star_snd 0 ",
              }))
        << log;
}

}  // namespace
