// The screens' fade, shared by every screen: its duration, its timer, the
// overlay colour and whether the overlay shows.
#pragma once

#include "common/fade_timer.h"
#include "engine/hge.h"

// The fade duration as the settings give it, in seconds (1 until then).
extern float g_fadeTime;
// The fade's timer (a fade of 1 second at its beginning until the first
// restart), overlay colour and whether it shows.
extern FadeTimer g_fadeTimer;
extern DWORD g_fadeAlpha;
extern bool g_fadeActive;

// The fade duration in seconds; never 0 or less, whatever the settings say.
float GetFadeTime();
FadeTimer& GetFadeTimer();
// Starts the fade's timer from its beginning, for the fade duration.
void RestartFadeTimer();
DWORD GetFadeAlpha();
void SetFadeAlpha(DWORD colour);
bool IsFadeActive();
void SetFadeActive(bool active);

// The shortest fade: a setting of 0 or less would never let a fade end.
constexpr float kMinFadeTime = 0.01f;
