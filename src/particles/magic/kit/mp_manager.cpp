/*
 * Loads effect files, packs their pictures into atlases and keeps the emitters in one indexed
 * list. The expected order is Initialization, loading the files, CreateAtlases and then
 * CloseFiles, because the atlas step needs the file records that closing drops. Emitters from
 * files fill the front of the list; from m_firstCopy on come the duplicates, whose slots are
 * emptied and used again. An index therefore keeps its meaning for as long as its emitter lives.
 */
#include "particles/magic/kit/mp_manager.h"

#include "common/log_text.h"

#include <map>

namespace {

const int kLargestAtlas = 8192;

}  // namespace

// Until Initialization runs, numbers come from the kit's own generator with its fixed seed.
MP_Manager::MP_Manager(HGE* engine) : m_engine(engine), m_random(nullptr, 0) {}

MP_Manager::~MP_Manager() = default;

// Effect files and the names in them may hold any bytes: the line is escaped.
void MP_Manager::LogFileText(const std::string& line) {
    // The text goes in as an argument, not as the format, so a percent sign in a file name does no
    // harm.
    m_engine->System_Log("%s", EscapedForLog(line).c_str());
}

// Call it before loading: an emitter gets the value of m_yDown when it is made, and a later change
// does not reach it.
void MP_Manager::Initialization(int yAxisDown, int seed, bool engineRandom, const char* tempFolder) {
    m_yDown = yAxisDown != 0;
    m_random = KitRandom(engineRandom ? m_engine : nullptr, seed);
    m_tempFolder = tempFolder != nullptr ? tempFolder : "";
}

// Returns the number of emitters in the file, or -1 when it can't be read or parsed.
int MP_Manager::LoadAllEmittersFromFile(const char* path) {
    if (m_engine == nullptr || path == nullptr) return -1;
    DWORD size = 0;
    void* data = m_engine->Resource_Load(path, &size);
    if (data == nullptr) {
        LogFileText(std::string("Effect file ") + path + ": can't read it");
        return -1;
    }
    const std::string text(static_cast<const char*>(data), size);
    // The text is already copied, so the buffer can go before parsing and the error return below
    // has nothing to free.
    m_engine->Resource_Free(data);

    PtcFile file;
    std::string error;
    if (!ParsePtc(text, &file, &error)) {
        LogFileText(std::string("Effect file ") + path + ": " + error);
        return -1;
    }
    const std::string name = path;
    const std::size_t slash = name.find_last_of("/\\");
    // Picture names are relative to the effect file: "fx/magic/fire.ptc" gives the folder
    // "fx/magic/", and a path without a slash gives an empty one.
    OpenFile open{slash == std::string::npos ? "" : name.substr(0, slash + 1), file.images, m_emitters.size(), 0};
    for (const PtcEmitter& emitter : file.emitters) {
        m_emitters.push_back(std::make_unique<MP_Emitter>(m_engine, emitter.name, emitter.params, &m_random, m_yDown));
    }
    open.endEmitter = m_emitters.size();
    // Everything loaded so far counts as an original. With 3 emitters present and 2 more loaded,
    // the file owns indices 3 and 4 and copies start at 5. Load all files before duplicating, or
    // earlier copies fall below this mark and can't be released.
    m_firstCopy = m_emitters.size();
    m_files.push_back(open);
    return static_cast<int>(file.emitters.size());
}

void MP_Manager::CreateAtlases(int separateFiles, int width, int height, int step, float scale) {
    if (m_engine == nullptr) return;
    if (width < 1 || height < 1 || width > kLargestAtlas || height > kLargestAtlas || step < 0) {
        m_engine->System_Log("Effect atlases: bad size %dx%d or step %d", width, height, step);
        return;
    }
    m_atlasWidth = width;
    m_atlasHeight = height;
    for (std::size_t f = 0; f < m_files.size(); ++f) {
        const OpenFile& file = m_files[f];
        // With separate files, the first picture placed for each file opens a new atlas.
        m_startAtlas = separateFiles != 0;
        // One map per file, so two files may use the same image name for different pictures.
        std::map<std::string, AtlasFrame> frames;
        for (const PtcImage& image : file.images) {
            const std::string path = file.folder + image.file;
            const HTEXTURE picture = m_engine->Texture_Load(path.c_str(), 0, false);
            AtlasFrame frame;
            if (picture == 0) {
                LogFileText("Effect atlases: can't load the picture " + path);
            } else if (!Place(picture, m_engine->Texture_GetWidth(picture, true),
                              m_engine->Texture_GetHeight(picture, true), step, scale, &frame)) {
                LogFileText("Effect atlases: no room for the picture " + path);
            }
            // Place has copied the pixels by now, so the source texture is no longer needed.
            if (picture != 0) m_engine->Texture_Free(picture);
            // A picture that failed is stored too, with a default frame.
            frames[image.name] = frame;
        }
        for (std::size_t e = file.firstEmitter; e < file.endEmitter; ++e) {
            const auto found = frames.find(m_emitters[e]->GetImageName());
            if (found != frames.end()) m_emitters[e]->SetFrame(found->second);
        }
    }
    // Filling waits until all pictures are placed, since an atlas takes no more after Upload.
    for (const auto& atlas : m_atlases) {
        if (!atlas->Upload()) m_engine->System_Log("Effect atlases: can't fill an atlas texture");
        for (const auto& emitter : m_emitters) {
            if (!emitter) continue;
            AtlasFrame frame = emitter->GetFrame();
            // Every frame is offered to every atlas; Rehome changes only those placed in that
            // atlas's replaced texture.
            atlas->Rehome(&frame);
            emitter->SetFrame(frame);
        }
    }
}

bool MP_Manager::Place(HTEXTURE picture, int width, int height, int step, float scale, AtlasFrame* frame) {
    // The width of the texture itself, which can exceed the picture's: a picture 300 wide may sit
    // in a texture 512 wide, and its rows are then 512 pixels apart.
    const int pitch = m_engine->Texture_GetWidth(picture, false);
    if (width < 1 || height < 1 || pitch < width) return false;
    float factor = 1.0f;
    // Lowers the size factor by `scale` until the picture fits an empty atlas. For a width of
    // 1000, an atlas of 512 and a scale of 0.25, it goes from 1 to 0.75 (750) to 0.5 (500).
    while (factor > 0.0f && (static_cast<float>(width) * factor > static_cast<float>(m_atlasWidth) ||
                             static_cast<float>(height) * factor > static_cast<float>(m_atlasHeight))) {
        // A step that is not positive would never end the loop; written this way the test also
        // catches NaN.
        if (!(scale > 0.0f)) return false;
        factor -= scale;
    }
    if (factor <= 0.0f) return false;
    const DWORD* pixels = m_engine->Texture_Lock(picture, true, 0, 0, 0, 0);
    if (pixels == nullptr) return false;
    // Only the newest atlas is tried; room left in earlier ones stays unused.
    bool placed = !m_startAtlas && !m_atlases.empty() &&
                  m_atlases.back()->Add(pixels, pitch, width, height, factor, step, frame);
    if (!placed) {
        auto atlas = std::make_unique<MP_Atlas>(m_engine, m_atlasWidth, m_atlasHeight);
        placed = atlas->Add(pixels, pitch, width, height, factor, step, frame);
        // An atlas that could not take the picture is dropped here and frees its texture, and
        // m_startAtlas stays set for the next picture.
        if (placed) {
            m_atlases.push_back(std::move(atlas));
            m_startAtlas = false;
        }
    }
    m_engine->Texture_Unlock(picture);
    return placed;
}

// The emitters and atlases stay; only the records that CreateAtlases works from are dropped.
void MP_Manager::CloseFiles() { m_files.clear(); }

MP_Emitter* MP_Manager::GetEmitterByName(const char* name) {
    if (name == nullptr) return nullptr;
    // Copies carry the name of their original but stand after it, so the search meets the original
    // first. Released slots are skipped.
    for (const auto& emitter : m_emitters) {
        if (emitter && emitter->GetEmitterName() == name) return emitter.get();
    }
    return nullptr;
}

MP_Emitter* MP_Manager::DuplicateEmitter(const MP_Emitter* emitter, int* index) {
    if (emitter == nullptr) return nullptr;
    std::size_t slot = m_emitters.size();
    // Takes the first empty slot among the copies, so repeated duplicating and releasing does not
    // grow the list.
    for (std::size_t i = m_firstCopy; i < m_emitters.size(); ++i) {
        if (!m_emitters[i]) {
            slot = i;
            break;
        }
    }
    // The list holds pointers, so growing it moves no emitter and `emitter` stays valid even when
    // it belongs to this list.
    if (slot == m_emitters.size()) m_emitters.emplace_back();
    m_emitters[slot] = emitter->Duplicate();
    if (index != nullptr) *index = static_cast<int>(slot);
    return m_emitters[slot].get();
}

void MP_Manager::ReleaseEmitter(int index) {
    // Originals can't be released, since later duplicates are made from them.
    if (index < static_cast<int>(m_firstCopy) || index >= GetEmitterCount()) return;
    // A gap in the middle stays so that other indices hold; empty slots at the end are cut. With
    // copies 5, 6 and 7, releasing 6 leaves a gap, and releasing 7 then removes both.
    m_emitters[static_cast<std::size_t>(index)].reset();
    while (m_emitters.size() > m_firstCopy && !m_emitters.back()) m_emitters.pop_back();
}

MP_Emitter* MP_Manager::GetEmitter(int index) {
    // Null for an index out of range; a released slot gives null as well, through its empty
    // pointer.
    if (index < 0 || index >= GetEmitterCount()) return nullptr;
    return m_emitters[static_cast<std::size_t>(index)].get();
}
