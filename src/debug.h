// The debug resources: the system font and the system cursor. The failure
// reporting they use is in crush.h.
#pragma once

#include "crush.h"

class hgeFont;
class hgeAnimation;

// The system font's file, from the program folder.
inline constexpr const char* kSystemFontPath = "assets/system/font/font.fnt";

extern hgeFont* g_systemFont;          // the developer font, from InitDebug to ReleaseDebug
extern hgeAnimation* g_systemCursor;   // the system cursor animation, never deleted
extern int g_debugInitCount;

// Creates the system font and the system cursor animation; once per process.
void InitDebug();
// Deletes the system font.
void ReleaseDebug();
