/*
 * Bytes pass from the file through ReadChunk into the Ogg sync layer, come out as pages, go into
 * the stream state and leave it as packets for the Theora decoder. Open must succeed first: it
 * picks the stream, reads the headers, checks them and only then creates the decoder. After that
 * Peek fetches a packet and Next decodes it, fetching one itself if none is pending. All steps
 * share the state in Codec, and a failure in any of them closes the reader.
 */
#include "video/video_reader.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstring>

namespace {

const long kChunkSize = 8192;
// Larger frames are refused before the decoder allocates for them.
const ogg_uint32_t kMaxFrameSide = 4096;

}  // namespace

// The sync state owns the raw bytes that a page points into, and the stream state owns the bytes
// of a packet. The planes in yuv belong to the decoder.
struct VideoReader::Codec {
    ogg_stream_state stream;
    ogg_sync_state sync;
    ogg_page page;
    ogg_packet packet;
    theora_comment comment;
    theora_info info;
    theora_state decoder;
    yuv_buffer yuv;
};

VideoReader::VideoReader() : m_codec(std::make_unique<Codec>()) { ZeroFill(); }

VideoReader::~VideoReader() { Close(); }

// Zeroed library states hold no pointers, so Close can clear a stream that FindStream never set.
// m_file is left alone, as Close still needs it afterwards.
void VideoReader::ZeroFill() {
    std::memset(&m_codec->stream, 0, sizeof m_codec->stream);
    std::memset(&m_codec->sync, 0, sizeof m_codec->sync);
    std::memset(&m_codec->page, 0, sizeof m_codec->page);
    std::memset(&m_codec->packet, 0, sizeof m_codec->packet);
    std::memset(&m_codec->comment, 0, sizeof m_codec->comment);
    std::memset(&m_codec->info, 0, sizeof m_codec->info);
    std::memset(&m_codec->decoder, 0, sizeof m_codec->decoder);
    std::memset(&m_codec->yuv, 0, sizeof m_codec->yuv);
    m_hasStream = false;
    m_decoderReady = false;
    m_frameDuration = 0.0f;
    m_pending = false;
    m_ended = false;
    m_nextFrame = 0;
}

// An open file is the mark that there is something to release, so a second call, or the destructor
// after a failure, does nothing.
void VideoReader::Close() {
    if (m_file == nullptr) return;
    ogg_stream_clear(&m_codec->stream);
    // The decoder state points to the info, so it goes before theora_info_clear. It exists only
    // once theora_decode_init has succeeded.
    if (m_decoderReady) theora_clear(&m_codec->decoder);
    theora_comment_clear(&m_codec->comment);
    theora_info_clear(&m_codec->info);
    ogg_sync_clear(&m_codec->sync);
    ZeroFill();
    std::fclose(m_file);
    m_file = nullptr;
}

bool VideoReader::Fail(const std::string& reason, std::string& error) {
    error = reason;
    Close();
    return false;
}

// The sync layer lends a buffer and learns from ogg_sync_wrote how much of it was filled. A file
// of 20000 bytes gives 8192, 8192, 3616 and then 0; a read error with no bytes looks like the end
// too.
long VideoReader::ReadChunk() {
    char* buffer = ogg_sync_buffer(&m_codec->sync, kChunkSize);
    if (buffer == nullptr) return 0;
    const long bytes = static_cast<long>(std::fread(buffer, 1, kChunkSize, m_file));
    ogg_sync_wrote(&m_codec->sync, bytes);
    return bytes;
}

bool VideoReader::NextPage() {
    for (;;) {
        // A negative result means bytes were skipped to regain a page boundary, so the search goes
        // on. Zero means more bytes are needed, which the caller gets from ReadChunk.
        const int result = ogg_sync_pageout(&m_codec->sync, &m_codec->page);
        if (result > 0) return true;
        if (result == 0) return false;
    }
}

bool VideoReader::Open(std::FILE* file, std::string& error) {
    Close();
    if (file == nullptr) return Fail("cannot open ogg-file", error);
    m_file = file;
    ogg_sync_init(&m_codec->sync);
    theora_comment_init(&m_codec->comment);
    theora_info_init(&m_codec->info);
    // The checks run before the decoder is created and before the frame rate is used as a divisor.
    // Each step reports through Fail, so the reader is already closed here.
    if (!FindStream(error) || !ReadHeaders(error) || !CheckStream(error)) return false;
    if (theora_decode_init(&m_codec->decoder, &m_codec->info) != 0) return Fail("error during theora_decode_init", error);
    m_decoderReady = true;
    // A rate of 30000/1001 gives about 29.97 frames and so about 0.0334 seconds per frame.
    const double fps = static_cast<double>(m_codec->info.fps_numerator) / static_cast<double>(m_codec->info.fps_denominator);
    m_frameDuration = static_cast<float>(1.0 / fps);
    return true;
}

// The beginning-of-stream pages open the file; the first whose packet is a
// Theora header becomes the video stream.
bool VideoReader::FindStream(std::string& error) {
    for (;;) {
        if (ReadChunk() == 0) return Fail("eof searched, terminate...", error);
        while (NextPage()) {
            if (!ogg_page_bos(&m_codec->page)) {
                // Without a video stream the headers cannot be read.
                if (!m_hasStream) return Fail("error during ogg_stream_packetout", error);
                // This page has already left the sync layer and would be lost if not handed over
                // now. A page of another stream is refused by its serial number, which is how
                // sound pages drop out here and in the later loops.
                ogg_stream_pagein(&m_codec->stream, &m_codec->page);
                return true;
            }
            ogg_stream_state test;
            std::memset(&test, 0, sizeof test);
            if (ogg_stream_init(&test, ogg_page_serialno(&m_codec->page)) != 0) {
                return Fail("error during ogg_stream_init", error);
            }
            if (ogg_stream_pagein(&test, &m_codec->page) != 0) {
                ogg_stream_clear(&test);
                return Fail("error during ogg_stream_pagein", error);
            }
            const int got = ogg_stream_packetout(&test, &m_codec->packet);
            if (got < 0) {
                ogg_stream_clear(&test);
                return Fail("error during ogg_stream_packetout", error);
            }
            // Once a stream is chosen the header call is skipped, so a second video stream cannot
            // overwrite the info and comment.
            if (!m_hasStream && got > 0 && theora_decode_header(&m_codec->info, &m_codec->comment, &m_codec->packet) >= 0) {
                // The plain copy hands the buffers of test over to the codec, so test must not be
                // cleared on this path.
                m_codec->stream = test;
                m_hasStream = true;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }
}

// The comment and setup headers follow the identification header.
bool VideoReader::ReadHeaders(std::string& error) {
    // FindStream has already consumed the identification header.
    int headers = 1;
    while (headers < 3) {
        const int got = ogg_stream_packetout(&m_codec->stream, &m_codec->packet);
        if (got < 0) return Fail("error during ogg_stream_packetout", error);
        if (got > 0) {
            if (theora_decode_header(&m_codec->info, &m_codec->comment, &m_codec->packet) < 0) {
                return Fail("error during theora_decode_header (corrupt stream)", error);
            }
            // Leaving at once avoids asking for another page, which a file that ends after its
            // headers could not supply.
            if (++headers == 3) break;
        }
        if (NextPage()) {
            ogg_stream_pagein(&m_codec->stream, &m_codec->page);
        } else if (ReadChunk() == 0) {
            return Fail("eof searched. terminate...", error);
        }
    }
    return true;
}

// Frames of a known chroma layout, a sane size and a rate can be shown.
bool VideoReader::CheckStream(std::string& error) {
    const int format = m_codec->info.pixelformat;
    if (format != OC_PF_420 && format != OC_PF_422 && format != OC_PF_444) {
        return Fail("unsupported pixel format", error);
    }
    if (m_codec->info.width == 0 || m_codec->info.height == 0 || m_codec->info.width > kMaxFrameSide || m_codec->info.height > kMaxFrameSide) {
        return Fail("unsupported frame size " + std::to_string(m_codec->info.width) + "x" + std::to_string(m_codec->info.height),
                    error);
    }
    // A zero denominator would divide by zero in Open, and a zero numerator would give an endless
    // frame duration.
    if (m_codec->info.fps_numerator == 0 || m_codec->info.fps_denominator == 0) return Fail("no frame rate in stream", error);
    return true;
}

long long VideoReader::FrameNumberOfPacket() const {
    const ogg_int64_t granule = m_codec->packet.granulepos;
    // Ogg gives a granule position only to the last packet completed on a page; the others carry
    // -1 and are numbered by counting.
    if (granule < 0) return m_nextFrame;
    // With m_nextFrame at 10, a position for frame 14 moves the count to 14, and one for frame 7
    // leaves it at 10.
    const long long frame = theora_granule_frame(&m_codec->decoder, granule);
    // A granule position behind the count (a broken stream) does not turn time back.
    return frame < m_nextFrame ? m_nextFrame : frame;
}

VideoReader::Result VideoReader::Peek() {
    if (m_file == nullptr || m_ended) return Result::End;
    // Until Next takes the packet, repeated calls fetch nothing, so its bytes stay valid in the
    // stream state.
    if (m_pending) return Result::Frame;
    // Pages already in the sync layer go first; the file is read only when
    // none is left.
    for (;;) {
        const int got = ogg_stream_packetout(&m_codec->stream, &m_codec->packet);
        if (got > 0) break;
        if (got < 0) continue;  // a gap in the stream: take the packets after it
        if (NextPage()) {
            ogg_stream_pagein(&m_codec->stream, &m_codec->page);
        } else if (ReadChunk() == 0) {
            m_ended = true;
            return Result::End;
        }
    }
    m_pending = true;
    m_nextFrame = FrameNumberOfPacket();
    return Result::Frame;
}

VideoReader::Result VideoReader::Next(std::string& error) {
    if (Peek() == Result::End) return Result::End;
    m_pending = false;
    // If Peek set the number to 14, it becomes 15 here, the guess for the following packet when
    // that carries no position.
    ++m_nextFrame;
    // Other results, such as the one for a repeated frame, go on to the YUV output. After an error
    // the reader is closed, so later calls return End.
    if (theora_decode_packetin(&m_codec->decoder, &m_codec->packet) == OC_BADPACKET) {
        Fail("error during theora_decode_packetin...", error);
        return Result::Error;
    }
    if (theora_decode_YUVout(&m_codec->decoder, &m_codec->yuv) != 0) {
        Fail("error during theora_decode_YUVout...", error);
        return Result::Error;
    }
    return Result::Frame;
}

VideoPicture VideoReader::Info() const {
    const theora_info& info = m_codec->info;
    return {info.offset_x, info.offset_y, info.frame_width, info.frame_height};
}

// The planes are not copied: the pointers hold until the next call of Next or Close. Before the
// first decoded frame they are null and the sizes 0.
VideoFrame VideoReader::Frame() const {
    const yuv_buffer& yuv = m_codec->yuv;
    return {yuv.y_width, yuv.y_height, yuv.y_stride, yuv.uv_width, yuv.uv_height, yuv.uv_stride, yuv.y, yuv.u, yuv.v};
}
