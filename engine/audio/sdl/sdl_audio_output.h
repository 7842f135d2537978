// The sound device: SDL audio at 44.1 kHz stereo float, pulling samples from
// a fill function on SDL's audio thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

class SdlAudioOutput {
public:
    using Fill = std::function<void(float* out, int frames)>;

    ~SdlAudioOutput() { Close(); }
    bool Open(int rate, Fill fill, std::string* error);
    void Close();
    bool IsOpen() const { return device_ != 0; }

private:
    static void Callback(void* self, unsigned char* stream, int len);

    Fill fill_;
    unsigned device_ = 0;
    bool started_ = false;
};

}  // namespace engine
