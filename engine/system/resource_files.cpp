/*
 * Finds files by name for the game: Load asks the attached packs in turn and then the disk, while
 * Enumerate looks at the disk alone. Disk names pass through MakePath, which puts the program
 * folder in front of relative ones, and then through ResolveCaseInsensitive, which finds the
 * spelling the file system uses. program_folder_ ends in '/', so names are appended to it
 * directly.
 */
#include "engine/system/resource_files.h"

#include "engine/system/zip_pack.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace engine {

std::string NormalizeSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Works without recursion: on a mismatch it returns to the latest '*' and lets that take one more
// character. For "*.png" and "a.b.png" the first '.' matches, 'p' then fails against 'b', and the
// star grows until it covers "a.b".
bool WildcardMatch(const char* pattern, const char* text) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' ||
                   std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*text))) {
            ++pattern;
            ++text;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Goes part by part and keeps each part that exists as spelled; otherwise the first folder entry
// that matches in any letter case replaces it. With "data/a.png" on disk, "Data/A.PNG" becomes
// "data/" and then "data/a.png". When a part has no match, the path comes back as it was given.
std::string ResolveCaseInsensitive(const std::string& path) {
    if (path.empty() || Exists(path)) return path;
    std::string resolved = path[0] == '/' ? "/" : "";
    std::size_t pos = path[0] == '/' ? 1 : 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        std::string candidate = resolved + part;
        if (!Exists(candidate)) {
            DIR* dir = ::opendir(resolved.empty() ? "." : resolved.c_str());
            if (!dir) return path;
            bool found = false;
            while (dirent* entry = ::readdir(dir)) {
                if (strcasecmp(entry->d_name, part.c_str()) == 0) {
                    candidate = resolved + entry->d_name;
                    found = true;
                    break;
                }
            }
            ::closedir(dir);
            if (!found) return path;
        }
        resolved = candidate;
        // A slash at the end of the path is kept; Enumerate relies on it when it joins entry names
        // to the folder.
        if (slash < path.size()) resolved += '/';
    }
    return resolved;
}

// Defined here, where ZipPack is a complete type, because destroying the unique_ptr members needs
// that.
ResourceFiles::ResourceFiles() = default;
ResourceFiles::~ResourceFiles() = default;

void ResourceFiles::SetProgramFolder(const std::string& folder) {
    program_folder_ = NormalizeSlashes(folder);
    if (program_folder_.empty() || program_folder_.back() != '/') program_folder_ += '/';
}

std::string ResourceFiles::MakePath(const std::string& name) const {
    std::string n = NormalizeSlashes(name);
    if (!n.empty() && n[0] == '/') return n;
    return program_folder_ + n;
}

bool ResourceFiles::AttachPack(const std::string& path, const std::string& password, std::string* error) {
    const std::string full = ResolveCaseInsensitive(MakePath(path));
    for (const auto& pack : packs_) {
        // Paths are compared after resolving, so a name in other letter case can find the same
        // pack. The password of the repeated call is not used.
        if (pack->Path() == full) return true;
    }
    auto pack = ZipPack::Open(full, password, error);
    if (!pack) return false;
    packs_.push_back(std::move(pack));
    return true;
}

void ResourceFiles::RemoveAllPacks() { packs_.clear(); }

bool ResourceFiles::Load(const std::string& name, std::vector<unsigned char>* out, std::string* pack_error) const {
    if (name.empty()) return false;
    const std::string normalized = NormalizeSlashes(name);
    for (const auto& pack : packs_) {
        if (pack->Read(normalized, out, pack_error)) return true;
    }
    const std::string path = ResolveCaseInsensitive(MakePath(normalized));
    // On Linux fopen can open a folder for reading and only the read fails, so folders are turned
    // away first.
    if (IsDirectory(path)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    unsigned char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::vector<std::string> ResourceFiles::Enumerate(const std::string& mask, bool folders) const {
    std::vector<std::string> names;
    const std::string full = MakePath(mask);
    // MakePath returns an absolute name or one that starts with the program folder, so there is a
    // '/' to find.
    const std::size_t slash = full.find_last_of('/');
    const std::string folder = ResolveCaseInsensitive(full.substr(0, slash + 1));
    const std::string pattern = full.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        if (IsDirectory(folder + entry_name) != folders) continue;
        if (WildcardMatch(pattern.c_str(), entry_name.c_str())) names.push_back(entry_name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting by bytes makes the result repeatable, with "B" before
    // "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
