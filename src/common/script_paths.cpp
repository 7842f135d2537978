/*
 * Turns a path or mask from a script into an absolute path and accepts it only under one of two
 * root folders. Slashes and letter case are settled first, then links and dots, and the resolved
 * path is compared with the roots. A mask sends its folder part through the same check.
 */
#include "common/script_paths.h"

#include "common/common.h"
#include "common/game_settings.h"
#include "crush.h"
#include "engine/hge_util.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The program folder as the engine makes paths from it, with a trailing '/'.
std::string ProgramFolder() {
    const char* folder = g_hge ? g_hge->Resource_MakePath("") : nullptr;
    return folder && *folder ? folder : "./";
}

// An empty path reports a folder that can't be resolved; IsWithin then rejects everything for that
// root.
fs::path CanonicalFolder(const std::string& folder) {
    std::error_code error;
    fs::path path = fs::canonical(folder, error);
    return error ? fs::path() : path;
}

// The player folder, when the application-data folder can be had.
fs::path PlayerFolder() {
    try {
        return CanonicalFolder(GetUserDataPath(g_gameTitle));
    } catch (const crush_exception&) {
        return fs::path();
    }
}

// Compares whole path parts, so /games/foobar is not within /games/foo, as a plain text prefix
// test would claim.
bool IsWithin(const fs::path& path, const fs::path& root) {
    if (root.empty()) return false;
    auto part = path.begin();
    for (const fs::path& rootPart : root) {
        if (part == path.end() || *part != rootPart) return false;
        ++part;
    }
    return true;
}

}  // namespace

std::string ConfineScriptPath(const std::string& name) {
    // Without this, an empty name would resolve to the program folder itself.
    if (name.empty()) return std::string();
    std::string path = engine::NormalizeSlashes(name);
    if (path[0] != '/') path = ProgramFolder() + path;
    // Find the folder in any letter case first, then the last part in it.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = engine::ResolveCaseInsensitive(path.substr(0, slash + 1));
    const std::string leaf = path.substr(slash + 1);
    path = leaf.empty() ? folder : engine::ResolveCaseInsensitive(folder + leaf);

    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    // A trailing slash leaves an empty last part; dropping it lets the link check look at the
    // named entry itself.
    if (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
    if (error || fs::is_symlink(fs::symlink_status(resolved, error))) return std::string();
    for (const fs::path& root : {CanonicalFolder(ProgramFolder()), PlayerFolder()}) {
        if (IsWithin(resolved, root)) return resolved.string();
    }
    return std::string();
}

std::string ConfineScriptMask(const std::string& mask) {
    const std::string normalized = engine::NormalizeSlashes(mask);
    const std::size_t slash = normalized.find_last_of('/');
    // A mask without a slash, such as *.lua, belongs to the program folder.
    const std::string folder = slash == std::string::npos ? "." : normalized.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? normalized : normalized.substr(slash + 1);
    const std::string confined = ConfineScriptPath(folder);
    return confined.empty() ? std::string() : confined + "/" + pattern;
}
