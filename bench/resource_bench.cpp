// Parsing a resource script of 10,000 definitions, alone and followed by
// creating every resource it defines, on the headless engine: the script,
// images and sounds are real files in a folder of their own, and every
// image is decoded.
#include "bench/headless_engine.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_files.h"

#include "engine/core/engine.h"
#include "engine/gfx/image_codec.h"
#include "engine/hge.h"
#include "helpers/resources/hgeresource.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <sys/stat.h>

namespace {

constexpr int kDefinitions = 10000;

// Nine definitions of every kind but fonts and music per round, in groups 1 to 10.
std::string MakeScript() {
    std::string s = "; generated\n";
    for (int i = 0; i < kDefinitions / 10; ++i) {
        const std::string n = std::to_string(i);
        const std::string g = " resgroup = " + std::to_string(i % 10 + 1);
        s += "Texture tex" + n + " { filename = \"pics/tex" + std::to_string(i % 50) + ".bmp\"" + g + " }\n";
        s += "Sprite spr" + n + " { texture = tex" + n + " rect = 0, 0, 32, 32 hotspot = 16, 16" + g +
             " blendmode = COLORADD, ALPHABLEND color = FFE0C080 }\n";
        s += "Sprite sub" + n + " : spr" + n + " { rect = 32, 0, 32, 32 flip = true, false }\n";
        s += "Animation anim" + n + " { texture = tex" + n + " rect = 0, 0, 16, 16 frames = 4 fps = 12" +
             " mode = PINGPONG, LOOP" + g + " }\n";
        s += "Distortion grid" + n + " { texture = tex" + n + " rect = 0, 0, 64, 64 mesh = 4, 4" + g + " }\n";
        s += "Particle ps" + n + " { filename = fire.psi sprite = spr" + n + g + " }\n";
        s += "Sound snd" + n + " { filename = click.wav" + g + " }\n";
        s += "Target rt" + n + " { size = 64, 64" + g + " }\n";
        s += "StringTable txt" + n + " { filename = text.txt" + g + " }\n";
    }
    return s;
}

HGE* g_hge = nullptr;

// The folder of the files, removed when the program ends, after the engine.
const std::string& Folder() {
    static testing_support::TempDir folder;
    return folder.Path();
}

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

void Leave() {
    if (g_hge) {
        g_hge->System_Shutdown();
        g_hge->Release();
    }
}

// The files in a folder of their own, made current, and the engine started
// headless; both go when the program ends.
void Prepare() {
    if (g_hge) return;
    if (::chdir(Folder().c_str()) != 0) std::abort();
    ::mkdir("pics", 0755);
    WriteFile("bench.res", MakeScript());
    WriteFile("fire.psi", std::string(128, '\0'));
    const std::vector<unsigned char> wav = test_sounds::Wav(22050, 1, 16, 2205, test_sounds::Sine);
    WriteFile("click.wav", std::string(wav.begin(), wav.end()));
    WriteFile("text.txt", "[HGESTRINGTABLE]\nhello = \"Hello\"\n");
    engine::Image image;
    image.width = image.height = 64;
    image.pixels.resize(64 * 64);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = 0xFF000000u | static_cast<DWORD>(i * 2654435761u >> 8);
    }
    for (int i = 0; i < 50; ++i) engine::WriteBmp("pics/tex" + std::to_string(i) + ".bmp", image);
    g_hge = StartHeadlessEngine();
    static_cast<engine::Engine*>(g_hge)->Files().SetProgramFolder(Folder() + "/");
    std::atexit(Leave);
}

void BM_ParseScript(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        hgeResourceLibrary rm("bench.res");
        benchmark::DoNotOptimize(rm.FirstDesc(RES_SPRITE));
    }
    state.SetItemsProcessed(state.iterations() * kDefinitions);
}
BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);

void BM_ParseAndPreload(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        hgeResourceLibrary rm("bench.res");
        if (!rm.PreloadGroup(0)) {
            state.SkipWithError("a resource failed to load");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kDefinitions);
}
BENCHMARK(BM_ParseAndPreload)->Unit(benchmark::kMillisecond);

}  // namespace
