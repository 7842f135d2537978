/*
 * Decodes Ogg Vorbis from bytes held in memory. OpenOgg creates a source whose Open gives
 * libvorbisfile callbacks over those bytes, checks the format, and records the length and a
 * warning found by a separate walk over the pages. Read and Rewind then drive the same decoder
 * state and the one read offset the callbacks move, so a source serves one player at a time.
 */
#include "engine/audio/ogg_source.h"

#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

// Why an Ogg file that opens looks cut short: its last page runs past the
// end of the file, or its last page does not end its stream. Empty when
// neither (damage of other kinds is the decoder's to meet).
std::string CutShort(const std::vector<unsigned char>& b) {
    constexpr std::size_t kHeader = 27;   // up to the segment count
    std::size_t at = 0;
    bool ended = false;
    while (at < b.size()) {
        // Each check compares against the bytes that remain, so the reads after it stay inside the
        // buffer and no sum can overflow.
        if (b.size() - at < kHeader) return "truncated: its last page is cut short";
        if (std::memcmp(&b[at], "OggS", 4) != 0) return std::string();
        const std::size_t segments = b[at + 26];
        if (b.size() - at - kHeader < segments) return "truncated: its last page is cut short";
        std::size_t body = 0;
        // The table after the header holds one length byte per segment. Two segments of 255 and 10
        // bytes make a page of 27 + 2 + 265 = 294 bytes.
        for (std::size_t i = 0; i < segments; ++i) body += b[at + kHeader + i];
        if (b.size() - at - kHeader - segments < body) return "truncated: its last page is cut short";
        // Overwritten by each page, so after the loop it speaks for the last one.
        ended = (b[at + 5] & 0x04) != 0;   // the page that ends its stream
        at += kHeader + segments + body;
    }
    return ended ? std::string() : "truncated: its stream stops before its last page";
}

class OggSource final : public StreamSource {
public:
    ~OggSource() override {
        if (open_) ov_clear(&file_);
    }

    bool Open(const SoundBytes& bytes, std::string* error) {
        // Holding a share of the bytes keeps them alive for the callbacks, even after the stream's
        // handle is freed.
        bytes_ = bytes;
        // The close callback is null because there is no file to close.
        const ov_callbacks callbacks = {ReadCb, SeekCb, nullptr, TellCb};
        const int result = ov_open_callbacks(this, &file_, nullptr, 0, callbacks);
        if (result != 0) {
            if (error) *error = "not an Ogg Vorbis file (error " + std::to_string(result) + ")";
            return false;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 384000) {
            if (error) *error = "unsupported Ogg Vorbis format";
            return false;
        }
        channels_ = info->channels;
        rate_ = static_cast<int>(info->rate);
        const ogg_int64_t total = ov_pcm_total(&file_, -1);
        // ov_pcm_total returns a negative code when it can't tell the length; that counts as 0
        // frames.
        frames_ = total > 0 ? total : 0;
        warning_ = CutShort(*bytes_);
        return true;
    }

    int Read(float* out, int frames) override {
        int done = 0;
        // ov_read_float may hand over fewer frames than asked, so it is called until the request
        // is filled. A short count means the end or an error, and frames decoded before it are
        // still returned.
        while (done < frames) {
            float** pcm = nullptr;
            int section = 0;
            const long n = ov_read_float(&file_, &pcm, frames - done, &section);
            if (n == OV_HOLE) continue;   // a gap in the data; decoding goes on after it
            if (n <= 0) break;
            // Later chained sections with another channel count are taken as far as they match.
            const int ch = ov_info(&file_, section)->channels;
            for (long i = 0; i < n; ++i) {
                // Turns separate channel arrays into interleaved samples. When a section has fewer
                // channels, its last one is repeated: a mono section in a stereo file feeds both
                // sides from pcm[0].
                for (int c = 0; c < channels_; ++c) out[(done + i) * channels_ + c] = pcm[c < ch ? c : ch - 1][i];
            }
            done += static_cast<int>(n);
        }
        return done;
    }

    bool Rewind() override { return ov_pcm_seek(&file_, 0) == 0; }

private:
    static size_t ReadCb(void* ptr, size_t size, size_t count, void* self) {
        auto* s = static_cast<OggSource*>(self);
        const std::size_t total = s->bytes_->size();
        const std::size_t want = size * count;
        // Cut to what is left: at offset 90 of 100, a request for 20 bytes gets 10. The
        // subtraction relies on at_ never passing the size, which SeekCb keeps.
        const std::size_t n = s->at_ + want > total ? total - s->at_ : want;
        std::memcpy(ptr, s->bytes_->data() + s->at_, n);
        s->at_ += n;
        return size ? n / size : 0;
    }

    static int SeekCb(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<OggSource*>(self);
        const ogg_int64_t size = static_cast<ogg_int64_t>(s->bytes_->size());
        ogg_int64_t to = offset;
        if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(s->at_);
        if (whence == SEEK_END) to += size;
        // The end itself is allowed, since libvorbisfile seeks there to measure the file.
        if (to < 0 || to > size) return -1;
        s->at_ = static_cast<std::size_t>(to);
        return 0;
    }

    static long TellCb(void* self) { return static_cast<long>(static_cast<OggSource*>(self)->at_); }

    SoundBytes bytes_;
    std::size_t at_ = 0;
    OggVorbis_File file_{};
    bool open_ = false;
};

}  // namespace

bool IsOgg(const std::vector<unsigned char>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

std::unique_ptr<StreamSource> OpenOgg(const SoundBytes& bytes, std::string* error) {
    auto source = std::make_unique<OggSource>();
    if (!source->Open(bytes, error)) return nullptr;
    return source;
}

}  // namespace engine
