// One measured sound of the tree: its bare file name and its length.
#pragma once

#include <string>
#include <vector>

struct SoundData {
    std::string name;    // the file name as the folder listing gives it, without its folder
    float length = 0;    // seconds; 0 when the file could not be measured
};

using SoundList = std::vector<SoundData>;
