// The music: one stream resource played once and played again after its
// replay delay, until it is stopped, faded out or replaced.
#include "managers/audio_manager/audio_manager.h"

#include "common/common.h"
#include "managers/resourse_manager.h"

void AudioManager::MusicPlay(const std::string& name, int volume, float delay) {
    m_musicDelay = delay;
    // A duck in progress would otherwise leave the stream volume low for good.
    EndDuck();
    m_musicName = name;
    m_musicStoppedTime = 0.0f;
    if (m_musicChannel != 0 || m_musicStream != 0) MusicStop();

    m_musicStream = g_resourceManager ? g_resourceManager->GetStream(name, 0) : 0;
    if (m_musicStream == 0) g_hge->System_Log("%s", ("can't play music with alies: " + name + ".").c_str());
    // EndDuck has already run, so -1 picks up the restored volume: with 80 ducked to 30 and not
    // changed since, 80 is stored here and used again for the replay.
    if (volume == -1) volume = g_hge->System_GetState(HGE_STREAMVOLUME);
    m_musicVolume = volume;
    m_musicChannel = g_hge->Stream_Play(m_musicStream, false, volume);
}

// Leaves m_musicName alone. UpdateMusic hands that very string to MusicPlay by reference, and
// clearing it here would empty the name before the stream is looked up.
void AudioManager::MusicStop() {
    if (m_musicChannel != 0) g_hge->Channel_Stop(m_musicChannel);
    m_musicChannel = 0;
    m_musicStream = 0;
}

void AudioManager::MusicFadeOut() {
    if (m_musicChannel != 0) g_hge->Channel_SlideTo(m_musicChannel, 0.5f, -2, -101, -1.0f);
    m_musicName.clear();
    // The half-second slide goes on without a handle here. With the channel at 0, UpdateMusic
    // returns at once, so faded music is not replayed.
    m_musicChannel = 0;
    m_musicStream = 0;
}

void AudioManager::SetMusicChannel(HSTREAM stream, HCHANNEL channel) {
    EndDuck();
    m_musicVolume = g_hge->System_GetState(HGE_STREAMVOLUME);
    m_musicDelay = 5.0f;
    // Without a name UpdateMusic has nothing to replay, so an adopted stream plays once.
    m_musicName.clear();
    m_musicStoppedTime = 0.0f;
    if (m_musicChannel != 0 || m_musicStream != 0) MusicStop();
    m_musicStream = stream;
    m_musicChannel = channel;
    if (stream == 0 || channel == 0) g_hge->System_Log("can't set music channel.");
}

void AudioManager::UpdateMusic(float dt) {
    if (m_musicChannel == 0 || g_hge->Channel_IsPlaying(m_musicChannel)) return;
    // Counts only while the channel is silent: a delay of 5 with dt 0.5 replays on the tenth such
    // call, and MusicPlay sets the count back to 0.
    m_musicStoppedTime += dt;
    if (m_musicDelay <= m_musicStoppedTime && m_musicName.size() > 1) MusicPlay(m_musicName, m_musicVolume, m_musicDelay);
}
