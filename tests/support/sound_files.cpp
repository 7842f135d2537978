/*
 * Builds complete sound files in memory, WAV and Ogg Vorbis, from a function that gives the sample
 * for a frame and a channel. Wav lays out the header and the samples itself through the small byte
 * writers; Ogg feeds its samples to the Vorbis encoder and copies out the pages that come back.
 * Both return the bytes to the caller and touch no disk.
 */
#include "tests/support/sound_files.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vorbis/vorbisenc.h>

namespace test_sounds {

namespace {

// Writes the low byte first, as RIFF wants: 300 in two bytes becomes 44, 1.
void Put(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void Append(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// The channel shifts the phase by one radian, so the channels differ and a swap of them can be
// told.
float Sine(long frame, int channel) { return 0.5f * std::sin(frame * 0.05f + channel); }

std::vector<unsigned char> Wav(int rate, int channels, int bits, long frames, const Wave& wave) {
    const int block = channels * bits / 8;
    const std::uint32_t data = static_cast<std::uint32_t>(frames * block);
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    // 36 is what follows this field before the samples: 4 for the WAVE tag, 24 for the format
    // chunk and 8 for the data header. An odd data size adds its pad byte: three mono 8-bit frames
    // give 36 + 3 + 1 = 40.
    Put(out, 36 + data + (data & 1), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * block, 4);
    Put(out, block, 2);
    Put(out, bits, 2);
    PutTag(out, "data");
    Put(out, data, 4);
    for (long f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const double v = std::fmax(-1.0, std::fmin(1.0, wave(f, c)));
            if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
                Put(out, static_cast<std::uint32_t>(std::lround(v * 127) + 128), 1);
            } else {
                const double scale = std::ldexp(1.0, bits - 1) - 1;
                Put(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * scale))), bits / 8);
            }
        }
    }
    if (data & 1) out.push_back(0);
    return out;
}

std::vector<unsigned char> Ogg(int rate, int channels, long frames, const Wave& wave) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.3f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<unsigned char> out;
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // Flushing the headers closes their last page, so the audio starts on a new one, as Vorbis in
    // Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) Append(out, page);

    long done = 0;
    bool eos = false;
    while (!eos) {
        // 10000 frames go in as 4096, 4096 and 1808; the next round has none left and writes zero,
        // which tells the encoder to finish and mark its last packet.
        const long n = std::min(4096L, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = wave(done + i, c);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace test_sounds
