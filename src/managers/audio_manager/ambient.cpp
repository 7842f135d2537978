// Ambient sets: background sounds described by an INI file in the
// environmental folder, each started, paused and started again with
// parameters drawn anew.
#include "managers/audio_manager/audio_manager.h"

#include "common/common.h"
#include "common/log_warning.h"
#include "crush.h"
#include "engine/hge_util.h"
#include "helpers/values/trunc_int.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The sound file of a section: ".wav" when the folder holds a file of
// exactly that name, otherwise ".ogg".
std::string AmbientSoundFile(const std::string& folder, const std::string& section) {
    const std::string wav = section + ".wav";
    for (const char* name = g_hge->Resource_EnumFiles((folder + wav).c_str()); name != nullptr;
         name = g_hge->Resource_EnumFiles()) {
        if (wav == name) return folder + wav;
    }
    return folder + section + ".ogg";
}

// The nearest whole percent of the written fraction: 0.57 is 57, though the
// stored 0.57 falls just short of it. The product is rounded to a float
// first, which takes 0.015 to the 1.5 it stands for.
int Percent(float fraction) {
    const float percent = fraction * 100.0f;
    return TruncToInt(std::round(static_cast<double>(percent)));
}

// Lines of a set that say nothing to the settings rules, and keys that no
// sound has, are written to the log: they are most likely mistyped. A file
// of garbage gives a few lines, each cut short, and their count.
void WarnAboutStrayContent(const std::string& file, const std::string& text, const AmbientSetValues& set) {
    const std::size_t kShownLines = 3;
    const std::size_t kShownCharacters = 40;
    const std::vector<engine::IniStrayLine> stray = engine::IniStrayLines(text);
    for (std::size_t i = 0; i < stray.size() && i < kShownLines; ++i) {
        const std::string& line = stray[i].text;
        const std::string shown = line.size() > kShownCharacters ? line.substr(0, kShownCharacters) + "..." : line;
        LogWarning("ambient set " + file + ", line " + ToString(stray[i].number) + ": '" + shown +
                   "' is no section, key=value or comment; it is ignored.");
    }
    if (stray.size() > kShownLines) {
        g_hge->System_Log("WARNING: ambient set %s: %d more lines like these are ignored.", file.c_str(),
                          static_cast<int>(stray.size() - kShownLines));
    }
    for (const auto& section : set) {
        for (const auto& key : section.second) {
            bool known = false;
            for (const AmbientKey& k : kAmbientKeys) known = known || key.first == k.name;
            if (known) continue;
            LogWarning("ambient set " + file + ", [" + section.first + "] " + key.first + ": no such key; it is ignored.");
        }
    }
}

}  // namespace

void AudioManager::AmbientLoad(const std::string& name) {
    const std::string path = m_environmentalFolder + name + ".ini";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_ambientName = name;
        m_ambientText.clear();
        g_hge->System_Log("%s", ("can't find ini file: " + path + "\".").c_str());
        return;
    }
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    // The set that is loaded already, as it is: its sounds play on.
    if (name == m_ambientName && text == m_ambientText && !m_ambientSounds.empty()) return;
    m_ambientName = name;
    m_ambientText = text;
    const AmbientSetValues set = ReadAmbientSet(text);
    WarnAboutStrayContent(path, text, set);
    LoadAmbientSounds(set, engine::IniSectionNames(text), path);
}

void AudioManager::LoadAmbientSounds(const AmbientSetValues& set, const std::vector<std::string>& sections,
                                     const std::string& setFile) {
    for (const std::string& section : sections) {
        const std::string file = AmbientSoundFile(m_ambientFolder, section);
        AmbientData sound;
        sound.effect = g_hge->Effect_Load(file.c_str(), 0);
        if (sound.effect == 0) CRUSH("can't load file: " + file);
        sound.params = ReadAmbientParams(set, section, setFile);
        // A sound of the same name loaded before would otherwise play on,
        // out of reach.
        const auto old = m_ambientSounds.find(section);
        if (old != m_ambientSounds.end()) {
            StopAmbientSound(old->second);
            g_hge->Effect_Free(old->second.effect);
        }
        m_ambientSounds[section] = sound;
    }
}

HCHANNEL AudioManager::StartAmbientSound(AmbientData& sound) {
    const bool looped = GetParamValue(sound, "loop") == 1.0f;
    HCHANNEL channel = 0;
    if (looped) {
        channel = g_hge->Effect_PlayEx(sound.effect, 0, Percent(GetParamValue(sound, "pan")), 1.0f, true);
        // One evaluation after the other, so that a seeded generator gives
        // the same sound every time.
        const float fade = GetParamValue(sound, "fade");
        const int volume = Percent(GetParamValue(sound, "volume"));
        const int pan = Percent(GetParamValue(sound, "pan"));
        g_hge->Channel_SlideTo(channel, fade, volume, pan, 1.0f);
    } else {
        const int volume = Percent(GetParamValue(sound, "volume"));
        channel = g_hge->Effect_PlayEx(sound.effect, volume, Percent(GetParamValue(sound, "pan")), 1.0f, false);
    }
    if (channel != 0) {
        for (SoundParam& param : sound.params) param.reroll = true;
    }
    sound.played = 0.0f;
    return channel;
}

void AudioManager::StopAmbientSound(AmbientData& sound) {
    if (sound.channel != 0) g_hge->Channel_Stop(sound.channel);
    sound.channel = 0;
}

void AudioManager::AmbientPlay() {
    if (!m_ambientNotStarted) return;
    for (auto& entry : m_ambientSounds) {
        AmbientData& sound = entry.second;
        sound.channel = GetParamValue(sound, "delay") <= 0.0f ? StartAmbientSound(sound) : 0;
    }
    m_ambientNotStarted = false;
}

void AudioManager::UpdateAmbient(float dt) {
    if (m_ambientNotStarted) return;
    for (auto& entry : m_ambientSounds) {
        AmbientData& sound = entry.second;
        sound.timer += dt;
        if (sound.channel != 0 && g_hge->Channel_IsPlaying(sound.channel)) {
            // "playtime" seconds into a start, the sound is stopped and retired.
            sound.played += dt;
            const float playtime = GetParamValue(sound, "playtime");
            if (playtime >= 0.0f && sound.played >= playtime) {
                StopAmbientSound(sound);
                sound.finished = true;
            }
            continue;
        }
        if (sound.finished) continue;
        if (sound.waiting) {
            const float delay = GetParamValue(sound, "delay");
            if (delay <= sound.timer) {
                sound.timer -= delay;
                sound.waiting = false;
                sound.channel = StartAmbientSound(sound);
                sound.pausePending = true;
            }
            continue;
        }
        if (sound.pausePending) {
            const float pause = GetParamValue(sound, "pause");
            if (pause > sound.timer) continue;
            sound.timer -= pause;
            sound.pausePending = false;
        }
        sound.channel = StartAmbientSound(sound);
        sound.pausePending = true;
    }
}

void AudioManager::AmbientUnload() {
    for (auto& entry : m_ambientSounds) {
        StopAmbientSound(entry.second);
        g_hge->Effect_Free(entry.second.effect);
    }
    m_ambientSounds.clear();
    m_ambientText.clear();
}
