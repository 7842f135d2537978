// The game's own start-up files (system font and cursor, sound effects
// settings) for program folders that tests build without the sample game.
#pragma once

#include "test_support.h"

#include <unistd.h>

#include <string>

inline void LinkSystemAssets(const std::string& programDir) {
    testing_support::MakeDirs(programDir + "/assets/system");
    for (const char* folder : {"font", "cursor"}) {
        const std::string from = std::string(LARKSPUR_SOURCE_DIR) + "/assets/system/" + folder;
        (void)!::symlink(from.c_str(), (programDir + "/assets/system/" + folder).c_str());
    }
    testing_support::MakeDirs(programDir + "/assets/audio");
    const std::string sound = std::string(LARKSPUR_SOURCE_DIR) + "/assets/audio/sound";
    (void)!::symlink(sound.c_str(), (programDir + "/assets/audio/sound").c_str());
}
