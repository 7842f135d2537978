/*
 * Reads and writes the shared fade state; durations are floored on reading, so a setting of 0
 * restarts the timer with 0.01 seconds.
 */
#include "common/fade.h"


float GetFadeTime() { return g_fadeTime > kMinFadeTime ? g_fadeTime : kMinFadeTime; }
FadeTimer& GetFadeTimer() { return g_fadeTimer; }
void RestartFadeTimer() { g_fadeTimer.Start(GetFadeTime()); }
DWORD GetFadeAlpha() { return g_fadeAlpha; }
void SetFadeAlpha(DWORD colour) { g_fadeAlpha = colour; }
bool IsFadeActive() { return g_fadeActive; }
void SetFadeActive(bool active) { g_fadeActive = active; }
