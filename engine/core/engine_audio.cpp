#include "engine/core/engine.h"

#include "engine/audio/audio.h"

namespace engine {

HEFFECT Engine::Effect_Load(const char*, DWORD) { return 0; }
void Engine::Effect_Free(HEFFECT) {}
HCHANNEL Engine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff, 100, 0, 1.0f, false); }
HCHANNEL Engine::Effect_PlayEx(HEFFECT, int, int, float, bool) { return 0; }
HMUSIC Engine::Music_Load(const char*, DWORD) { return 0; }
void Engine::Music_Free(HMUSIC) {}
void Engine::Music_SetAmplification(HMUSIC, int) {}
HSTREAM Engine::Stream_Load(const char*, DWORD) { return 0; }
void Engine::Stream_Free(HSTREAM) {}
HCHANNEL Engine::Stream_Play(HSTREAM, bool, int) { return 0; }
void Engine::Channel_Pause(HCHANNEL) {}
void Engine::Channel_Resume(HCHANNEL) {}
void Engine::Channel_Stop(HCHANNEL) {}
void Engine::Channel_PauseAll() {}
void Engine::Channel_ResumeAll() {}
bool Engine::Channel_IsPlaying(HCHANNEL) { return false; }
float Engine::Channel_GetLength(HCHANNEL) { return 0; }
void Engine::Channel_SlideTo(HCHANNEL, float, int, int, float) {}

}  // namespace engine
