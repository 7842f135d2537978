#include "engine/audio/sound_data.h"

#include "engine/audio/ogg_source.h"
#include "engine/audio/wav_source.h"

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

bool DecodeSound(const SoundBytes& bytes, SoundData* out, std::string* error) {
    std::unique_ptr<StreamSource> source = OpenStream(bytes, error);
    if (!source) return false;
    out->channels = source->Channels();
    out->rate = source->Rate();
    if (source->Frames() * source->Channels() > kMaxEffectSamples) {
        if (error) *error = "too long for a sound effect";
        return false;
    }
    out->samples.resize(static_cast<std::size_t>(source->Frames() * source->Channels()));
    std::int64_t done = 0;
    while (done < source->Frames()) {
        const int want = static_cast<int>(std::min<std::int64_t>(source->Frames() - done, 65536));
        const int got = source->Read(out->samples.data() + done * out->channels, want);
        if (got <= 0) break;
        done += got;
    }
    // A damaged file keeps what decoded.
    out->frames = done;
    out->samples.resize(static_cast<std::size_t>(done * out->channels));
    if (done == 0) {
        if (error) *error = "no sound in the file";
        return false;
    }
    return true;
}

}  // namespace engine
