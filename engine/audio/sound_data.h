// Decoded sound: effects, decoded once as they are first played, and
// sources that decode streams as they play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound decoded while it plays, from its file's bytes in memory.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    std::int64_t Frames() const { return frames_; }
    // What is wrong with a file that opens all the same (it is cut short, so
    // it plays what it holds); empty for a sound file as it should be.
    const std::string& Warning() const { return warning_; }
    // Decodes up to `frames` interleaved frames; 0 at the end or on damage.
    virtual int Read(float* out, int frames) = 0;
    virtual bool Rewind() = 0;

protected:
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t frames_ = 0;
    std::string warning_;
};

// An effect's sound: interleaved float samples, decoded in order as far as a
// player has needed them. Its decoder runs on when asked for frames beyond
// those decoded and is let go at the end, so loading costs only the header
// and a sound never played is never decoded. Whoever shares it keeps its
// callers apart (the mixer's lock).
struct SoundData {
    int channels = 0;
    int rate = 0;
    // The whole sound: the header's count until decoding reaches the end,
    // then the frames that really decoded (a damaged file ends early).
    std::int64_t frames = 0;
    std::vector<float> samples;              // the frames decoded so far
    std::unique_ptr<StreamSource> source;    // null once all is decoded

    std::int64_t Decoded() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    // Decodes on until frame `last` is decoded or the sound has ended.
    void DecodeThrough(std::int64_t last);
};

using SoundBytes = std::shared_ptr<const std::vector<unsigned char>>;

// Ogg Vorbis or PCM WAV, told apart by their headers. On failure they return
// false or null and say why in `error`.
// OpenSound reads the header and leaves the decoding for later; DecodeSound
// decodes the whole sound at once (a file with no sound in it fails).
// `warning`, when given, receives the source's warning (see StreamSource).
bool OpenSound(const SoundBytes& bytes, SoundData* out, std::string* error, std::string* warning = nullptr);
bool DecodeSound(const SoundBytes& bytes, SoundData* out, std::string* error);
std::unique_ptr<StreamSource> OpenStream(const SoundBytes& bytes, std::string* error);

}  // namespace engine
