// The mixer's cost: 32 channels playing at once, mixed a frame of the game
// at a time as the engine clock does without a sound device. The argument is
// how many of them are Ogg Vorbis streams, decoded as they play; the others
// are effects at other pitches and pans. One iteration is one second of
// sound, so "core_percent" is the share of one core that mixing takes in
// real time.
#include "tests/support/sound_files.h"

#include "engine/audio/audio.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kRate = 44100;

void BM_Mix32Channels(benchmark::State& state) {
    engine::Audio audio(false);
    std::string error;
    const auto wave = [](long f, int c) { return 0.2f * std::sin(f * (0.02f + 0.01f * c)); };
    const HSTREAM stream = audio.LoadStream(test_sounds::Ogg(kRate, 2, 10L * kRate, wave), &error);
    const HEFFECT effect = audio.LoadEffect(test_sounds::Wav(22050, 1, 16, 2L * 22050, wave), &error);
    if (stream == 0 || effect == 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    audio.WithMixer([&](engine::Mixer& m) {
        for (int i = 0; i < state.range(0); ++i) m.PlayStream(stream, true, 60);
        for (int i = 0; i < 32 - state.range(0); ++i) m.PlayEffect(effect, 50, i * 6 - 90, 1.0f + 0.01f * i, true);
        return 0;
    });
    const double step = 1.0 / 60;
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) audio.Advance(step);
    }
    state.counters["channels"] = static_cast<double>(audio.WithMixer([](engine::Mixer& m) { return m.ChannelCount(); }));
    state.counters["core_percent"] =
        benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_Mix32Channels)->Arg(4)->Arg(16)->Arg(0)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
