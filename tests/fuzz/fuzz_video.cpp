// Video files: the Ogg pages and Theora headers read, then a bounded number
// of frames decoded and converted to pixels.
#include "video/video_reader.h"
#include "video/yuv_to_rgb.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    VideoReader reader;
    std::string error;
    if (!reader.Open(fmemopen(bytes.data(), bytes.size(), "rb"), error)) return 0;
    std::vector<std::uint32_t> pixels;
    for (int frame = 0; frame < 16; ++frame) {
        if (reader.Next(error) != VideoReader::Result::Frame) break;
        const VideoFrame yuv = reader.Frame();
        pixels.resize(static_cast<std::size_t>(yuv.y_width) * static_cast<std::size_t>(yuv.y_height));
        convert_yuv_planes_to_rgb(yuv.y, yuv.u, yuv.v, yuv.y_stride, yuv.uv_stride, yuv.y_width, yuv.y_height,
                                  yuv.uv_width, yuv.uv_height, pixels.data());
    }
    return 0;
}
