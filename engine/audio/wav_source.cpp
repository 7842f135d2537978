/*
 * Turns a RIFF WAVE file held in memory into a stream of float samples. OpenWav builds a source
 * whose Open walks the chunks once, checks the format and notes where the samples lie. Nothing is
 * decoded until Read, which converts frames straight from the kept bytes and advances a position
 * that Rewind sets back. Open must succeed before Read is called, since Read relies on the ranges
 * checked there.
 */
#include "engine/audio/wav_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The top byte is widened to unsigned before its shift, as a byte of 128 or more moved up by 24
// would not fit a signed int.
std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

class WavSource final : public StreamSource {
public:
    bool Open(const SoundBytes& bytes, std::string* error) {
        bytes_ = bytes;
        const auto& b = *bytes;
        if (!IsWav(b)) return Fail(error, "not a RIFF WAVE file");
        bool have_format = false;
        std::size_t at = 12;
        while (at + 8 <= b.size()) {
            const std::uint32_t size = U32(&b[at + 4]);
            const std::size_t body = at + 8;
            const std::size_t avail = b.size() - body;
            if (std::memcmp(&b[at], "fmt ", 4) == 0) {
                if (size < 16 || avail < 16) return Fail(error, "short format chunk");
                format_ = U16(&b[body]);
                channels_ = U16(&b[body + 2]);
                rate_ = static_cast<int>(U32(&b[body + 4]));
                block_ = U16(&b[body + 12]);
                bits_ = U16(&b[body + 14]);
                // An extensible header keeps the real format code in the first two bytes of its
                // sub-format field, 24 bytes into the chunk.
                if (format_ == kFormatExtensible && size >= 40 && avail >= 40) format_ = U16(&b[body + 24]);
                have_format = true;
            } else if (std::memcmp(&b[at], "data", 4) == 0) {
                if (!have_format) return Fail(error, "data before the format chunk");
                data_ = body;
                data_size_ = size < avail ? size : avail;   // a cut file plays what it has
                if (size > avail) {
                    warning_ = "truncated: its data chunk declares " + std::to_string(size) + " bytes, " +
                               std::to_string(avail) + " follow";
                }
                break;
            }
            // Chunks start on even offsets, so an odd size is followed by a padding byte: a 5-byte
            // body moves on by 6.
            at = body + size + (size & 1);
        }
        if (!have_format) return Fail(error, "no format chunk");
        if (!data_) return Fail(error, "no data chunk");
        const bool int_ok = format_ == kFormatPcm && (bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32);
        const bool float_ok = format_ == kFormatFloat && bits_ == 32;
        if (!int_ok && !float_ok) {
            return Fail(error, "unsupported sample format " + std::to_string(format_) + "/" + std::to_string(bits_) +
                                   " bits (PCM only)");
        }
        // Once this passes, block_ is at least 1, so the division below can't be by zero. 16-bit
        // stereo, for example, needs a block of 4.
        if (channels_ < 1 || channels_ > 8 || rate_ < 1000 || rate_ > 384000 ||
            block_ != channels_ * (bits_ / 8)) {
            return Fail(error, "bad format chunk");
        }
        // A partial last frame is left out: 10 bytes of 16-bit stereo make 2 frames.
        frames_ = static_cast<std::int64_t>(data_size_ / block_);
        return true;
    }

    // Samples are interleaved, so out needs room for frames * channels_ floats. Near the end fewer
    // frames than asked come back, and 0 after it; starting over is left to Rewind.
    int Read(float* out, int frames) override {
        const std::int64_t left = frames_ - next_;
        const int n = static_cast<int>(left < frames ? left : frames);
        const unsigned char* p = bytes_->data() + data_ + next_ * block_;
        const int bytes_per = bits_ / 8;
        for (int i = 0; i < n * channels_; ++i, p += bytes_per) out[i] = Sample(p);
        next_ += n;
        return n;
    }

    bool Rewind() override {
        next_ = 0;
        return true;
    }

private:
    static bool Fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }

    float Sample(const unsigned char* p) const {
        if (format_ == kFormatFloat) {
            float f;
            std::memcpy(&f, p, 4);
            // Float files may hold anything: NaN is silence and the rest stays in range.
            return std::isnan(f) ? 0.0f : std::clamp(f, -1.0f, 1.0f);
        }
        switch (bits_) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 about 0.992.
        case 8: return (p[0] - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        // Reading from one byte earlier puts the three bytes at the top of the word, sign
        // included, and the mask drops the foreign low byte. The chunk header ahead of the data
        // keeps p - 1 inside the buffer. Bytes 00 00 40 give 0x40000000, which is 0.5.
        case 24: return static_cast<float>(static_cast<std::int32_t>(U32(p - 1) & 0xFFFFFF00u)) / 2147483648.0f;
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
        }
    }

    SoundBytes bytes_;
    int format_ = 0, bits_ = 0, block_ = 0;
    std::size_t data_ = 0, data_size_ = 0;
    std::int64_t next_ = 0;
};

}  // namespace

bool IsWav(const std::vector<unsigned char>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

std::unique_ptr<StreamSource> OpenWav(const SoundBytes& bytes, std::string* error) {
    auto source = std::make_unique<WavSource>();
    if (!source->Open(bytes, error)) return nullptr;
    return source;
}

}  // namespace engine
