// The engine the fuzz targets run on: files and images come from tables the
// target fills, textures are cached (an image name keeps its texture, a
// texture size its pixels), and nothing is recorded: no log, no quads, no
// random draws, no temporary files. Random draws give the middle of their
// range; sounds load when their file is in the table.
#pragma once

#include "tests/support/null_hge.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Answers engine calls from in-memory tables, through one instance shared by the whole process. A
// target fills `files` and `images`, lets its objects load, create and draw, destroys them, and
// then calls EndInput. Created textures and loaded images sit in separate maps but take handles
// from one counter, and Find searches both. Pixel buffers of created textures move to a pool keyed
// by size, from which Texture_Create takes them again, while loaded images and both tables last
// from one input to the next.
class LeanHge final : public testing_support::NullHge {
public:
    static LeanHge& Instance() {
        static LeanHge* engine = new LeanHge;   // outlives every static helper object
        return *engine;
    }
    // The engine factory for helpers::SetEngineFactory.
    static HGE* Create(int version) { return version == HGE_VERSION ? &Instance() : nullptr; }

    std::unordered_map<std::string, std::string> files;                // Resource_Load contents
    std::unordered_map<std::string, std::pair<int, int>> images;       // loadable image name -> size

    // Gives back what an input's objects left behind: textures they made
    // and did not free.
    void EndInput() {
        // Only the pixels are moved out; the handles stop resolving once the table is cleared.
        for (auto& entry : made_) pool_[{entry.second.width, entry.second.height}].push_back(std::move(entry.second.pixels));
        made_.clear();
        // The limit counts distinct sizes, not buffers: the 65th size empties the whole pool.
        if (pool_.size() > 64) pool_.clear();   // sizes read from inputs vary without end
    }

    void* Resource_Load(const char* filename, DWORD* size) override {
        const auto it = files.find(filename ? filename : "");
        if (it == files.end()) return nullptr;
        // The caller owns this copy and returns it through Resource_Free, whose delete[] matches
        // this new[]. The extra zero byte ends text for parsers and is not counted in `size`.
        char* bytes = new char[it->second.size() + 1];
        std::memcpy(bytes, it->second.data(), it->second.size());
        bytes[it->second.size()] = 0;
        if (size) *size = static_cast<DWORD>(it->second.size());
        return bytes;
    }
    void Resource_Free(void* res) override { delete[] static_cast<char*>(res); }
    const char* Resource_MakePath(const char* filename) override { return filename ? filename : ""; }
    // Names in `files` under the mask's folder that end as the mask does after its '*'.
    const char* Resource_EnumFiles(const char* wildcard) override {
        // A mask starts a new listing; null continues the current one.
        if (wildcard) {
            const std::string mask = wildcard;
            const std::size_t star = mask.find('*');
            const std::string folder = mask.substr(0, std::min(star, mask.rfind('/') + 1));
            const std::string tail = star == std::string::npos ? "" : mask.substr(star + 1);
            enumerated_.clear();
            for (const auto& file : files) {
                if (file.first.compare(0, folder.size(), folder) != 0) continue;
                const std::string name = file.first.substr(folder.size());
                // Names in subfolders are skipped. The length test must come before the compare,
                // since the unsigned subtraction would wrap for a name shorter than the tail.
                if (!name.empty() && name.find('/') == std::string::npos && name.size() >= tail.size() &&
                    name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
                    enumerated_.push_back(name);
                }
            }
        }
        if (enumerated_.empty()) return nullptr;
        // Kept in a member so that the returned pointer stays valid until a later call replaces
        // the name.
        enumerated_name_ = enumerated_.back();
        enumerated_.pop_back();
        return enumerated_name_.c_str();
    }

    int Ini_GetInt(const char*, const char*, int def_val) override { return def_val; }
    float Ini_GetFloat(const char*, const char*, float def_val) override { return def_val; }
    const char* Ini_GetString(const char*, const char*, const char* def_val) override { return def_val; }
    const char* System_GetState(hgeStringState) override { return ""; }
    int System_GetState(hgeIntState state) override {
        if (state == HGE_SCREENWIDTH) return 800;
        if (state == HGE_SCREENHEIGHT) return 600;
        return 0;
    }

    int Random_Int(int min, int) override { return min; }
    float Random_Float(float min, float max) override { return min + (max - min) * 0.5f; }

    HEFFECT Effect_Load(const char* filename, DWORD) override { return Handle(filename); }
    HMUSIC Music_Load(const char* filename, DWORD) override { return Handle(filename); }
    HSTREAM Stream_Load(const char* filename, DWORD) override { return Handle(filename); }
    // Playing gives a new non-zero channel whatever the effect handle is, even 0.
    HCHANNEL Effect_Play(HEFFECT) override { return ++next_handle_; }
    HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return ++next_handle_; }
    HCHANNEL Stream_Play(HSTREAM, bool, int) override { return ++next_handle_; }
    HTARGET Target_Create(int, int, bool) override { return ++next_handle_; }

    bool Gfx_BeginScene(HTARGET) override { return true; }

    HTEXTURE Texture_Create(int width, int height) override {
        // Checked before the casts below, where a negative size would become a huge unsigned one.
        if (width <= 0 || height <= 0) return 0;
        Texture t{width, height, {}};
        // Asking for a size adds its entry even when no buffer is spare, so it counts towards
        // EndInput's limit.
        std::vector<std::vector<DWORD>>& spare = pool_[{width, height}];
        if (spare.empty()) {
            t.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        } else {
            // A reused buffer keeps its earlier pixels; only a newly allocated one starts zeroed.
            t.pixels = std::move(spare.back());
            spare.pop_back();
        }
        const HTEXTURE tex = ++next_handle_;
        made_.emplace(tex, std::move(t));
        return tex;
    }
    HTEXTURE Texture_Load(const char* filename, DWORD, bool) override {
        const auto image = images.find(filename ? filename : "");
        if (image == images.end()) return 0;
        // Once an image is loaded, changing its size in `images` no longer affects its texture.
        const auto cached = loaded_by_name_.find(image->first);
        if (cached != loaded_by_name_.end()) return cached->second;
        const HTEXTURE tex = ++next_handle_;
        const int w = image->second.first, h = image->second.second;
        loaded_.emplace(tex, Texture{w, h, std::vector<DWORD>(static_cast<std::size_t>(w) * h, 0xFFFFFFFF)});
        loaded_by_name_.emplace(image->first, tex);
        return tex;
    }
    // Loaded images stay cached; made textures give their pixels back.
    void Texture_Free(HTEXTURE tex) override {
        // Handles of loaded images, and those already freed, are not in this table, so freeing
        // them does nothing.
        const auto it = made_.find(tex);
        if (it == made_.end()) return;
        pool_[{it->second.width, it->second.height}].push_back(std::move(it->second.pixels));
        made_.erase(it);
    }
    int Texture_GetWidth(HTEXTURE tex, bool) override {
        const Texture* t = Find(tex);
        return t ? t->width : 0;
    }
    int Texture_GetHeight(HTEXTURE tex, bool) override {
        const Texture* t = Find(tex);
        return t ? t->height : 0;
    }
    DWORD* Texture_Lock(HTEXTURE tex, bool, int left, int top, int, int) override {
        Texture* t = Find(tex);
        if (!t || left < 0 || top < 0 || left >= t->width || top >= t->height) return nullptr;
        // Rows are the texture's full width apart, whatever area was asked for: with width 8, left
        // 3 and top 2 give index 19.
        return &t->pixels[static_cast<std::size_t>(top) * t->width + left];
    }

private:
    struct Texture {
        int width, height;
        std::vector<DWORD> pixels;
    };

    LeanHge() = default;

    // Each successful load gets a new handle, even for the same file; 0 means the name is not in
    // the table.
    std::uint64_t Handle(const char* filename) { return files.count(filename ? filename : "") ? ++next_handle_ : 0; }
    // The pointer stays good while other textures come and go, because map entries do not move,
    // but not past the texture's own removal.
    Texture* Find(HTEXTURE tex) {
        auto it = made_.find(tex);
        if (it != made_.end()) return &it->second;
        auto loaded = loaded_.find(tex);
        return loaded == loaded_.end() ? nullptr : &loaded->second;
    }

    // Incremented before use, so the first handle is 1 and 0 stays free to mean failure.
    std::uint64_t next_handle_ = 0;
    std::map<HTEXTURE, Texture> made_, loaded_;
    std::unordered_map<std::string, HTEXTURE> loaded_by_name_;
    std::map<std::pair<int, int>, std::vector<std::vector<DWORD>>> pool_;
    std::vector<std::string> enumerated_;
    std::string enumerated_name_;
};
