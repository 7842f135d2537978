// Engine core benchmarks: decoding a minute of Ogg Vorbis. Drawing is
// measured in quad_bench.
#include "tests/support/sound_files.h"

#include "engine/audio/sound_data.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void BM_DecodeOggMinute(benchmark::State& state) {
    constexpr int kRate = 44100;
    // Encoded once, before the timed loop, so only decoding is measured: 60 * 44100 = 2,646,000
    // frames of two sine waves, the second channel slightly higher in pitch.
    auto bytes = std::make_shared<const std::vector<unsigned char>>(test_sounds::Ogg(
        kRate, 2, 60L * kRate, [](long f, int c) { return 0.4f * std::sin(f * (0.03f + 0.01f * c)); }));
    for (auto _ : state) {
        // A fresh result in each iteration, so no decode finds the samples of the one before; its
        // construction and destruction are timed too.
        engine::SoundData sound;
        std::string error;
        if (!engine::DecodeSound(bytes, &sound, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(sound.samples.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes->size()) / 1024;
}

}  // namespace

BENCHMARK(BM_DecodeOggMinute)->Unit(benchmark::kMillisecond);
