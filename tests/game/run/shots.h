// Snapshots of the running game read back for pixel checks.
#pragma once

#include "engine/gfx/image_codec.h"
#include "test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// Decodes a snapshot file into pixels and reads single colours from it, which tests compare per
// channel within a tolerance.
struct Shot {
    engine::Image image;
    // Rows lie end to end: at width 1024, (100, 2) is index 2148. Bounds are unchecked, so x past
    // the width reads the next row.
    DWORD At(int x, int y) const { return image.pixels[static_cast<std::size_t>(y) * image.width + x]; }
};

inline Shot ReadShot(const std::string& path) {
    Shot shot;
    const std::string bytes = testing_support::ReadFile(path);
    std::string error;
    // A failed decode fails the test but still returns the shot; check image.width before At.
    EXPECT_TRUE(engine::DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &shot.image,
                                    &error))
        << path << ": " << error;
    return shot;
}

// 0x5B391C splits into 91, 57, 28; the top byte is ignored.
inline int Red(DWORD c) { return (c >> 16) & 0xFF; }
inline int Green(DWORD c) { return (c >> 8) & 0xFF; }
inline int Blue(DWORD c) { return c & 0xFF; }

// The colour is the expected one within a few steps per channel.
inline ::testing::AssertionResult Near(DWORD got, int r, int g, int b, int slack = 3) {
    // Inclusive: slack 3 around 40 accepts 37 to 43.
    if (std::abs(Red(got) - r) <= slack && std::abs(Green(got) - g) <= slack && std::abs(Blue(got) - b) <= slack) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << "got " << Red(got) << ", " << Green(got) << ", " << Blue(got) << ", expected " << r << ", " << g << ", " << b;
    return ::testing::AssertionFailure() << text.str();
}

