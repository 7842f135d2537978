// Test helpers: temporary folders and files (temp_files.h), and running the
// built game as a separate process in a program folder of its own.
#pragma once

#include "temp_files.h"

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exit_code = -1;     // -1 when killed by a signal or the time limit
    bool timed_out = false;
    std::string output;     // standard output and error together
};

// Runs a program with extra environment variables, killing it after
// `timeout_seconds`.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, double timeout_seconds,
                         const std::string& working_folder = "");

// A program folder holding the built game (hard-linked, so its own path is
// this folder), the sample game's assets (linked, but for an installation
// config.ini whose title is unique to this folder, so that games of tests
// running side by side are not taken for copies of each other) unless told
// otherwise, and a player data folder for XDG_DATA_HOME.
class GameFolder {
public:
    explicit GameFolder(bool link_assets = true);
    const std::string& ProgramDir() const { return program_dir_; }
    std::string DataHome() const { return dir_ / "data"; }
    // The player folder of a title.
    std::string PlayerDir(const std::string& title) const { return DataHome() + "/Tarsel/" + title + "/"; }
    std::string PlayerDir() const { return PlayerDir(title_); }
    const std::string& Title() const { return title_; }
    std::string InitialConfigPath() const { return program_dir_ + "/assets/system/all_user_initial_data/config.ini"; }
    std::string Binary() const { return program_dir_ + "/larkspur"; }
    // Runs the game headless with a fixed step for the given game seconds.
    ProcessResult Run(double game_seconds = 0.2, std::map<std::string, std::string> env = {},
                      double timeout_seconds = 60) const;
    // The same with a real window on a virtual display of its own, so no
    // other test's window takes the focus from it (the game pauses without it).
    ProcessResult RunOnOwnDisplay(double game_seconds, std::map<std::string, std::string> env,
                                  double timeout_seconds = 60) const;
    // xvfb-run's options for such a display: its authority file in this
    // folder, so xvfb-run makes and removes no temporary folder of its own
    // (a removal that fails would end it with its own exit code).
    std::vector<std::string> OwnDisplayOptions() const;

private:
    void LinkSampleAssets();

    TempDir dir_;
    std::string program_dir_;
    std::string title_;
};

// Keeps every library loaded so far loaded to the end of the process, so the
// leak check can still name the system libraries (display and OpenGL
// drivers) whose own allocations remain after the window closes.
void PinLoadedLibraries();

}  // namespace testing_support
