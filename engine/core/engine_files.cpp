#include "engine/core/engine.h"

#include <cstdlib>
#include <cstring>

namespace engine {

void* Engine::Resource_Load(const char* filename, DWORD* size) {
    if (size) *size = 0;
    if (!filename) return nullptr;
    std::vector<unsigned char> bytes;
    if (!files_.Load(filename, &bytes) || bytes.size() > 0xFFFFFFFEu) return nullptr;
    auto* data = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    if (!data) return nullptr;
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    data[bytes.size()] = 0;
    if (size) *size = static_cast<DWORD>(bytes.size());
    return data;
}

void Engine::Resource_Free(void* res) { std::free(res); }

bool Engine::Resource_AttachPack(const char* filename, const char* password) {
    if (!filename) return false;
    std::string error;
    if (files_.AttachPack(filename, password ? password : "", &error)) return true;
    System_Log("%s", error.c_str());
    return false;
}

const char* Engine::Resource_MakePath(const char* filename) {
    path_result_ = files_.MakePath(filename ? filename : "");
    return path_result_.c_str();
}

const char* Engine::Resource_EnumFiles(const char* wildcard) {
    if (wildcard) {
        enum_files_ = files_.Enumerate(wildcard, false);
        enum_files_next_ = 0;
    }
    if (enum_files_next_ >= enum_files_.size()) return nullptr;
    return enum_files_[enum_files_next_++].c_str();
}

const char* Engine::Resource_EnumFolders(const char* wildcard) {
    if (wildcard) {
        enum_folders_ = files_.Enumerate(wildcard, true);
        enum_folders_next_ = 0;
    }
    if (enum_folders_next_ >= enum_folders_.size()) return nullptr;
    return enum_folders_[enum_folders_next_++].c_str();
}

}  // namespace engine
