// Image files: decoding PNG, JPEG, BMP and TGA to 0xAARRGGBB pixels, and
// writing 24-bit BMP snapshots.
#pragma once

#include "engine/hge.h"

#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;   // rows top to bottom, 0xAARRGGBB
};

// False with a reason in `error` for data that is no image of those kinds.
bool DecodeImage(const unsigned char* data, std::size_t size, Image* out, std::string* error);

// Writes the pixels (rows top to bottom) as an uncompressed 24-bit BMP.
bool WriteBmp(const std::string& path, const Image& image);

}  // namespace engine
