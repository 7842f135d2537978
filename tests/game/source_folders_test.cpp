// The folders of src/ and the files at its top stand in floors, each
// including only what stands below it: no chain of includes leads from one
// of them back to itself, so drawn by folder, src/ shows no include that
// runs back up.
#include "temp_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::MakeDirs;
using testing_support::TempDir;
using testing_support::WriteFile;

// The part of src/ that a file (named from src/) belongs to: its top folder
// ("screens/"), or for a file at the top its name without extension
// ("player", for player.h and player.cpp).
std::string PartOf(const std::string& file) {
    const std::size_t slash = file.find('/');
    if (slash != std::string::npos) return file.substr(0, slash + 1);
    return fs::path(file).stem().string();
}

// For each part, the other parts it includes, each with one include that
// shows it.
using Includes = std::map<std::string, std::map<std::string, std::string>>;

// The includes between the parts of the tree at `src`. Includes of files
// outside it (the engine and its helpers) are left out.
Includes ReadIncludes(const fs::path& src) {
    const std::string directive = "#include \"";
    Includes includes;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const std::string file = fs::relative(path, src).generic_string();
        const std::string from = PartOf(file);
        includes[from];
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(directive, 0) != 0) continue;
            const std::size_t end = line.find('"', directive.size());
            const std::string name = line.substr(directive.size(), end - directive.size());
            fs::path target = src / name;
            if (!fs::is_regular_file(target)) target = path.parent_path() / name;
            if (!fs::is_regular_file(target)) continue;
            const std::string to = PartOf(fs::relative(target, src).lexically_normal().generic_string());
            if (to != from) includes[from].emplace(to, file + " includes " + name);
        }
    }
    return includes;
}

// A chain of includes that leads from a part back to itself, a line a step,
// or nothing.
std::string FindLoop(const Includes& includes) {
    enum { kUnseen, kOnPath, kDone };
    std::map<std::string, int> state;
    std::vector<std::string> path;
    std::string loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& part) {
        state[part] = kOnPath;
        path.push_back(part);
        const auto found = includes.find(part);
        if (found != includes.end()) {
            for (const auto& [next, how] : found->second) {
                if (state[next] == kOnPath) {
                    for (auto step = std::find(path.begin(), path.end(), next); step != path.end(); ++step) {
                        const std::string& to = step + 1 == path.end() ? next : *(step + 1);
                        loop += *step + " -> " + to + " (" + includes.at(*step).at(to) + ")\n";
                    }
                    return true;
                }
                if (state[next] == kUnseen && visit(next)) return true;
            }
        }
        path.pop_back();
        state[part] = kDone;
        return false;
    };
    for (const auto& [part, parts] : includes) {
        if (state[part] == kUnseen && visit(part)) break;
    }
    return loop;
}

TEST(SourceFolders, IncludeEachOtherInNoLoop) {
    EXPECT_EQ(FindLoop(ReadIncludes(fs::path(LARKSPUR_SOURCE_DIR) / "src")), "");
}

// A loop through a folder, another folder and a file at the top is found
// and told with the includes that make it; includes inside one folder and
// of files outside the tree make none.
TEST(SourceFolders, ALoopIsToldWithItsIncludes) {
    TempDir dir;
    MakeDirs(dir / "src/a/deep");
    MakeDirs(dir / "src/b");
    WriteFile(dir / "src/a/x.h", "#include \"b/y.h\"\n#include \"engine/hge.h\"\n");
    WriteFile(dir / "src/a/deep/z.cpp", "#include \"a/x.h\"\n");
    WriteFile(dir / "src/b/y.cpp", "#include \"top.h\"\n");
    WriteFile(dir / "src/b/y.h", "");
    WriteFile(dir / "src/top.h", "#include \"a/deep/z.h\"\n");
    WriteFile(dir / "src/a/deep/z.h", "");
    EXPECT_EQ(FindLoop(ReadIncludes(dir / "src")), "a/ -> b/ (a/x.h includes b/y.h)\n"
                                                   "b/ -> top (b/y.cpp includes top.h)\n"
                                                   "top -> a/ (top.h includes a/deep/z.h)\n");

    WriteFile(dir / "src/top.h", "#include \"engine/hge.h\"\n");
    EXPECT_EQ(FindLoop(ReadIncludes(dir / "src")), "");
}

}  // namespace
