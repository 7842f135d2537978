// Reads the Theora video stream of an Ogg file: finds the stream among the
// first pages, reads its three headers and decodes one frame per call.
// Other streams of the file (sound) are skipped.
#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdio>
#include <string>

class VideoReader {
public:
    enum class Result { Frame, End, Error };

    VideoReader();
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    // Takes the file, which Close closes, and reads the headers. False with
    // the reason in `error`, the reader then closed.
    bool Open(std::FILE* file, std::string& error);
    // Decodes the next frame into Frame(); an empty packet repeats the last
    // frame. End at the end of the file; Error with the reason.
    Result Next(std::string& error);
    // Reads the next packet without decoding it (Next decodes it): Frame
    // when there is one, End at the end of the file.
    Result Peek();
    // The number of the frame that the next packet shows, counted from 0 by
    // its granule position (an encoder may skip the packets of still
    // frames); after the end, the number of frames of the file.
    ogg_int64_t NextFrameNumber() const { return m_nextFrame; }
    void Close();

    bool IsOpen() const { return m_file != nullptr; }
    const theora_info& Info() const { return m_info; }
    // The last decoded frame; strides may be negative.
    const yuv_buffer& Frame() const { return m_yuv; }
    // Seconds per frame.
    float FrameDuration() const { return m_frameDuration; }

private:
    void ZeroFill();
    bool Fail(const std::string& reason, std::string& error);
    // Bytes read into the sync layer, 0 at the end of the file.
    long ReadChunk();
    // The next whole page of the sync layer, skipping bytes it cannot frame.
    bool NextPage();
    bool FindStream(std::string& error);
    bool ReadHeaders(std::string& error);
    bool CheckStream(std::string& error);

    // The frame number of the packet read, from its granule position, or
    // the one after the last when it carries none.
    ogg_int64_t FrameNumberOf(const ogg_packet& packet) const;

    std::FILE* m_file = nullptr;
    bool m_pending = false;          // a packet read and not yet decoded
    bool m_ended = false;            // the file has no more packets
    ogg_int64_t m_nextFrame = 0;     // see NextFrameNumber
    bool m_hasStream = false;
    bool m_decoderReady = false;
    float m_frameDuration = 0.0f;
    ogg_stream_state m_stream;
    ogg_sync_state m_sync;
    ogg_page m_page;
    ogg_packet m_packet;
    theora_comment m_comment;
    theora_info m_info;
    theora_state m_decoder;
    yuv_buffer m_yuv;
};
