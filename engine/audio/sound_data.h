// Decoded sound: whole effects, and sources that decode streams as they play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound decoded whole: interleaved float samples.
struct SoundData {
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;
    std::vector<float> samples;
};

// A sound decoded while it plays, from its file's bytes in memory.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    std::int64_t Frames() const { return frames_; }
    // Decodes up to `frames` interleaved frames; 0 at the end or on damage.
    virtual int Read(float* out, int frames) = 0;
    virtual bool Rewind() = 0;

protected:
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t frames_ = 0;
};

using SoundBytes = std::shared_ptr<const std::vector<unsigned char>>;

// Ogg Vorbis or PCM WAV, told apart by their headers. On failure they return
// false or null and say why in `error`.
bool DecodeSound(const SoundBytes& bytes, SoundData* out, std::string* error);
std::unique_ptr<StreamSource> OpenStream(const SoundBytes& bytes, std::string* error);

}  // namespace engine
