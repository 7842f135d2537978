/*
 * Connects the game to the particle kit. The manager loads a folder of effects once and then
 * drives only those loaded emitters; Fire replays one of them, while CreateHandle starts a copy
 * that its holder must update, draw and release through the handle. The functions at the end run
 * the particle pool and this manager side by side through two global pointers. The manager may be
 * made late: CreateParticleManagers notes the owner, and MagicParticlesManagerNow does the
 * loading.
 */
#include "particles/magic/magic_particle_manager.h"

#include "common/common.h"
#include "crush.h"
#include "helpers/particles/hgeparticle.h"

#include <cstdlib>
#include <memory>
#include <vector>


namespace {

const char* const kEffectsFolder = "assets/particles/magic/";
const int kAtlasSize = 1024;
// The owner that left the manager's making for later, until it is made.
ParticleManagers* g_magicParticlesLater = nullptr;

// TEMP is rarely set on Linux: then TMPDIR, then /tmp.
std::string TempFolder() {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        // A variable that is set but empty counts as unset.
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/tmp";
}

}  // namespace

const std::string& MagicParticles::GetName() const {
    m_name = "MagicParticles:" + std::to_string(m_emitterIndex);
    return m_name;
}

// Looks the emitter up afresh on each use, so a handle never keeps a pointer to a released copy.
// Copies come after at least the emitter they were made from, so their index is 1 or more and 0
// can mean no emitter. A negative index passes the bound test, but GetEmitter gives null for it
// and the last check catches it.
MP_Emitter* MagicParticles::Emitter() const {
    CRUSH_ASSERT_TEXT(0 != m_emitterIndex, "error", "0 != m_emitterIndex");
    CRUSH_ASSERT_TEXT(nullptr != g_magicParticlesManager, "error", "NULL != g_magicParticlesManager");
    CRUSH_ASSERT_TEXT(m_emitterIndex < g_magicParticlesManager->GetEmitterCount(), "error",
                      "m_emitterIndex < g_magicParticlesManager->GetEmitterCount()");
    MP_Emitter* emitter = g_magicParticlesManager->GetEmitter(m_emitterIndex);
    CRUSH_ASSERT_TEXT(nullptr != emitter, "error", "the handle's emitter was released");
    return emitter;
}

// The game counts in seconds, the kit in milliseconds: 0.016 becomes 16.
void MagicParticles::Update(float dt) const { Emitter()->Update(dt * 1000.0); }
void MagicParticles::Render() const { Emitter()->Render(); }
void MagicParticles::Stop() const { Emitter()->SetState(MAGIC_STATE_STOP); }

void MagicParticles::Start(bool loop) const {
    MP_Emitter* emitter = Emitter();
    CRUSH_ASSERT_TEXT(emitter != nullptr, "Magic error", "emitter != NULL");
    emitter->SetState(MAGIC_STATE_UPDATE);
    // Set both ways, so that an earlier looping start does not carry over to this one.
    Magic_SetLoopMode(emitter->GetEmitter(), loop ? 1 : 0);
}

void MagicParticles::SetPosition(float x, float y, bool move) const {
    MP_Emitter* emitter = Emitter();
    if (move) {
        emitter->Move(x, y, 0);
    } else {
        emitter->SetPosition(x, y);
    }
}

MagicParticlesManager::MagicParticlesManager(HGE* hge, const std::string& folder)
    : MP_Manager(hge), m_hge(hge), m_name("MagicParticlesManager") {
    if (m_hge == nullptr) CRUSH("can't get TEMP path...");
    Initialization(1, 0, false, TempFolder().c_str());

    // The names first: loading must not disturb the enumeration.
    std::vector<std::string> files;
    for (const char* file = m_hge->Resource_EnumFiles((folder + "*.ptc").c_str()); file != nullptr;
         file = m_hge->Resource_EnumFiles()) {
        files.push_back(file);
    }
    // A faulty file is logged and adds no emitters; the others still load.
    for (const std::string& file : files) LoadAllEmittersFromFile((folder + file).c_str());
    // Needs the files still open for their pictures, so it must come before CloseFiles. All files
    // share the atlases.
    CreateAtlases(0, kAtlasSize, kAtlasSize, 1, 0.1f);
    CloseFiles();
    for (int i = 0; i < GetEmitterCount(); ++i) GetEmitter(i)->SetState(MAGIC_STATE_STOP);
    // Taken before any copy exists, so it marks the border for good: with 40 loaded emitters, 0 to
    // 39 are loaded and copies start at 40.
    m_emitterCount = GetEmitterCount();
}

// Stopping first drops the old particles, so none are dragged to the new place. A false `loop`
// leaves the emitter's present mode alone.
void MagicParticlesManager::Restart(MP_Emitter* emitter, float x, float y, bool loop) {
    emitter->SetState(MAGIC_STATE_STOP);
    emitter->SetPosition(x, y);
    emitter->SetState(MAGIC_STATE_UPDATE);
    if (loop) Magic_SetLoopMode(emitter->GetEmitter(), 1);
}

// Plays the one shared emitter of that name, so firing it again cuts short the play still running.
// Use CreateHandle for several at once.
void MagicParticlesManager::Fire(const std::string& name, float x, float y) {
    MP_Emitter* emitter = GetEmitterByName(name.c_str());
    if (emitter == nullptr) {
        m_hge->System_Log("%s", ("can't find emitter by name: " + name).c_str());
        return;
    }
    Restart(emitter, x, y, name.find("_loop") != std::string::npos);
}

MagicParticles MagicParticlesManager::CreateHandle(const std::string& name, float x, float y, bool loop) {
    MP_Emitter* emitter = GetEmitterByName(name.c_str());
    if (emitter == nullptr) {
        m_hge->System_Log("%s", ("can't find emitter by name: " + name).c_str());
        CRUSH(name);
    }
    int index = 0;
    // The loaded emitter serves only as the pattern; position, state and loop mode are set on the
    // copy.
    MP_Emitter* copy = DuplicateEmitter(emitter, &index);
    Restart(copy, x, y, loop || name.find("_loop") != std::string::npos);
    return MagicParticles(index);
}

void MagicParticlesManager::ReleaseHandle(const MagicParticles& handle) {
    if (handle.GetIndex() >= m_emitterCount) ReleaseEmitter(handle.GetIndex());
}

void MagicParticlesManager::Update(float dt) {
    // Loaded emitters are never released, so GetEmitter cannot return null below this count.
    for (int i = 0; i < m_emitterCount; ++i) {
        MP_Emitter* emitter = GetEmitter(i);
        const int state = emitter->GetState();
        if (state == MAGIC_STATE_UPDATE || state == MAGIC_STATE_INTERRUPT) emitter->Update(dt * 1000.0);
    }
}

void MagicParticlesManager::Render() {
    for (int i = 0; i < m_emitterCount; ++i) GetEmitter(i)->Render();
}

void MagicParticlesManager::StopAll() {
    for (int i = 0; i < m_emitterCount; ++i) GetEmitter(i)->SetState(MAGIC_STATE_STOP);
}

ParticleManagers::ParticleManagers() : pool(g_particleManager), magic(g_magicParticlesManager) {}

ParticleManagers::~ParticleManagers() { DestroyParticleManagers(*this); }

void CreateParticleManagers(ParticleManagers& managers, bool magicNow) {
    if (g_particleManager == nullptr) managers.pool.Reset(std::make_unique<hgeParticlePool>());
    // Only notes who will own the manager; without `magicNow` no effect file is read until
    // MagicParticlesManagerNow is called.
    if (g_magicParticlesManager == nullptr) g_magicParticlesLater = &managers;
    if (magicNow) MagicParticlesManagerNow();
}

MagicParticlesManager* MagicParticlesManagerNow() {
    if (ParticleManagers* const owner = g_magicParticlesLater) {
        // Cleared before the making, so a constructor that raises is not run again by the next
        // call.
        g_magicParticlesLater = nullptr;
        if (g_magicParticlesManager == nullptr) {
            owner->magic.Reset(std::make_unique<MagicParticlesManager>(g_hge, kEffectsFolder));
        }
    }
    return g_magicParticlesManager;
}

void DestroyParticleManagers(ParticleManagers& managers) {
    // Without this a later MagicParticlesManagerNow would write into an owner that is gone.
    if (g_magicParticlesLater == &managers) g_magicParticlesLater = nullptr;
    managers.magic.Reset();
    managers.pool.Reset();
}

void UpdateParticleManagers(float dt) {
    if (g_particleManager != nullptr) g_particleManager->Tick(dt);
    if (g_magicParticlesManager != nullptr) g_magicParticlesManager->Update(dt);
}

// The pool is drawn first, so the kit's effects lie over it.
void RenderParticleManagers() {
    if (g_particleManager != nullptr) g_particleManager->Draw();
    if (g_magicParticlesManager != nullptr) g_magicParticlesManager->Render();
}

// Copies held by handles keep playing; their holders must stop them.
void StopParticleManagers() {
    if (g_particleManager != nullptr) g_particleManager->Clear();
    if (g_magicParticlesManager != nullptr) g_magicParticlesManager->StopAll();
}
