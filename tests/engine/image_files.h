// Small image files written in code for the drawing tests.
#pragma once

#include "engine/hge.h"

#include <string>
#include <vector>

namespace test_images {

enum class Kind { kPng, kBmp, kTga };

// Writes 0xAARRGGBB pixels (rows top to bottom) as the given kind; false on failure.
bool Write(const std::string& path, Kind kind, int width, int height, const std::vector<DWORD>& pixels);

// Reads back a 24-bit bottom-up BMP as written by System_Snapshot.
bool ReadBmp(const std::string& path, int* width, int* height, std::vector<DWORD>* pixels);

}  // namespace test_images
