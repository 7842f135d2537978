/*
 * Encodes painted frames, and a tone if wanted, into an Ogg file held in memory. Theora sets up
 * the encoder, writes the headers of both streams, then paints and encodes frame by frame, adding
 * one frame's length of sound after each, and at last flushes what remains. Both streams append
 * their pages to the same vector, so the order of the calls is the order of the pages in the file.
 * Sound has an encoder and an Ogg stream of its own; its Headers must be called with true, then
 * with false, before the first Write.
 */
#include "tests/support/video_files.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>

namespace test_videos {

namespace {

const int kSoundRate = 22050;

// The page points into memory of the stream state that the next call on that stream may reuse, so
// its bytes are copied at once.
void Append(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Paints a bar 4 pixels wide that moves 2 pixels a frame: in frame 3 it covers columns 6 to 9. The
// ramp stays below 216 and so darker than the bar at 235; in a frame 48 wide, column 24 gets 16 +
// 4800 / 48 = 116.
void MovingBar(int frame, const Planes& p) {
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const bool bar = (col - 2 * frame) % p.width >= 0 && (col - 2 * frame) % p.width < 4;
            p.y[row * p.yStride + col] = static_cast<unsigned char>(bar ? 235 : 16 + (col * 200) / p.width);
        }
    }
    for (int row = 0; row < p.uvHeight; ++row) {
        // The chroma drifts in a cycle of 8 frames, u from 128 up to 135 and v from 128 down to
        // 121.
        std::memset(p.u + row * p.uvStride, 128 + (frame % 8), static_cast<std::size_t>(p.uvWidth));
        std::memset(p.v + row * p.uvStride, 128 - (frame % 8), static_cast<std::size_t>(p.uvWidth));
    }
}

// The Vorbis stream beside the picture: a quiet tone.
class Sound {
public:
    // Each step builds on the ones before it: the analysis state needs the encoder settings, the
    // block needs the analysis state. The stream's serial number must differ from the picture's,
    // since it is what tells their pages apart.
    Sound() {
        vorbis_info_init(&info_);
        vorbis_encode_init_vbr(&info_, 1, kSoundRate, 0.1f);
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, 0x50D);
    }
    // Clears in the reverse order of the set-up, as the block and the analysis state refer to
    // info_.
    ~Sound() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The first header on its own page, then the others.
    void Headers(std::vector<unsigned char>& out, bool first) {
        // One call makes all three header packets. They are kept as members because the last two
        // are written only in the second call, after the picture's own first page.
        if (first) {
            vorbis_analysis_headerout(&dsp_, &comment_, &id_, &comments_, &code_);
            ogg_stream_packetin(&stream_, &id_);
        } else {
            ogg_stream_packetin(&stream_, &comments_);
            ogg_stream_packetin(&stream_, &code_);
        }
        // Flushing closes the page even if it is not full, so sound data starts on a fresh one.
        Flush(out);
    }
    // Encodes the next stretch of the tone. Zero samples tells the encoder that the sound has
    // ended, so that must be the last call.
    void Write(long samples, std::vector<unsigned char>& out) {
        if (samples > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(samples));
            // Counting from written_ carries the phase over from the previous call, so the tone
            // has no jump between frames.
            for (long i = 0; i < samples; ++i) buffer[0][i] = 0.2f * std::sin((written_ + i) * 0.06f);
            written_ += samples;
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(samples));
        // The encoder works in blocks of its own size, so one write may complete none, one or
        // several.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet)) ogg_stream_packetin(&stream_, &packet);
        }
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page)) Append(out, page);
    }
    void Flush(std::vector<unsigned char>& out) {
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page)) Append(out, page);
    }

private:
    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    ogg_packet id_, comments_, code_;
    long written_ = 0;
};

}  // namespace

std::vector<unsigned char> Theora(const VideoDesc& desc) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16-pixel blocks, so the size is rounded up: a width of 34 without offset
    // gives 49 & ~15 = 48, a height of 22 gives 32.
    info.frame_width = static_cast<ogg_uint32_t>((desc.offsetX + desc.width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((desc.offsetY + desc.height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(desc.width);
    info.pic_height = static_cast<ogg_uint32_t>(desc.height);
    info.pic_x = static_cast<ogg_uint32_t>(desc.offsetX);
    info.pic_y = static_cast<ogg_uint32_t>(desc.offsetY);
    info.fps_numerator = static_cast<ogg_uint32_t>(desc.fps);
    info.fps_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = desc.format;
    info.quality = desc.quality;
    // The low 6 bits of a granule position count the frames since the last keyframe.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7EAD);

    std::vector<unsigned char> out;
    ogg_packet packet;
    ogg_page page;
    // The beginning-of-stream pages come first, each alone on its page.
    th_encode_flushheader(encoder, &comment, &packet);
    ogg_stream_packetin(&stream, &packet);
    while (ogg_stream_flush(&stream, &page)) Append(out, page);
    Sound* sound = desc.sound ? new Sound : nullptr;
    if (sound) sound->Headers(out, true);
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) ogg_stream_packetin(&stream, &packet);
    while (ogg_stream_flush(&stream, &page)) Append(out, page);
    if (sound) sound->Headers(out, false);

    // 4:2:0 halves the chroma both ways, 4:2:2 only its width, 4:4:4 neither. A 48 by 32 frame has
    // 24 by 16 chroma in 4:2:0.
    const int uvWidth = desc.format == TH_PF_444 ? static_cast<int>(info.frame_width) : info.frame_width / 2;
    const int uvHeight = desc.format == TH_PF_420 ? info.frame_height / 2 : static_cast<int>(info.frame_height);
    std::vector<unsigned char> y(info.frame_width * info.frame_height);
    std::vector<unsigned char> u(static_cast<std::size_t>(uvWidth * uvHeight));
    std::vector<unsigned char> v(u.size());
    // These planes and the encoder's buffer below point at the same three vectors, so what is
    // painted is what gets encoded. The vectors must not be resized from here on.
    const Planes planes{y.data(), u.data(), v.data(), static_cast<int>(info.frame_width), uvWidth,
                        static_cast<int>(info.frame_width), static_cast<int>(info.frame_height), uvWidth, uvHeight};
    th_ycbcr_buffer buffer;
    buffer[0] = {static_cast<int>(info.frame_width), static_cast<int>(info.frame_height),
                 static_cast<int>(info.frame_width), y.data()};
    buffer[1] = {uvWidth, uvHeight, uvWidth, u.data()};
    buffer[2] = {uvWidth, uvHeight, uvWidth, v.data()};

    for (int frame = 0; frame < desc.frames; ++frame) {
        // With stillFrom 3 and stillCount 2, frames 4 and 5 are repeats: they are neither painted
        // nor submitted, as frame 3 already announced them.
        const bool repeated = desc.stillFrom >= 0 && frame > desc.stillFrom && frame <= desc.stillFrom + desc.stillCount;
        if (!repeated) {
            if (desc.paint) desc.paint(frame, planes);
            else MovingBar(frame, planes);
            // The count must be set before the frame it applies to is submitted; the encoder then
            // gives out that many empty packets after it.
            int copies = frame == desc.stillFrom ? desc.stillCount : 0;
            if (copies > 0) th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &copies, sizeof copies);
            th_encode_ycbcr_in(encoder, buffer);
            // The repeats count too: with 10 frames, stillFrom 7 and stillCount 2, frame 7 is the
            // last one submitted, since 7 + 2 reaches 9.
            const bool last = frame + copies >= desc.frames - 1;
            while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
                if (desc.stillAsGaps && packet.bytes == 0) continue;
                ogg_stream_packetin(&stream, &packet);
                if (desc.stillAsGaps) {
                    while (ogg_stream_flush(&stream, &page)) Append(out, page);
                }
            }
            while (ogg_stream_pageout(&stream, &page)) Append(out, page);
        }
        // Outside the condition above, so the sound runs on through repeated frames. At 25 frames
        // a second each gets 22050 / 25 = 882 samples.
        if (sound) sound->Write(kSoundRate / desc.fps, out);
    }
    while (ogg_stream_flush(&stream, &page)) Append(out, page);
    if (sound) {
        // Ending the sound releases the encoder's last blocks, so it has to come before the flush.
        sound->Write(0, out);
        sound->Flush(out);
        delete sound;
    }
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

}  // namespace test_videos
