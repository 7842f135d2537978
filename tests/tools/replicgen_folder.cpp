#include "replicgen_folder.h"

#include "sound_files.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace replicgen_test {

using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::WriteFile;

ToolFolder::ToolFolder() {
    MakeDirs(tmp_ / "program");
    MakeDirs(tmp_ / "out");
    // The tool tells its folder from its own real path.
    program_ = std::filesystem::canonical(tmp_ / "program").string();
    out_ = std::filesystem::canonical(tmp_ / "out").string();
    const std::string tool = program_ + "/replicgen";
    if (::link(REPLICGEN_PATH, tool.c_str()) != 0) {
        WriteFile(tool, ReadFile(REPLICGEN_PATH));
        ::chmod(tool.c_str(), 0755);
    }
}

const std::string& ToolFolder::SoundBytes(long frames) {
    static std::map<long, std::string> made;
    auto found = made.find(frames);
    if (found == made.end()) {
        const std::vector<unsigned char> ogg = test_sounds::Ogg(8000, 1, frames, test_sounds::Sine);
        found = made.emplace(frames, std::string(ogg.begin(), ogg.end())).first;
    }
    return found->second;
}

void ToolFolder::Sound(const std::string& path, long frames) const {
    const std::string full = program_ + "/" + path;
    MakeDirs(full.substr(0, full.find_last_of('/')));
    WriteFile(full, SoundBytes(frames));
}

testing_support::ProcessResult ToolFolder::Run(const std::string& folder) const {
    return testing_support::RunProcess(program_ + "/replicgen", {}, {{"LARKSPUR_HEADLESS", "1"}}, 120,
                                       folder.empty() ? out_ : folder);
}

testing_support::ProcessResult ToolFolder::RunShell(const std::string& command) const {
    return testing_support::RunProcess("/bin/sh", {"-c", command},
                                       {{"LARKSPUR_HEADLESS", "1"}, {"TOOL", program_ + "/replicgen"}}, 120, out_);
}

testing_support::ProcessResult ToolFolder::RunBoundByPermissions() const {
    if (::geteuid() != 0) return Run();
    return RunShell("exec setpriv --bounding-set=-dac_override \"$TOOL\"");
}

std::string ToolFolder::Written() const { return ReadFile(out_ + "/replecs_length.lua"); }

std::vector<std::string> ToolFolder::Entries() const {
    const std::string text = Written();
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
    }
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') entries.push_back(line);
    }
    return entries;
}

}  // namespace replicgen_test
