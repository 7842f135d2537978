// Conversion of decoded YUV 4:2:0, 4:2:2 and 4:4:4 video frames (video
// range) to 32-bit ARGB pixels with fixed-point lookup tables.
#pragma once

#include <cstdint>

// The tables, once per process; convert_yuv_to_rgb builds them when needed.
void build_yuv_tables();

// Writes width x height pixels, rows at width * 4 bytes, in the byte order
// blue, green, red, alpha (0xAARRGGBB), alpha always 255. Luma rows follow
// at `lumaStride` bytes and chroma rows at `chromaStride`, one chroma row and
// one chroma sample for every two luma rows and samples; strides may be
// negative (a plane stored bottom row first). Width and height must be even.
void convert_yuv_to_rgb(const unsigned char* luma, const unsigned char* u, const unsigned char* v, int lumaStride,
                        int chromaStride, int width, int height, std::uint32_t* destination);

// The same for chroma planes of `chromaWidth` x `chromaHeight` samples: the
// width or half of it, the height or half of it (4:2:0, 4:2:2, 4:4:4, and
// 4:4:0). Half sizes use the 4:2:0 conversion above; the others give each
// pixel the chroma sample it covers. Other sizes leave the destination alone.
void convert_yuv_planes_to_rgb(const unsigned char* luma, const unsigned char* u, const unsigned char* v,
                               int lumaStride, int chromaStride, int width, int height, int chromaWidth,
                               int chromaHeight, std::uint32_t* destination);
