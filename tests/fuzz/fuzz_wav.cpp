// WAV files, through our RIFF reader: any bytes are refused with a reason,
// or decode whole, bit by bit and as a stream to the same samples, each
// within -1..1.
#include "engine/audio/sound_data.h"
#include "engine/audio/wav_source.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Files that are not RIFF WAVE belong to the Ogg reader.
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    if (!engine::IsWav(*bytes)) return 0;
    std::string error;
    std::unique_ptr<engine::StreamSource> stream = engine::OpenWav(bytes, &error);
    engine::SoundData whole;
    const bool decoded = engine::DecodeSound(bytes, &whole, &error);
    if (!stream) {
        if (decoded || error.empty()) std::abort();
        return 0;
    }
    std::vector<float> samples;
    std::vector<float> chunk(static_cast<std::size_t>(stream->Channels()) * 97);
    for (int pass = 0; pass < 2; ++pass) {
        samples.clear();
        for (int got; (got = stream->Read(chunk.data(), 97)) > 0;) {
            samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * stream->Channels());
        }
        if (static_cast<std::int64_t>(samples.size()) != stream->Frames() * stream->Channels()) std::abort();
        for (float s : samples) {
            if (!(s >= -1.0f && s <= 1.0f)) std::abort();
        }
        stream->Rewind();
    }
    if (decoded && whole.samples != samples) std::abort();
    // Decoded as an effect is first played: a little, then on to the end.
    engine::SoundData lazy;
    if (engine::OpenSound(bytes, &lazy, &error)) {
        lazy.DecodeThrough(0);
        lazy.DecodeThrough(lazy.frames / 2);
        lazy.DecodeThrough(lazy.frames);
        if (lazy.source || lazy.samples != samples) std::abort();
    }
    return 0;
}
