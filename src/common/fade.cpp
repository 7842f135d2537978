#include "common/fade.h"

float g_fadeTime = 1.0f;
FadeTimer g_fadeTimer = FadeTimer::Started(1.0f);
DWORD g_fadeAlpha = 0;
bool g_fadeActive = false;


float GetFadeTime() { return g_fadeTime > kMinFadeTime ? g_fadeTime : kMinFadeTime; }
FadeTimer& GetFadeTimer() { return g_fadeTimer; }
void RestartFadeTimer() { g_fadeTimer.Start(GetFadeTime()); }
DWORD GetFadeAlpha() { return g_fadeAlpha; }
void SetFadeAlpha(DWORD colour) { g_fadeAlpha = colour; }
bool IsFadeActive() { return g_fadeActive; }
void SetFadeActive(bool active) { g_fadeActive = active; }
