// Runs of the sample game through the built program, with scripted input on
// the virtual clock, and the snapshots they take (F12).
#pragma once

#include "shots.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace menu_run {

using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

struct MenuRun {
    testing_support::ProcessResult result;
    std::vector<std::string> lines;   // the log lines of the scripts asked for, in order
    std::string log;
};

// The sample game without its splash screen (its installation settings name
// no splash script), so that the main menu comes in at once.
inline void WithoutSplash(const GameFolder& game) {
    std::string config = ReadFile(game.InitialConfigPath());
    const std::size_t at = config.find("\nlua_file=");
    ASSERT_NE(at, std::string::npos) << config;
    config.replace(at + 1, config.find('\n', at + 1) - at - 1, "lua_file=");
    WriteFile(game.InitialConfigPath(), config);
}

// Runs the sample game, without its splash screen, for `seconds` of game time at 100 frames a second
// with the input script given; `display` runs it on OpenGL. The lines of
// the log that start with the prefix are kept, in order.
inline MenuRun RunMenus(const GameFolder& game, const std::string& input, double seconds, bool display = false,
                        const char* prefix = "menu ") {
    WithoutSplash(game);
    WriteFile(game.DataHome() + "/input.txt", input);
    std::map<std::string, std::string> env = {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/input.txt"}};
    MenuRun run;
    if (display) {
        // The display's libraries leave memory behind that, once they are
        // unloaded at the exit, cannot be told from the game's; the headless
        // runs check the game's own.
        env["LSAN_OPTIONS"] = "detect_leaks=0";
        run.result = game.RunOnOwnDisplay(seconds, env, 240);
    } else {
        run.result = game.Run(seconds, env, 240);
    }
    run.log = ReadFile(game.PlayerDir() + "game.log");
    std::istringstream in(run.log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) run.lines.push_back(line);
    }
    return run;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// How far a black overlay has darkened a known colour.
inline float Darkening(DWORD got, int r, int g, int b) {
    return 1.0f - float(Red(got) + Green(got) + Blue(got)) / float(r + g + b);
}

}  // namespace menu_run
