/*
 * Counts users per path and mipmap flag, so the engine loads each such pair once and frees it when
 * the last release brings the count to zero. The entries live in one function-local map shared by
 * the three functions.
 */
#include "helpers/engine_ref.h"
#include "helpers/text/hgefont.h"

#include <map>
#include <tuple>

namespace {

struct TextureKey {
    std::string path;  // compared byte by byte
    bool mipmap;
    bool operator<(const TextureKey& other) const {
        return std::tie(mipmap, path) < std::tie(other.mipmap, other.path);
    }
};

struct FontTextureCache {
    HTEXTURE texture = 0;
    int refs = 0;
};

std::map<TextureKey, FontTextureCache>& Cache() {
    static std::map<TextureKey, FontTextureCache> cache;
    return cache;
}

}  // namespace

HTEXTURE AcquireFontTexture(const std::string& path, bool mipmap) {
    FontTextureCache& entry = Cache()[TextureKey{path, mipmap}];
    // The count rises before the load, so only the first user of an entry triggers it.
    if (++entry.refs == 1) {
        entry.texture = helpers::EngineRef()->Texture_Load(path.c_str(), 0, mipmap);
    }
    return entry.texture;
}

void ReleaseFontTexture(HTEXTURE tex) {
    if (!tex) return;
    auto& cache = Cache();
    // Callers give back only the handle, so the entry is searched by value.
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->second.texture != tex) continue;
        if (--it->second.refs <= 0) {
            helpers::EngineRef()->Texture_Free(tex);
            cache.erase(it);
        }
        return;
    }
}

int FontTextureUsers(const std::string& path, bool mipmap) {
    const auto& cache = Cache();
    const auto it = cache.find(TextureKey{path, mipmap});
    // Uses find, because indexing the map would create an entry.
    return it == cache.end() ? 0 : it->second.refs;
}
