// Voice lines: sound effects played at the characters volume, one remembered
// at a time so that it can be faded or stopped.
#include "managers/audio_manager/audio_manager.h"

#include "common/common.h"
#include "helpers/values/trunc_int.h"
#include "managers/resourse_manager.h"

#include <algorithm>

float AudioManager::PlayReplic(const std::string& name) {
    if (name.empty()) return -1.0f;
    const HEFFECT sound = g_resourceManager ? g_resourceManager->GetEffect(name, 0) : 0;
    if (sound == 0) return -1.0f;
    const HCHANNEL channel = g_hge->Effect_PlayEx(sound, m_charactersVolume, 0, 1.0f, false);
    if (channel == 0) return -1.0f;
    m_replicChannel = channel;
    return g_hge->Channel_GetLength(channel);
}

void AudioManager::FadeOutReplic(float time) {
    if (m_replicChannel != 0) g_hge->Channel_SlideTo(m_replicChannel, time, -2, -101, -1.0f);
    m_replicChannel = 0;
}

void AudioManager::StopReplic() {
    if (m_replicChannel != 0) g_hge->Channel_Stop(m_replicChannel);
    m_replicChannel = 0;
}

void AudioManager::SetCharactersVolume(float value) { m_charactersVolume = std::clamp(TruncToInt(value), 0, 100); }
