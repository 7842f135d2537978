// The debug resources: the system font and the system cursor. The failure
// reporting they use is in crush.h.
#pragma once

#include "common/global_owner.h"
#include "process_state.h"
#include "crush.h"

class hgeFont;
class hgeAnimation;

// The system font's file, from the program folder.
inline constexpr const char* kSystemFontPath = "assets/system/font/font.fnt";

extern hgeFont* g_systemFont;          // the developer font, from InitDebug to ReleaseDebug
extern hgeAnimation* g_systemCursor;   // the system cursor animation, kept to the process's end
extern int g_debugInitCount;

// Creates the system font into `font` (the game's owner) and the system
// cursor animation; once per process.
void InitDebug(GlobalOwner<hgeFont>& font);
// Deletes the system font.
void ReleaseDebug(GlobalOwner<hgeFont>& font);
// The owner of the system cursor animation: SystemCursorOwner, of
// process_state.h.
