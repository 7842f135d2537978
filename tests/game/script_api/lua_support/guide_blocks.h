// The fenced blocks of a script authors' guide (docs/*.md), with what the
// first line of each says of it. A block's info string is its language and
// then, for a block that runs, how it runs:
//   ```lua file=PATH          a new file of the sample, PATH from the program folder
//   ```lua end-of=PATH        added at the end of a file of the sample (also ```res)
//   ```lua in=PATH:TABLE      entries added at the end of the table TABLE = { ... } of a file
//   ```lua location           keys of a location table, loaded as a location of the sample episode
//   ```lua episode            statements run as the sample episode loads, before its screens
//   ```text                   not run
#pragma once

#include "test_support.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace guide {

struct Block {
    std::string where;     // the guide and the line of the opening fence
    std::string language;  // the info string's first word
    std::string how;       // "file", "end-of", "in", "location", "episode", or "" for a block that does not run
    std::string target;    // the file of "file" and "end-of"; "PATH:TABLE" of "in"
    std::string text;      // the lines between the fences, without the fences' indentation
};

// The blocks of the guide at `path`, named `name` in `where`.
inline std::vector<Block> ReadBlocks(const std::string& path, const std::string& name) {
    std::vector<Block> blocks;
    std::istringstream in(testing_support::ReadFile(path));
    bool open = false;
    std::size_t indent = 0;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::size_t first = line.find_first_not_of(' ');
        const bool fence = first != std::string::npos && line.compare(first, 3, "```") == 0;
        if (fence && !open) {
            open = true;
            indent = first;
            Block block;
            block.where = name + ":" + std::to_string(number);
            std::istringstream info(line.substr(first + 3));
            info >> block.language;
            for (std::string word; info >> word;) {
                const std::size_t equals = word.find('=');
                block.how = word.substr(0, equals);
                if (equals != std::string::npos) block.target = word.substr(equals + 1);
            }
            blocks.push_back(block);
        } else if (fence) {
            open = false;
        } else if (open) {
            const std::size_t cut = std::min(indent, first == std::string::npos ? line.size() : first);
            blocks.back().text += line.substr(cut) + "\n";
        }
    }
    return blocks;
}

}  // namespace guide
