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

// A decoded frame, YUV 4:2:0: luma planes of y_width x y_height, chroma of
// half that; strides may be negative.
struct VideoFrame {
    int y_width = 0;
    int y_height = 0;
    int y_stride = 0;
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

    std::FILE* m_file = nullptr;
    bool m_hasStream = false;
    bool m_decoderReady = false;
    float m_frameDuration = 0.0f;
    // The Ogg and Theora decoder state, kept out of this header.
    struct Codec;
    std::unique_ptr<Codec> m_codec;
};
