/*
 * Turns file bytes into pictures in stages: the Ogg sync layer cuts them into pages, the chosen
 * stream cuts its pages into packets, and the Theora decoder makes a YUV frame from a packet. Open
 * runs FindStream, ReadHeaders and CheckStream in that order before it starts the decoder, because
 * each step works on what the one before left in the stream and info structures. After that, Peek
 * holds one packet and its frame number, and Next decodes the held packet. A failure in Open or
 * Next closes the reader, so later calls report the end.
 */
#include "gui_common_controls/video_reader.h"

#include <cstring>

namespace {

const long kChunkSize = 8192;
// Larger frames are refused before the decoder allocates for them.
const ogg_uint32_t kMaxFrameSide = 4096;

}  // namespace

VideoReader::VideoReader() { ZeroFill(); }

VideoReader::~VideoReader() { Close(); }

// Leaves m_file alone, since Close still needs it to close the file afterwards.
void VideoReader::ZeroFill() {
    std::memset(&m_stream, 0, sizeof m_stream);
    std::memset(&m_sync, 0, sizeof m_sync);
    std::memset(&m_page, 0, sizeof m_page);
    std::memset(&m_packet, 0, sizeof m_packet);
    std::memset(&m_comment, 0, sizeof m_comment);
    std::memset(&m_info, 0, sizeof m_info);
    std::memset(&m_decoder, 0, sizeof m_decoder);
    std::memset(&m_yuv, 0, sizeof m_yuv);
    m_hasStream = false;
    m_decoderReady = false;
    m_frameDuration = 0.0f;
    m_pending = false;
    m_ended = false;
    m_nextFrame = 0;
}

// An open m_file also marks the Ogg and Theora structures as initialised, so a second call does
// nothing. The stream may be cleared even if none was found, as a zeroed one holds only null
// pointers; the decoder is cleared only once its init has succeeded.
void VideoReader::Close() {
    if (m_file == nullptr) return;
    ogg_stream_clear(&m_stream);
    if (m_decoderReady) theora_clear(&m_decoder);
    theora_comment_clear(&m_comment);
    theora_info_clear(&m_info);
    ogg_sync_clear(&m_sync);
    ZeroFill();
    std::fclose(m_file);
    m_file = nullptr;
}

bool VideoReader::Fail(const std::string& reason, std::string& error) {
    error = reason;
    Close();
    return false;
}

// A missing buffer or a read error gives 0 too, so callers treat both as the end of the file.
long VideoReader::ReadChunk() {
    char* buffer = ogg_sync_buffer(&m_sync, kChunkSize);
    if (buffer == nullptr) return 0;
    const long bytes = static_cast<long>(std::fread(buffer, 1, kChunkSize, m_file));
    ogg_sync_wrote(&m_sync, bytes);
    return bytes;
}

bool VideoReader::NextPage() {
    for (;;) {
        // A negative result means bytes were skipped to find a page start, so the loop asks again;
        // 0 means that more file data is needed.
        const int result = ogg_sync_pageout(&m_sync, &m_page);
        if (result > 0) return true;
        if (result == 0) return false;
    }
}

bool VideoReader::Open(std::FILE* file, std::string& error) {
    Close();
    if (file == nullptr) return Fail("cannot open ogg-file", error);
    // Set before the inits, so that a failure in any later step lets Close release the structures
    // and the file.
    m_file = file;
    ogg_sync_init(&m_sync);
    theora_comment_init(&m_comment);
    theora_info_init(&m_info);
    if (!FindStream(error) || !ReadHeaders(error) || !CheckStream(error)) return false;
    if (theora_decode_init(&m_decoder, &m_info) != 0) return Fail("error during theora_decode_init", error);
    m_decoderReady = true;
    // For example, 30000/1001 gives about 29.97 frames a second and a duration of about 0.0334 s.
    // CheckStream has already ruled out a zero in either number.
    const double fps = static_cast<double>(m_info.fps_numerator) / static_cast<double>(m_info.fps_denominator);
    m_frameDuration = static_cast<float>(1.0 / fps);
    return true;
}

// The beginning-of-stream pages open the file; the first whose packet is a
// Theora header becomes the video stream.
bool VideoReader::FindStream(std::string& error) {
    for (;;) {
        if (ReadChunk() == 0) return Fail("eof searched, terminate...", error);
        while (NextPage()) {
            if (!ogg_page_bos(&m_page)) {
                // Without a video stream the headers cannot be read.
                if (!m_hasStream) return Fail("error during ogg_stream_packetout", error);
                // This page is already out of the sync layer and would be lost if not handed over
                // here. The stream rejects it by serial number if it belongs to another one.
                ogg_stream_pagein(&m_stream, &m_page);
                return true;
            }
            ogg_stream_state test;
            std::memset(&test, 0, sizeof test);
            if (ogg_stream_init(&test, ogg_page_serialno(&m_page)) != 0) {
                return Fail("error during ogg_stream_init", error);
            }
            if (ogg_stream_pagein(&test, &m_page) != 0) {
                ogg_stream_clear(&test);
                return Fail("error during ogg_stream_pagein", error);
            }
            const int got = ogg_stream_packetout(&test, &m_packet);
            if (got < 0) {
                ogg_stream_clear(&test);
                return Fail("error during ogg_stream_packetout", error);
            }
            // Testing m_hasStream first keeps a second Theora stream from writing its header into
            // m_info.
            if (!m_hasStream && got > 0 && theora_decode_header(&m_info, &m_comment, &m_packet) >= 0) {
                // The plain copy hands the stream's buffers to m_stream, so test must not be
                // cleared on this path.
                m_stream = test;
                m_hasStream = true;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }
}

// The comment and setup headers follow the identification header.
bool VideoReader::ReadHeaders(std::string& error) {
    // Starts at 1 because FindStream has already decoded the identification header.
    int headers = 1;
    while (headers < 3) {
        const int got = ogg_stream_packetout(&m_stream, &m_packet);
        if (got < 0) return Fail("error during ogg_stream_packetout", error);
        if (got > 0) {
            if (theora_decode_header(&m_info, &m_comment, &m_packet) < 0) {
                return Fail("error during theora_decode_header (corrupt stream)", error);
            }
            // Leaves before asking for another page; otherwise a file that ends right after its
            // headers would fail here.
            if (++headers == 3) break;
        }
        if (NextPage()) {
            ogg_stream_pagein(&m_stream, &m_page);
        } else if (ReadChunk() == 0) {
            return Fail("eof searched. terminate...", error);
        }
    }
    return true;
}

// Frames of a known chroma layout, a sane size and a rate can be shown.
bool VideoReader::CheckStream(std::string& error) {
    if (m_info.pixelformat != OC_PF_420 && m_info.pixelformat != OC_PF_422 && m_info.pixelformat != OC_PF_444) {
        return Fail("unsupported pixel format", error);
    }
    if (m_info.width == 0 || m_info.height == 0 || m_info.width > kMaxFrameSide || m_info.height > kMaxFrameSide) {
        return Fail("unsupported frame size " + std::to_string(m_info.width) + "x" + std::to_string(m_info.height),
                    error);
    }
    if (m_info.fps_numerator == 0 || m_info.fps_denominator == 0) return Fail("no frame rate in stream", error);
    return true;
}

// With m_nextFrame at 10, a packet without a position gets 10, one for frame 12 gets 12, and one
// for frame 7 gets 10.
ogg_int64_t VideoReader::FrameNumberOf(const ogg_packet& packet) const {
    if (packet.granulepos < 0) return m_nextFrame;
    // The decoder's state is only read here.
    const ogg_int64_t frame = theora_granule_frame(const_cast<theora_state*>(&m_decoder), packet.granulepos);
    // A granule position behind the count (a broken stream) does not turn time back.
    return frame < m_nextFrame ? m_nextFrame : frame;
}

VideoReader::Result VideoReader::Peek() {
    if (m_file == nullptr || m_ended) return Result::End;
    // Repeated calls keep the same packet. Its data lies in the stream's buffers, so no page may
    // be added until Next has used it.
    if (m_pending) return Result::Frame;
    // Pages already in the sync layer go first; the file is read only when
    // none is left.
    for (;;) {
        const int got = ogg_stream_packetout(&m_stream, &m_packet);
        if (got > 0) break;
        if (got < 0) continue;  // a gap in the stream: take the packets after it
        if (NextPage()) {
            ogg_stream_pagein(&m_stream, &m_page);
        } else if (ReadChunk() == 0) {
            // m_nextFrame keeps the number after the last frame, which lets a caller time the end
            // of the video.
            m_ended = true;
            return Result::End;
        }
    }
    m_pending = true;
    m_nextFrame = FrameNumberOf(m_packet);
    return Result::Frame;
}

VideoReader::Result VideoReader::Next(std::string& error) {
    if (Peek() == Result::End) return Result::End;
    m_pending = false;
    // Counted before decoding, so it is ready as the number of a following packet that carries no
    // position.
    ++m_nextFrame;
    // Other results, such as the one for a repeated frame, are not errors.
    if (theora_decode_packetin(&m_decoder, &m_packet) == OC_BADPACKET) {
        Fail("error during theora_decode_packetin...", error);
        return Result::Error;
    }
    // The planes in m_yuv point into the decoder's memory, so they must be used before the next
    // decode or Close.
    if (theora_decode_YUVout(&m_decoder, &m_yuv) != 0) {
        Fail("error during theora_decode_YUVout...", error);
        return Result::Error;
    }
    return Result::Frame;
}
