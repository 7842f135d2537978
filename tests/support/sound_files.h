// Sound files made in code for the sound tests and benchmarks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test_sounds {

// Sample generator: frame index and channel to a value in -1..1.
using Wave = std::function<float(long frame, int channel)>;

// A PCM WAV file (8, 16, 24 or 32-bit integer samples).
std::vector<unsigned char> Wav(int rate, int channels, int bits, long frames, const Wave& wave);
// An Ogg Vorbis file of exactly `frames` frames.
std::vector<unsigned char> Ogg(int rate, int channels, long frames, const Wave& wave);

float Sine(long frame, int channel);

}  // namespace test_sounds
