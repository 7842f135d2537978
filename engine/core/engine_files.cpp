/*
 * Reads files for the game from the packs and the disk and hands them out as plain C memory and
 * strings. Loaded blocks belong to the caller until Resource_Free, while returned names and paths
 * stay in the engine and are replaced by later calls.
 */
#include "engine/core/engine.h"

#include <cstdlib>
#include <cstring>

namespace engine {

bool Engine::LoadFile(const char* name, std::vector<unsigned char>* out) {
    if (!name) return false;
    std::string pack_error;
    const bool loaded = files_.Load(name, out, &pack_error);
    // A load can succeed and still leave an error text, so the two are looked at separately.
    if (!pack_error.empty()) System_Log("%s", pack_error.c_str());
    return loaded;
}

// A zero byte is added after the content so that text can be used as a C string: 5 bytes take a
// block of 6. The size limit keeps that sum within 32 bits. An empty file gives a valid block and
// size 0, while a failure gives null.
void* Engine::Resource_Load(const char* filename, DWORD* size) {
    if (size) *size = 0;
    std::vector<unsigned char> bytes;
    if (!LoadFile(filename, &bytes) || bytes.size() > 0xFFFFFFFEu) return nullptr;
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

// A null mask goes on with the last listing and gives null past its end. A new mask invalidates
// the names handed out before.
const char* Engine::Enumeration::Next(const ResourceFiles& files, const char* wildcard, bool folders) {
    if (wildcard) {
        names = files.Enumerate(wildcard, folders);
        next = 0;
    }
    return next < names.size() ? names[next++].c_str() : nullptr;
}

const char* Engine::Resource_EnumFiles(const char* wildcard) { return enum_files_.Next(files_, wildcard, false); }

const char* Engine::Resource_EnumFolders(const char* wildcard) { return enum_folders_.Next(files_, wildcard, true); }

}  // namespace engine
