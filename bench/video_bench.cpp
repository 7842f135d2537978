// Decoding plus colour conversion of a 30-second 640 x 480 Theora video
// made at start (25 frames a second), single-threaded, in frames per second;
// beside it the same decode to BGRA by ffmpeg (one thread) when ffmpeg is
// installed, with the ratio of the two.
#include "tests/support/temp_files.h"
#include "tests/support/video_files.h"

#include "video/video_reader.h"
#include "video/yuv_to_rgb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 25;
// 30 s at 25 frames a second is 750 frames. The ffmpeg case takes this number as the frames of one
// run instead of counting them.
constexpr int kFrames = 30 * kFps;

// Moving waves over a ramp with a drifting block: a picture that changes
// everywhere a little and somewhere a lot, as a real scene does.
void Scene(int frame, const test_videos::Planes& p) {
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const double wave = 40.0 * std::sin((col + 3 * frame) * 0.03) * std::cos((row - 2 * frame) * 0.02);
            // The block is 119 pixels a side and moves 4 columns a frame; at a width of 640 the
            // remainder brings its centre back to column 0 every 160 frames.
            const bool block = std::abs(col - (frame * 4) % p.width) < 60 && std::abs(row - 240) < 60;
            const int y = block ? 200 : static_cast<int>(60 + row / 4 + wave);
            // Luma keeps to the video range of 16 to 235. With 480 rows the ramp and wave stay
            // between 20 and 219, so the clamp would only act on a taller picture.
            p.y[row * p.yStride + col] = static_cast<unsigned char>(y < 16 ? 16 : (y > 235 ? 235 : y));
        }
    }
    for (int row = 0; row < p.uvHeight; ++row) {
        for (int col = 0; col < p.uvWidth; ++col) {
            // Both chroma planes swing between 78 and 178, so they need no clamp.
            p.u[row * p.uvStride + col] = static_cast<unsigned char>(128 + 50 * std::sin((col + frame) * 0.05));
            p.v[row * p.uvStride + col] = static_cast<unsigned char>(128 + 50 * std::cos((row + frame) * 0.04));
        }
    }
}

// The video file, written once for the whole run and removed at exit.
class VideoFile {
public:
    VideoFile() : path_(dir_ / "video.ogv") {
        test_videos::VideoDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.fps = kFps;
        desc.frames = kFrames;
        desc.sound = true;
        desc.paint = Scene;
        const std::vector<unsigned char> bytes = test_videos::Theora(desc);
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    const std::string& Path() const { return path_; }

private:
    // Must stay declared before path_, which is built from it: members are initialised in the
    // order of declaration.
    testing_support::TempDir dir_;
    std::string path_;
};

// Encodes the video on the first call, so both cases ask for the path before their timed loops to
// keep that work out of the figures.
const VideoFile& File() {
    static const VideoFile file;
    return file;
}

// Set by BM_DecodeAndConvert and read by the ffmpeg case, which has to run after it to report a
// ratio; 0 means there is no figure, and the ratio is left out.
double g_ourFramesPerSecond = 0.0;

void BM_DecodeAndConvert(benchmark::State& state) {
    const std::string& path = File().Path();
    // Kept across frames and passes, so only the first frame has to allocate.
    std::vector<std::uint32_t> pixels;
    long frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // Started before the reader exists, so opening the file counts as part of each pass.
        const auto start = std::chrono::steady_clock::now();
        VideoReader reader;
        std::string error;
        if (!reader.Open(std::fopen(path.c_str(), "rb"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        while (reader.Next(error) == VideoReader::Result::Frame) {
            const VideoFrame yuv = reader.Frame();
            pixels.resize(static_cast<std::size_t>(yuv.y_width) * static_cast<std::size_t>(yuv.y_height));
            convert_yuv_to_rgb(yuv.y, yuv.u, yuv.v, yuv.y_stride, yuv.uv_stride, yuv.y_width, yuv.y_height,
                               pixels.data());
            benchmark::DoNotOptimize(pixels.data());
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Three full passes are 2250 frames; if they took 4.5 s, this would be 500.
    g_ourFramesPerSecond = frames / seconds;
    state.counters["frames_per_second"] = g_ourFramesPerSecond;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ffmpeg's own measure of its decoding (-benchmark), which leaves out the
// start of the process.
void BM_FfmpegDecodeToBgra(benchmark::State& state) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    // The first -threads limits the decoder, the second the output side, and -filter_threads the
    // colour conversion. The sound is dropped and the frames go to the null muxer. ffmpeg reports
    // on stderr, which popen does not read, hence the redirection.
    const std::string command = "ffmpeg -nostdin -benchmark -threads 1 -i '" + File().Path() +
                                "' -threads 1 -filter_threads 1 -an -pix_fmt bgra -f null - 2>&1";
    double seconds = 0.0;
    for (auto _ : state) {
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            state.SkipWithError("ffmpeg did not start");
            return;
        }
        // Stays negative when no line carries a time, which counts as a failure below.
        double run = -1.0;
        char line[512];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            // Skips the six characters of the key; atof stops at the unit, so "rtime=1.250s" gives
            // 1.25. Reading goes on to the end, so that ffmpeg never blocks on a full pipe.
            if (const char* at = std::strstr(line, "rtime=")) run = std::atof(at + 6);
        }
        // pclose comes first in the test, so the process is waited for even when no time was
        // found.
        if (::pclose(pipe) != 0 || run <= 0.0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        seconds += run;
        state.SetIterationTime(run);
    }
    const double framesPerSecond = kFrames * static_cast<double>(state.iterations()) / seconds;
    state.counters["frames_per_second"] = framesPerSecond;
    if (g_ourFramesPerSecond > 0.0) state.counters["ours_to_ffmpeg"] = g_ourFramesPerSecond / framesPerSecond;
}
BENCHMARK(BM_FfmpegDecodeToBgra)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
