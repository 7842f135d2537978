// Reading an ambient set's parameters: the text read once for all its
// sections and keys, beside its peer, one settings lookup per key and
// section (each walks the whole text again). The argument is the number of
// sections, each with the seven keys; the one-pass reader grows with the
// text, the lookups with its square.
#include "engine/hge_util.h"
#include "managers/audio_manager/audio_manager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string SetText(int sections) {
    std::string text;
    for (int s = 0; s < sections; ++s) {
        text += "[sound" + std::to_string(s) + "]\nvolume=0.5,0.2/0.8\npan=-0.5/0.5\npause=2/6\nloop=0\n"
                "playtime=-1\nfade=0.5\ndelay=1/3\n\n";
    }
    return text;
}

void BM_AmbientSetOnePass(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const std::string text = SetText(sections);
    for (auto _ : state) {
        const AmbientSetValues set = ReadAmbientSet(text);
        std::size_t values = 0;
        for (int s = 0; s < sections; ++s) values += ReadAmbientParams(set, "sound" + std::to_string(s)).size();
        benchmark::DoNotOptimize(values);
    }
}

void BM_AmbientSetLookupPerKey(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const std::string text = SetText(sections);
    for (auto _ : state) {
        std::size_t found = 0;
        for (int s = 0; s < sections; ++s) {
            for (const AmbientKey& key : kAmbientKeys) {
                found += engine::IniLookup(text, "sound" + std::to_string(s), key.name).has_value() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

}  // namespace

BENCHMARK(BM_AmbientSetOnePass)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AmbientSetLookupPerKey)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
