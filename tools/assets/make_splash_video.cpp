// Writes the sample game's splash video: 250 x 150 pixels (the coded frame
// is padded to whole blocks), 15 frames a second for two seconds, a still
// stretch in the middle and a Vorbis tone beside the picture.
//   make_splash_video OUTPUT
#include "support/video_files.h"

#include <cstdio>
#include <cstring>

namespace {

// A blue field (Y 120, Cb 160, Cr 90) with a light bar that moves in the
// first and last thirds and stands still in between.
void Paint(int frame, const test_videos::Planes& p) {
    std::memset(p.y, 120, static_cast<size_t>(p.yStride) * p.height);
    std::memset(p.u, 160, static_cast<size_t>(p.uvStride) * p.uvHeight);
    std::memset(p.v, 90, static_cast<size_t>(p.uvStride) * p.uvHeight);
    const int stop = frame < 10 ? frame : (frame < 20 ? 10 : frame - 10);
    const int left = 10 + stop * 10;
    for (int row = 40; row < 110 && row < p.height; ++row) {
        for (int x = left; x < left + 20 && x < p.width; ++x) p.y[row * p.yStride + x] = 230;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_video OUTPUT\n");
        return 2;
    }
    test_videos::Spec spec;
    spec.width = 250;
    spec.height = 150;
    spec.fps = 15;
    spec.frames = 30;
    spec.stillFrom = 10;
    spec.stillCount = 9;
    spec.sound = true;
    spec.paint = Paint;
    const std::vector<unsigned char> bytes = test_videos::Theora(spec);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
