// Ogg Theora files made in code for the video tests, benchmarks and fuzz
// seeds, with an optional Ogg Vorbis sound stream beside the picture.
#pragma once

#include <theora/codec.h>

#include <functional>
#include <vector>

namespace test_videos {

// The planes of one coded frame, to be painted; the picture lies at the
// offset inside it.
struct Planes {
    unsigned char* y;
    unsigned char* u;
    unsigned char* v;
    int yStride, uvStride;
    int width, height;      // the coded frame
    int uvWidth, uvHeight;  // the chroma planes
};
using Painter = std::function<void(int frame, const Planes& planes)>;

struct VideoDesc {
    int width = 34;  // the picture; the coded frame is padded to whole 16-pixel blocks
    int height = 22;
    int offsetX = 0;
    int offsetY = 0;
    int fps = 25;
    int frames = 10;
    // Frames stillFrom + 1 .. stillFrom + stillCount repeat frame stillFrom;
    // the encoder writes them as empty packets.
    int stillFrom = -1;
    int stillCount = 0;
    // The empty packets are left out instead, as an encoder that skips still
    // frames does: the granule positions of the packets after them jump.
    // Each packet then has a page of its own, so that each carries its
    // granule position.
    bool stillAsGaps = false;
    bool sound = false;  // a Vorbis stream of the same length
    int quality = 48;
    th_pixel_fmt format = TH_PF_420;
    Painter paint;  // a bar moving over a grey ramp when empty
};

std::vector<unsigned char> Theora(const VideoDesc& desc);

}  // namespace test_videos
