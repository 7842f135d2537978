// Writes the sample game's splash video: 256 x 192 pixels (the screen's 4:3,
// in whole blocks), 15 frames a second for two seconds, and a
// Vorbis tone beside the picture. The picture pans across the main menu's
// valley at dawn (assets/data/images/menu/back_dawn.png): it fades in and
// moves over the first third, stands still in the middle and moves on and
// fades out over the last third. The picture is read as a binary PPM (P6,
// 8 bits a channel); make_video.sh converts the PNG with ImageMagick.
//   make_splash_video OUTPUT PICTURE.ppm
#include "support/test_support.h"
#include "support/video_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A picture as 0xRRGGBB pixels, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads a binary PPM with a maximum value of 255; false for anything else.
bool ReadPpm(const std::string& bytes, Picture* out) {
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    in >> magic >> out->width >> out->height >> maxValue;
    if (!in || magic != "P6" || maxValue != 255 || out->width <= 0 || out->height <= 0) return false;
    in.get();   // the one white-space character before the samples
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    const std::size_t count = static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height);
    if (bytes.size() < start + count * 3) return false;
    out->pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* rgb = reinterpret_cast<const unsigned char*>(bytes.data() + start + i * 3);
        out->pixels[i] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
    return true;
}

struct Rgb {
    float r, g, b;
};

// The part of the picture from `left`, `top` scaled down by `scale` to a
// frame of width x height, each pixel the mean of the source pixels under it.
std::vector<Rgb> Cut(const Picture& picture, double left, double top, double scale, int width, int height) {
    std::vector<Rgb> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x0 = std::clamp(static_cast<int>(left + x * scale), 0, picture.width - 1);
            const int x1 = std::max(x0 + 1, static_cast<int>(left + (x + 1) * scale));
            const int y0 = std::clamp(static_cast<int>(top + y * scale), 0, picture.height - 1);
            const int y1 = std::clamp(static_cast<int>(top + (y + 1) * scale), y0 + 1, picture.height);
            Rgb sum{0, 0, 0};
            int count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1 && sx < picture.width; ++sx) {
                    const auto c = picture.pixels[static_cast<std::size_t>(sy) * picture.width + sx];
                    sum.r += (c >> 16) & 0xFF;
                    sum.g += (c >> 8) & 0xFF;
                    sum.b += c & 0xFF;
                    ++count;
                }
            }
            if (count > 0) out[static_cast<std::size_t>(y) * width + x] = {sum.r / count, sum.g / count, sum.b / count};
        }
    }
    return out;
}

unsigned char Byte(float v) { return static_cast<unsigned char>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

Picture g_picture;

// Where the view stands at a frame: it pans over the first and last thirds,
// from the picture's left edge to its right one, and stands still in the
// middle (frames 10 to 19); and how bright it is.
double ViewLeft(int frame) { return 19.2 * (frame < 10 ? frame : (frame < 20 ? 10 : frame - 10)); }
float Brightness(int frame) { return frame < 5 ? (frame + 1) / 6.0f : (frame >= 25 ? (30 - frame) / 6.0f : 1.0f); }

// One frame, in the studio-range Y'CbCr of BT.601 that the game's video
// control reads. The view is 2.5 source pixels to one of the frame: 640 x
// 480 of the 1024 x 768 picture, 40 pixels above its foot.
void Paint(int frame, const test_videos::Planes& p) {
    const double scale = 2.5;
    const std::vector<Rgb> view = Cut(g_picture, ViewLeft(frame), g_picture.height - p.height * scale - 40, scale,
                                      p.width, p.height);
    const float bright = Brightness(frame);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Rgb& c = view[static_cast<std::size_t>(y) * p.width + x];
            const float r = c.r * bright, g = c.g * bright, b = c.b * bright;
            p.y[y * p.yStride + x] = Byte(16 + 0.257f * r + 0.504f * g + 0.098f * b);
        }
    }
    const int sx = p.width / p.uvWidth, sy = p.height / p.uvHeight;
    for (int y = 0; y < p.uvHeight; ++y) {
        for (int x = 0; x < p.uvWidth; ++x) {
            const Rgb& c = view[static_cast<std::size_t>(y * sy) * p.width + x * sx];
            const float r = c.r * bright, g = c.g * bright, b = c.b * bright;
            p.u[y * p.uvStride + x] = Byte(128 - 0.148f * r - 0.291f * g + 0.439f * b);
            p.v[y * p.uvStride + x] = Byte(128 + 0.439f * r - 0.368f * g - 0.071f * b);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_splash_video OUTPUT PICTURE.ppm\n");
        return 2;
    }
    if (!ReadPpm(testing_support::ReadFile(argv[2]), &g_picture)) {
        std::fprintf(stderr, "cannot read %s: not a binary PPM of 8-bit channels\n", argv[2]);
        return 1;
    }
    test_videos::VideoDesc desc;
    desc.width = 256;
    desc.height = 192;
    desc.fps = 15;
    desc.frames = 30;
    desc.stillFrom = 10;
    desc.stillCount = 9;
    desc.sound = true;
    desc.paint = Paint;
    const std::vector<unsigned char> video = test_videos::Theora(desc);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(video.data(), 1, video.size(), out) != video.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
