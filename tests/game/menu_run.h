// Runs of the sample game through the built program, with scripted input on
// the virtual clock, and the snapshots they take (F12).
#pragma once

#include "engine/gfx/image_codec.h"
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

// Runs the sample game for `seconds` of game time at 100 frames a second
// with the input script given; `display` runs it on OpenGL. The lines of
// the log that start with the prefix are kept, in order.
inline MenuRun RunMenus(const GameFolder& game, const std::string& input, double seconds, bool display = false,
                        const char* prefix = "menu ") {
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

struct Shot {
    engine::Image image;
    DWORD At(int x, int y) const { return image.pixels[static_cast<std::size_t>(y) * image.width + x]; }
};

inline Shot ReadShot(const std::string& path) {
    Shot shot;
    const std::string bytes = ReadFile(path);
    std::string error;
    EXPECT_TRUE(engine::DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &shot.image,
                                    &error))
        << path << ": " << error;
    return shot;
}

inline int Red(DWORD c) { return (c >> 16) & 0xFF; }
inline int Green(DWORD c) { return (c >> 8) & 0xFF; }
inline int Blue(DWORD c) { return c & 0xFF; }

// The colour is the expected one within a few steps per channel.
inline ::testing::AssertionResult Near(DWORD got, int r, int g, int b, int slack = 3) {
    if (std::abs(Red(got) - r) <= slack && std::abs(Green(got) - g) <= slack && std::abs(Blue(got) - b) <= slack) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << "got " << Red(got) << ", " << Green(got) << ", " << Blue(got) << ", expected " << r << ", " << g << ", " << b;
    return ::testing::AssertionFailure() << text.str();
}

// How far a black overlay has darkened a known colour.
inline float Darkening(DWORD got, int r, int g, int b) {
    return 1.0f - float(Red(got) + Green(got) + Blue(got)) / float(r + g + b);
}

}  // namespace menu_run
