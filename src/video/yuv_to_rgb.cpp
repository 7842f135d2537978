/*
 * Each Y, U and V byte is looked up in a table of its contributions to blue, green and red, and a
 * pixel is the sum of three entries, shifted down by 6 bits and limited to 0..255. Frames with
 * chroma halved both ways go through ConvertRows, two rows at a time, in an SSE2 or a plain
 * version; other layouts are converted pixel by pixel. Both public conversions make sure the
 * tables are built before the first lookup.
 */
#include "video/yuv_to_rgb.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Per index: blue, green, red, alpha, each scaled by 64.
struct Entry {
    // Sums must fit 16 bits. The largest is blue at Y and U of 235, 16315 + 13819 = 30134, so a
    // scale of 128 would overflow.
    std::int16_t c[4];
};

Entry g_luma[256];
Entry g_u[256];
Entry g_v[256];
bool g_tablesBuilt = false;

// (k - base) * factor + 0.5, cut toward zero.
std::int16_t Scaled(int k, int base, double factor) {
    // The cut rounds negative products toward zero: for base 128 and factor 129.152, k = 129 gives
    // 129.652 and so 129, but k = 127 gives -128.652 and so -128.
    return static_cast<std::int16_t>(static_cast<int>((k - base) * factor + 0.5));
}

// Two rows that share their chroma row: `pairs` pixel pairs of each.
#if defined(__SSE2__)
inline void ConvertRows(const unsigned char* y0, const unsigned char* y1, const unsigned char* u,
                        const unsigned char* v, int pairs, std::uint32_t* out0, std::uint32_t* out1) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (int i = 0; i < pairs; ++i) {
        const __m128i uv = _mm_add_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g_u[u[i]])),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g_v[v[i]])));
        // One chroma sum is doubled to serve both pixels of a pair, and is used for both rows.
        const __m128i chroma = _mm_unpacklo_epi64(uv, uv);
        const __m128i top = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g_luma[y0[2 * i]])),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g_luma[y0[2 * i + 1]])));
        const __m128i bottom =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g_luma[y1[2 * i]])),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g_luma[y1[2 * i + 1]])));
        // The arithmetic shift keeps the sign, so a negative channel is still negative when the
        // pack turns it into 0.
        const __m128i sumTop = _mm_srai_epi16(_mm_add_epi16(top, chroma), 6);
        const __m128i sumBottom = _mm_srai_epi16(_mm_add_epi16(bottom, chroma), 6);
        // Saturating packs limit every channel to 0..255.
        const __m128i packed = _mm_or_si128(_mm_packus_epi16(sumTop, sumBottom), alpha);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out0 + 2 * i), packed);
        // The lower 8 bytes are the two pixels of the top row; the shift brings down the two of
        // the bottom row.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out1 + 2 * i), _mm_srli_si128(packed, 8));
    }
}
#endif

inline std::uint32_t Pixel(const Entry& y, const Entry& uv) {
    std::uint32_t pixel = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        // Y = 235 with neutral chroma gives 16315 >> 6 = 254. With U = 235 blue becomes 30134 >> 6
        // = 470 and is cut to 255.
        int value = (y.c[c] + uv.c[c]) >> 6;
        value = value < 0 ? 0 : (value > 255 ? 255 : value);
        pixel |= static_cast<std::uint32_t>(value) << (8 * c);
    }
    return pixel;
}

#if !defined(__SSE2__)
// Gives the same pixels as the SSE2 version, so a change to the arithmetic belongs in both.
inline void ConvertRows(const unsigned char* y0, const unsigned char* y1, const unsigned char* u,
                        const unsigned char* v, int pairs, std::uint32_t* out0, std::uint32_t* out1) {
    for (int i = 0; i < pairs; ++i) {
        Entry uv;
        for (int c = 0; c < 4; ++c) uv.c[c] = static_cast<std::int16_t>(g_u[u[i]].c[c] + g_v[v[i]].c[c]);
        out0[2 * i] = Pixel(g_luma[y0[2 * i]], uv);
        out0[2 * i + 1] = Pixel(g_luma[y0[2 * i + 1]], uv);
        out1[2 * i] = Pixel(g_luma[y1[2 * i]], uv);
        out1[2 * i + 1] = Pixel(g_luma[y1[2 * i + 1]], uv);
    }
}
#endif

}  // namespace

void build_yuv_tables() {
    if (g_tablesBuilt) return;
    for (int i = 0; i < 256; ++i) {
        // Indices outside 16..235 take the nearest limit, for chroma as well as luma: byte 5
        // counts as 16 and byte 250 as 235.
        const int k = i < 16 ? 16 : (i > 235 ? 235 : i);
        // The factors already contain the scale: 74.496 is 64 times 1.164.
        const std::int16_t y = Scaled(k, 16, 74.496);
        g_luma[i] = Entry{{y, y, y, y}};
        g_u[i] = Entry{{Scaled(k, 128, 129.152), Scaled(k, 128, -25.024), 0, 0}};
        g_v[i] = Entry{{0, Scaled(k, 128, -52.032), Scaled(k, 128, 102.144), 0}};
    }
    g_tablesBuilt = true;
}

void convert_yuv_to_rgb(const unsigned char* luma, const unsigned char* u, const unsigned char* v, int lumaStride,
                        int chromaStride, int width, int height, std::uint32_t* destination) {
    build_yuv_tables();
    const std::ptrdiff_t lumaStep = lumaStride;
    const std::ptrdiff_t chromaStep = chromaStride;
    // Rows are taken in pairs, so a height of 0 or 1 writes nothing.
    for (int row = 0; row + 1 < height; row += 2) {
        // The signed pointer-sized step lets a negative stride walk backwards from the first row.
        const unsigned char* y0 = luma + row * lumaStep;
        const unsigned char* uRow = u + (row / 2) * chromaStep;
        const unsigned char* vRow = v + (row / 2) * chromaStep;
        std::uint32_t* out0 = destination + static_cast<std::ptrdiff_t>(row) * width;
        ConvertRows(y0, y0 + lumaStep, uRow, vRow, width / 2, out0, out0 + width);
    }
}

void convert_yuv_planes_to_rgb(const unsigned char* luma, const unsigned char* u, const unsigned char* v,
                               int lumaStride, int chromaStride, int width, int height, int chromaWidth,
                               int chromaHeight, std::uint32_t* destination) {
    // A 640x480 frame with 320x480 chroma is half in width only and takes the loop below.
    const bool halfWidth = chromaWidth * 2 == width, halfHeight = chromaHeight * 2 == height;
    if ((!halfWidth && chromaWidth != width) || (!halfHeight && chromaHeight != height)) return;
    if (halfWidth && halfHeight) {
        // Both sizes are twice a whole number here, which meets the even sizes this conversion
        // needs.
        convert_yuv_to_rgb(luma, u, v, lumaStride, chromaStride, width, height, destination);
        return;
    }
    build_yuv_tables();
    const int xShift = halfWidth ? 1 : 0, yShift = halfHeight ? 1 : 0;
    for (int row = 0; row < height; ++row) {
        const unsigned char* yRow = luma + static_cast<std::ptrdiff_t>(row) * lumaStride;
        // With halved height, luma row 5 uses chroma row 2; with full height it uses row 5.
        // Columns work alike through xShift.
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row >> yShift) * chromaStride;
        const unsigned char* uRow = u + chromaRow;
        const unsigned char* vRow = v + chromaRow;
        std::uint32_t* out = destination + static_cast<std::ptrdiff_t>(row) * width;
        for (int col = 0; col < width; ++col) {
            const Entry& cu = g_u[uRow[col >> xShift]];
            const Entry& cv = g_v[vRow[col >> xShift]];
            Entry uv;
            for (int c = 0; c < 4; ++c) uv.c[c] = static_cast<std::int16_t>(cu.c[c] + cv.c[c]);
            out[col] = Pixel(g_luma[yRow[col]], uv);
        }
    }
}
