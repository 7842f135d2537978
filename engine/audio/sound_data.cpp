/*
 * Picks a decoder by the file's header and decodes effects bit by bit into shared memory.
 * OpenSound fills a SoundData with the header's figures and hands it the decoder; DecodeThrough
 * later extends the samples on demand and drops the decoder at the end, while DecodeSound does
 * both at once.
 */
#include "engine/audio/sound_data.h"

#include "engine/audio/ogg_source.h"
#include "engine/audio/wav_source.h"

#include <algorithm>

namespace engine {

namespace {

// Sounds longer than this are refused as effects (they belong in streams).
constexpr std::int64_t kMaxEffectSamples = std::int64_t(44100) * 2 * 60 * 30;

}  // namespace

std::unique_ptr<StreamSource> OpenStream(const SoundBytes& bytes, std::string* error) {
    if (!bytes || bytes->empty()) {
        if (error) *error = "empty file";
        return nullptr;
    }
    if (IsOgg(*bytes)) return OpenOgg(bytes, error);
    if (IsWav(*bytes)) return OpenWav(bytes, error);
    if (error) *error = "neither Ogg Vorbis nor WAV";
    return nullptr;
}

void SoundData::DecodeThrough(std::int64_t last) {
    if (!source || last < Decoded()) return;
    constexpr std::int64_t kChunk = 4096;
    // Room for the whole sound is reserved once, so later chunks don't copy the samples already
    // decoded.
    if (samples.capacity() == 0) samples.reserve(static_cast<std::size_t>(frames * channels));
    while (source && Decoded() <= last) {
        const std::int64_t done = Decoded();
        // Never more than the header promised, so the size checked at opening holds.
        const int want = static_cast<int>(std::min(frames - done, kChunk));
        int got = 0;
        if (want > 0) {
            samples.resize(static_cast<std::size_t>((done + want) * channels));
            got = std::max(source->Read(samples.data() + done * channels, want), 0);
            samples.resize(static_cast<std::size_t>((done + got) * channels));
        }
        // At the end, or as far as a damaged file decodes: the sound is what decoded.
        if (got <= 0 || Decoded() >= frames) {
            frames = Decoded();
            source.reset();
        }
    }
}

bool OpenSound(const SoundBytes& bytes, SoundData* out, std::string* error, std::string* warning) {
    std::unique_ptr<StreamSource> source = OpenStream(bytes, error);
    if (!source) return false;
    if (warning) *warning = source->Warning();
    // Judged by the header, before any decoding. The limit counts samples, so at 44.1 kHz stereo
    // gets 30 minutes and mono an hour.
    if (source->Frames() * source->Channels() > kMaxEffectSamples) {
        if (error) *error = "too long for a sound effect";
        return false;
    }
    if (source->Frames() <= 0) {
        if (error) *error = "no sound in the file";
        return false;
    }
    // `out` is written only once every check has passed, so a failure leaves it as it was.
    out->channels = source->Channels();
    out->rate = source->Rate();
    out->frames = source->Frames();
    out->samples.clear();
    out->source = std::move(source);
    return true;
}

bool DecodeSound(const SoundBytes& bytes, SoundData* out, std::string* error) {
    if (!OpenSound(bytes, out, error)) return false;
    // One past the last index, so decoding runs to the end and `frames` becomes the true count,
    // which can be 0.
    out->DecodeThrough(out->frames);
    if (out->frames == 0) {
        if (error) *error = "no sound in the file";
        return false;
    }
    return true;
}

}  // namespace engine
