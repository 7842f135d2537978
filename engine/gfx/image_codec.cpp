/*
 * Decodes image files held in memory through stb_image, whose implementation is compiled in here,
 * and writes pixels out as BMP files. DecodeImage reads the size from the header before it
 * decodes, and fills its output only once decoding has succeeded. The Put helpers lay out the BMP
 * header's numbers byte by byte.
 */
#include "engine/gfx/image_codec.h"

#include <climits>
#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Images wider or taller than this are refused rather than allocated.
constexpr int kMaxImageSide = 8192;

// Low byte first, as BMP wants, whatever the machine's own byte order: 0x1234 is stored as 34 12.
void Put16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, unsigned v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

}  // namespace

bool DecodeImage(const unsigned char* data, std::size_t size, Image* out, std::string* error) {
    // stb_image takes the length as an int, so a larger size would not survive the casts below.
    if (!data || size == 0 || size > INT_MAX) {
        if (error) *error = "empty file";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
        if (error) *error = std::string("not a PNG, JPEG, BMP or TGA image (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        if (error) *error = "image size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; a file without alpha comes out opaque.
    unsigned char* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!rgba) {
        if (error) *error = std::string("broken image (") + stbi_failure_reason() + ")";
        return false;
    }
    out->width = w;
    out->height = h;
    out->pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < out->pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        out->pixels[i] = ARGB(p[3], p[0], p[1], p[2]);
    }
    stbi_image_free(rgba);
    return true;
}

bool WriteBmp(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // BMP rows are padded to a multiple of 4 bytes: at width 5, 15 + 3 = 18 rounds down to 16, and
    // at width 4, 12 + 3 = 15 gives 12.
    const unsigned row = (static_cast<unsigned>(image.width) * 3 + 3) & ~3u;
    const unsigned data_size = row * static_cast<unsigned>(image.height);
    unsigned char header[54] = {'B', 'M'};
    Put32(header + 2, 54 + data_size);
    Put32(header + 10, 54);
    Put32(header + 14, 40);
    Put32(header + 18, static_cast<unsigned>(image.width));
    Put32(header + 22, static_cast<unsigned>(image.height));   // positive: rows bottom up
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    Put32(header + 34, data_size);
    Put32(header + 38, 2835);   // 72 dpi
    Put32(header + 42, 2835);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(header, sizeof header, 1, file) == 1;
    // Zeroed once, and the pixel loop writes only width * 3 bytes, so the padding at the end stays
    // zero.
    std::vector<unsigned char> line(row, 0);
    for (int y = image.height - 1; ok && y >= 0; --y) {
        const DWORD* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            // BMP stores blue first, then green and red; alpha is left out.
            line[x * 3 + 0] = static_cast<unsigned char>(GETB(src[x]));
            line[x * 3 + 1] = static_cast<unsigned char>(GETG(src[x]));
            line[x * 3 + 2] = static_cast<unsigned char>(GETR(src[x]));
        }
        ok = std::fwrite(line.data(), row, 1, file) == 1;
    }
    // fclose comes first so that the file is closed even after a failed write, and its own result
    // counts because it flushes buffered data.
    return std::fclose(file) == 0 && ok;
}

}  // namespace engine
