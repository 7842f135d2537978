// Conversion of decoded YUV 4:2:0 video frames (video range) to 32-bit
// ARGB pixels with fixed-point lookup tables.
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
