// Files as the game sees them: attached zip packs first, then the disk
// relative to the program folder. Names may use '\' or '/' and any letter case.
#pragma once

#include "engine/hge_util.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ZipPack;

class ResourceFiles {
public:
    ResourceFiles();
    ~ResourceFiles();
    ResourceFiles(const ResourceFiles&) = delete;
    ResourceFiles& operator=(const ResourceFiles&) = delete;

    // The folder that relative names start from, with a trailing '/'.
    void SetProgramFolder(const std::string& folder);
    const std::string& ProgramFolder() const { return program_folder_; }
    // The program folder plus the name ('\' turned to '/'); absolute names stay.
    std::string MakePath(const std::string& name) const;

    // Attaches a zip pack; entries may be encrypted with the traditional zip
    // password. Attaching a pack of the same path again is a no-op. On
    // failure `error` says why.
    bool AttachPack(const std::string& path, const std::string& password, std::string* error);
    void RemoveAllPacks();

    // The whole file, from the packs (in attach order) or the disk. A pack
    // entry of the name that cannot be read puts why in `pack_error` (when
    // given); the next pack and the disk are tried still.
    bool Load(const std::string& name, std::vector<unsigned char>* out, std::string* pack_error = nullptr) const;

    // Bare names of the files or folders that match the mask (folder part
    // plus a pattern of '*' and '?', matched in any letter case); disk only,
    // no "." or "..", sorted.
    std::vector<std::string> Enumerate(const std::string& mask, bool folders) const;

private:
    std::string program_folder_ = "./";
    std::vector<std::unique_ptr<ZipPack>> packs_;
};

// Helpers shared with the platform layer and tests.
bool WildcardMatch(const char* pattern, const char* text);   // '*' and '?', any letter case

}  // namespace engine
