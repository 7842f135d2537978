// Where to click a picture of a resource script so that the game's hit test,
// which looks at the picture's alpha, takes the click: the sprites and
// animations of a script (and of the scripts it includes), read from its
// text, and an opaque point of each, read from its picture file through the
// real engine, headless.
#pragma once

#include "test_support.h"

#include "engine/hge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace guide {

struct Picture {
    std::string file;  // from the program folder
    float x = 0, y = 0, w = 0, h = 0;
    float hotX = 0, hotY = 0;
};

using Pictures = std::map<std::string, Picture>;

// The sprites and animations of the script `script` (a path from `root`)
// and of its includes; a texture named by its resource becomes its file.
inline void ReadPictures(const std::string& root, const std::string& script, Pictures* pictures,
                         std::map<std::string, std::string>* textures) {
    const std::string text =
        std::regex_replace(testing_support::ReadFile(root + "/" + script), std::regex(";[^\n]*"), "");
    static const std::regex statement(R"re(Include\s+"([^"]+)"|(\w+)\s+(\w+)\s*(?::\s*(\w+))?\s*\{([^}]*)\})re");
    static const std::regex file(R"re(\b(?:texture|filename)\s*=\s*"?([^"\s]+))re");
    static const std::regex number(R"([-\d.]+)");
    auto numbers = [](const std::string& body, const char* key) {
        std::vector<float> values;
        std::smatch m;
        if (!std::regex_search(body, m, std::regex(std::string("\\b") + key + R"(\s*=\s*([-\d.,\s]+))"))) return values;
        const std::string list = m[1];
        for (std::sregex_iterator it(list.begin(), list.end(), number), end; it != end; ++it) {
            values.push_back(std::stof(it->str()));
        }
        return values;
    };
    for (std::sregex_iterator it(text.begin(), text.end(), statement), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            ReadPictures(root, m[1], pictures, textures);
            continue;
        }
        const std::string kind = m[2], name = m[3], body = m[5];
        std::smatch f;
        const bool hasFile = std::regex_search(body, f, file);
        if (kind == "Texture") {
            if (hasFile) (*textures)[name] = f[1];
            continue;
        }
        if (kind != "Sprite" && kind != "Animation") continue;
        Picture picture = m[4].matched ? (*pictures)[m[4]] : Picture();
        if (hasFile) picture.file = textures->count(f[1]) != 0 ? (*textures)[f[1]] : f[1].str();
        const std::vector<float> rect = numbers(body, "rect");
        if (rect.size() >= 4) {
            picture.x = rect[0], picture.y = rect[1], picture.w = rect[2], picture.h = rect[3];
        }
        const std::vector<float> hot = numbers(body, "hotspot");
        if (hot.size() >= 2) picture.hotX = hot[0], picture.hotY = hot[1];
        (*pictures)[name] = picture;
    }
}

// Opaque points of pictures, from their files under `root`.
class OpaquePoints {
public:
    OpaquePoints(const std::string& root, const std::string& logFile) : root_(root), hge_(hgeCreate(HGE_VERSION)) {
        hge_->System_SetState(HGE_LOGFILE, logFile.c_str());
        hge_->System_SetState(HGE_USESOUND, false);
        started_ = hge_->System_Initiate();
        EXPECT_TRUE(started_) << hge_->System_GetErrorMessage();
    }
    ~OpaquePoints() {
        for (const auto& [file, texture] : textures_) hge_->Texture_Free(texture);
        if (started_) hge_->System_Shutdown();
        hge_->Release();
    }
    OpaquePoints(const OpaquePoints&) = delete;
    OpaquePoints& operator=(const OpaquePoints&) = delete;

    // A point of the picture, from its top-left corner, whose pixel and the
    // eight around it are opaque, the nearest such to the picture's middle;
    // false when it has none.
    bool Find(const Picture& picture, float* x, float* y) {
        if (!started_) return false;
        HTEXTURE& texture = textures_[picture.file];
        if (texture == 0) texture = hge_->Texture_Load((root_ + "/" + picture.file).c_str());
        if (texture == 0) return false;
        const int width = hge_->Texture_GetWidth(texture), height = hge_->Texture_GetHeight(texture);
        const DWORD* pixels = hge_->Texture_Lock(texture, true);
        if (pixels == nullptr) return false;
        auto opaque = [&](int px, int py) {
            return px >= 0 && py >= 0 && px < width && py < height && (pixels[py * width + px] >> 24) != 0;
        };
        const int left = static_cast<int>(picture.x), top = static_cast<int>(picture.y);
        const float middleX = picture.w / 2, middleY = picture.h / 2;
        float best = -1;
        for (int j = 1; j + 1 < static_cast<int>(picture.h); ++j) {
            for (int i = 1; i + 1 < static_cast<int>(picture.w); ++i) {
                bool inside = true;
                for (int dy = -1; dy <= 1 && inside; ++dy) {
                    for (int dx = -1; dx <= 1 && inside; ++dx) inside = opaque(left + i + dx, top + j + dy);
                }
                const float distance = std::hypot(i + 0.5f - middleX, j + 0.5f - middleY);
                if (inside && (best < 0 || distance < best)) {
                    best = distance;
                    *x = i + 0.5f;
                    *y = j + 0.5f;
                }
            }
        }
        hge_->Texture_Unlock(texture);
        return best >= 0;
    }

private:
    std::string root_;
    HGE* hge_;
    bool started_ = false;
    std::map<std::string, HTEXTURE> textures_;
};

}  // namespace guide
