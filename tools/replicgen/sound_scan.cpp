#include "sound_scan.h"

#include "engine/hge.h"
#include "sound_length.h"

#include <filesystem>
#include <system_error>
#include <vector>

bool SoundScan::FirstVisit(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    // A folder whose real path cannot be had is walked: its listing is empty
    // if it cannot be read either.
    if (error) return true;
    return visited_.insert(real.string()).second;
}

void SoundScan::CollectAllOggFileNames(const std::string& folder, SoundList& list) {
    if (!FirstVisit(folder)) return;

    // The engine keeps one listing at a time: every sub-folder is taken
    // before any is entered.
    std::vector<std::string> folders;
    for (const char* name = hge_->Resource_EnumFolders((folder + "/*").c_str()); name != nullptr;
         name = hge_->Resource_EnumFolders()) {
        folders.push_back(folder + "/" + name);
    }
    for (const std::string& sub : folders) CollectAllOggFileNames(sub, list);

    std::vector<std::string> files;
    for (const char* name = hge_->Resource_EnumFiles((folder + "/*.ogg").c_str()); name != nullptr;
         name = hge_->Resource_EnumFiles()) {
        files.push_back(name);
    }
    for (const std::string& name : files) list.push_back({name, GetLengthOfSound(hge_, folder + "/" + name, log_)});
}
