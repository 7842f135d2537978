// replicgen run as a program of its own: each test makes a program folder
// holding a link to the built tool and the test's sounds, and a working
// folder that the tool writes its file into.
#pragma once

#include "test_support.h"

#include <map>
#include <string>
#include <vector>

namespace replicgen_test {

class ToolFolder {
public:
    ToolFolder();

    const std::string& Program() const { return program_; }   // its real path
    const std::string& Out() const { return out_; }
    std::string Temp(const std::string& name) const { return tmp_ / name; }

    // An Ogg Vorbis file of `frames` frames at 8 kHz, at a path below the
    // program folder; its folders are made.
    void Sound(const std::string& path, long frames) const;
    // The same file's bytes, for copies.
    static const std::string& SoundBytes(long frames);
    // An Ogg Vorbis file of `seconds` of silence, made by repeating one
    // block of a short silent file (encoding an hour of sound would take
    // too long), at a path below the program folder.
    void LongSound(const std::string& path, int rate, int channels, long seconds) const;

    // Runs the tool headless in `folder` (the working folder by default).
    testing_support::ProcessResult Run(const std::string& folder = "") const;
    // Runs a shell command line with $TOOL set to the tool's path.
    testing_support::ProcessResult RunShell(const std::string& command) const;
    // Runs the tool in the working folder so that file permissions stop it
    // even when the tests run as root: root's power to pass over them is
    // taken from it.
    testing_support::ProcessResult RunBoundByPermissions() const;

    std::string Written() const;
    // The table's entry lines of the written file, without their line ends.
    std::vector<std::string> Entries() const;

private:
    testing_support::TempDir tmp_;
    std::string program_;
    std::string out_;
};

}  // namespace replicgen_test
