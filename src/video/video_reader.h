// Reads the Theora video stream of an Ogg file: finds the stream among the
// first pages, reads its three headers and decodes one frame per call.
// Other streams of the file (sound) are skipped.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// The picture inside the coded frame, which is padded to whole blocks.
struct VideoPicture {
    unsigned offset_x = 0;
    unsigned offset_y = 0;
    unsigned frame_width = 0;
    unsigned frame_height = 0;
};

// A decoded frame: the luma plane of y_width x y_height, the chroma planes
// of uv_width x uv_height (half, or all, of each side: 4:2:0, 4:2:2, 4:4:4);
// strides may be negative.
struct VideoFrame {
    int y_width = 0;
    int y_height = 0;
    int y_stride = 0;
    int uv_width = 0;
    int uv_height = 0;
    int uv_stride = 0;
    const unsigned char* y = nullptr;
    const unsigned char* u = nullptr;
    const unsigned char* v = nullptr;
};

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
    long long NextFrameNumber() const { return m_nextFrame; }
    void Close();

    bool IsOpen() const { return m_file != nullptr; }
    VideoPicture Info() const;
    // The last decoded frame.
    VideoFrame Frame() const;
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
    long long FrameNumberOfPacket() const;

    std::FILE* m_file = nullptr;
    bool m_pending = false;          // a packet read and not yet decoded
    bool m_ended = false;            // the file has no more packets
    long long m_nextFrame = 0;       // see NextFrameNumber
    bool m_hasStream = false;
    bool m_decoderReady = false;
    float m_frameDuration = 0.0f;
    // The Ogg and Theora decoder state, kept out of this header.
    struct Codec;
    std::unique_ptr<Codec> m_codec;
};
