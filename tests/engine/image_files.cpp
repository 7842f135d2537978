/*
 * Writes ARGB pixels out as image files and reads 24-bit BMPs back into ARGB, so that tests can
 * make their own input and check snapshots. Write hands RGBA bytes to stb_image_write, whose body
 * is compiled here; defining its implementation macro in a second source file would clash at link
 * time. ReadBmp parses the header by hand, and the two functions share no state.
 */
#include "image_files.h"

#include "support/test_support.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace test_images {

bool Write(const std::string& path, Kind kind, int width, int height, const std::vector<DWORD>& pixels) {
    std::vector<unsigned char> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<unsigned char>(GETR(pixels[i]));
        rgba[i * 4 + 1] = static_cast<unsigned char>(GETG(pixels[i]));
        rgba[i * 4 + 2] = static_cast<unsigned char>(GETB(pixels[i]));
        rgba[i * 4 + 3] = static_cast<unsigned char>(GETA(pixels[i]));
    }
    switch (kind) {
    case Kind::kPng: return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
    case Kind::kBmp: return stbi_write_bmp(path.c_str(), width, height, 4, rgba.data()) != 0;
    case Kind::kTga: return stbi_write_tga(path.c_str(), width, height, 4, rgba.data()) != 0;
    }
    return false;
}

bool ReadBmp(const std::string& path, int* width, int* height, std::vector<DWORD>* pixels) {
    const std::string data = testing_support::ReadFile(path);
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    // BMP fields are little-endian. The casts to unsigned char keep bytes from 0x80 up from being
    // sign-extended over the others.
    auto u32 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(data[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(data[at + 1])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(data[at + 2])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(data[at + 3])) << 24;
    };
    const unsigned offset = u32(10);
    *width = static_cast<int>(u32(18));
    *height = static_cast<int>(u32(22));
    if (*width <= 0 || *height <= 0 || (u32(28) & 0xFFFF) != 24) return false;
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes, stored as 12.
    const std::size_t row = (static_cast<std::size_t>(*width) * 3 + 3) & ~std::size_t(3);
    if (data.size() < offset + row * *height) return false;
    pixels->assign(static_cast<std::size_t>(*width) * *height, 0);
    for (int y = 0; y < *height; ++y) {
        // Rows are stored bottom up, so y = 0 reads the last one.
        const unsigned char* src =
            reinterpret_cast<const unsigned char*>(data.data()) + offset + row * (*height - 1 - y);
        for (int x = 0; x < *width; ++x) {
            (*pixels)[static_cast<std::size_t>(y) * *width + x] =
                ARGB(0xFF, src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
        }
    }
    return true;
}

}  // namespace test_images
