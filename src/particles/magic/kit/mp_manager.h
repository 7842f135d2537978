// The kit's manager: it loads the emitters of effect files, packs their
// pictures into atlases and keeps every emitter, the loaded ones first and
// the copies after them, by index.
#pragma once

#include "engine/hge.h"
#include "particles/magic/kit/kit_random.h"
#include "particles/magic/kit/mp_atlas.h"
#include "particles/magic/kit/mp_emitter.h"
#include "particles/magic/kit/ptc_file.h"

#include <memory>
#include <string>
#include <vector>

class MP_Manager {
public:
    explicit MP_Manager(HGE* engine);
    virtual ~MP_Manager();
    MP_Manager(const MP_Manager&) = delete;
    MP_Manager& operator=(const MP_Manager&) = delete;

    // `yAxisDown` 1: y grows down the screen (0: up); `seed`: the kit's own
    // random numbers (0 a fixed seed); `engineRandom`: the engine's instead;
    // `tempFolder`: where the kit may keep files of its own.
    void Initialization(int yAxisDown, int seed, bool engineRandom, const char* tempFolder);

    // Loads every emitter of the effect file and keeps the file open until
    // CloseFiles, for its pictures. Returns how many; -1, logged, for a file
    // that cannot be read or has a fault (none of its emitters is loaded).
    int LoadAllEmittersFromFile(const char* path);
    // Packs the pictures of the open files into atlases of width x height
    // (`separateFiles` 1: each file starts an atlas of its own), `step`
    // pixels apart; a picture larger than an atlas is shrunk by `scale` of
    // its size at a time until it fits. Pictures that cannot be loaded or
    // placed are logged; their emitters draw untextured.
    void CreateAtlases(int separateFiles, int width, int height, int step, float scale);
    void CloseFiles();

    // Every emitter, copies included.
    int GetEmitterCount() const { return static_cast<int>(m_emitters.size()); }
    // The first emitter of that name, or null.
    MP_Emitter* GetEmitterByName(const char* name);
    // A copy of the emitter in the first free slot after the loaded
    // emitters, or appended; its index goes to `index`. Null for null.
    MP_Emitter* DuplicateEmitter(const MP_Emitter* emitter, int* index = nullptr);
    // Deletes the copy at `index` and frees its slot for the next copy;
    // loaded emitters and other indices are left alone.
    void ReleaseEmitter(int index);
    // Null outside 0 .. GetEmitterCount() - 1, and for a released copy.
    MP_Emitter* GetEmitter(int index);

    int GetAtlasCount() const { return static_cast<int>(m_atlases.size()); }
    const std::string& GetTempFolder() const { return m_tempFolder; }

private:
    struct OpenFile {
        std::string folder;
        std::vector<PtcImage> images;
        std::size_t firstEmitter, endEmitter;
    };

    // One log line holding text from an effect file, its bytes escaped.
    void LogFileText(const std::string& line);
    // Puts the picture into the last atlas, or a new one; false when neither takes it.
    bool Place(HTEXTURE picture, int width, int height, int step, float scale, AtlasFrame* frame);

    HGE* m_engine;
    KitRandom m_random;
    bool m_yDown = true;
    std::string m_tempFolder;
    std::vector<std::unique_ptr<MP_Emitter>> m_emitters;
    std::size_t m_firstCopy = 0;   // the loaded emitters come before it
    std::vector<OpenFile> m_files;
    std::vector<std::unique_ptr<MP_Atlas>> m_atlases;
    int m_atlasWidth = 0, m_atlasHeight = 0;
    bool m_startAtlas = false;  // the next picture opens a new atlas
};
