/*
 * Serves resources by name from two libraries. At construction the names of the static script are
 * gathered into one set, and each getter asks LibraryFor, which looks the name up there and picks
 * the static or the dynamic library. Switching scripts and freeing groups touch only the dynamic
 * library, so static resources stay until the manager is destroyed.
 */
#include "managers/resourse_manager.h"

#include "crush.h"
#include "helpers/resources/hgeresource.h"
#include "helpers/resources/resdesc.h"


void ResourseManager::Init(GlobalOwner<ResourseManager>& owner, const std::string& staticScript,
                           const std::string& dynamicScript) {
    if (g_resourceManager != nullptr) CRUSH("ERROR: second initialize of ResourceManager");
    owner.Reset(std::make_unique<ResourseManager>(staticScript, dynamicScript));
}

ResourseManager::ResourseManager(const std::string& staticScript, const std::string& dynamicScript)
    : Object("ResourseManager"),
      m_static(new hgeResourceLibrary(staticScript.c_str())),
      m_dynamic(new hgeResourceLibrary(dynamicScript.empty() ? nullptr : dynamicScript.c_str())) {
    // Has to run before the first fetch, since a fetch may register further names in the static
    // library.
    IndexStaticResources();
}

ResourseManager::~ResourseManager() {
    // Dynamic resources go first, while the static library still exists.
    m_dynamic.reset();
    m_static.reset();
    m_staticIndex.clear();
}

void ResourseManager::IndexStaticResources() {
    // The names of all kinds go into one set. A sprite "logo" in the static script therefore sends
    // GetFont("logo") to the static library too, even if only the dynamic one has such a font.
    for (int kind = 0; kind < RES_KINDS; ++kind) {
        for (const ResDesc* desc = m_static->FirstDesc(kind); desc != nullptr; desc = desc->next) {
            m_staticIndex.insert(desc->name);
        }
    }
}

bool ResourseManager::IsStatic(const std::string& name) const {
    // The libraries keep names cut to their length and compare them so.
    char key[kMaxResName + 1];
    // Without the same cut, a name longer than kMaxResName would miss its entry in the set and be
    // sent to the dynamic library.
    CopyResName(key, name.c_str());
    return m_staticIndex.count(key) != 0;
}

hgeResourceLibrary& ResourseManager::LibraryFor(const std::string& name) {
    return IsStatic(name) ? *m_static : *m_dynamic;
}

HEFFECT ResourseManager::GetEffect(const std::string& name, int group) {
    return LibraryFor(name).Effect(name.c_str(), group);
}

HSTREAM ResourseManager::GetStream(const std::string& name, int group) {
    return LibraryFor(name).Stream(name.c_str(), group);
}

hgeSprite* ResourseManager::GetSprite(const std::string& name) { return LibraryFor(name).Sprite(name.c_str()); }

hgeAnimation* ResourseManager::GetAnimation(const std::string& name) {
    return LibraryFor(name).Animation(name.c_str());
}

hgeFont* ResourseManager::GetFont(const std::string& name) { return LibraryFor(name).Font(name.c_str()); }

hgeParticleSystem* ResourseManager::GetParticleSystem(const std::string& name) {
    return LibraryFor(name).ParticleSystem(name.c_str());
}

// Pointers got earlier from the dynamic library are dead after this and must be fetched again.
void ResourseManager::SwitchResources(const std::string& script) { m_dynamic->SwitchScript(script.c_str()); }

bool ResourseManager::LoadResGroup(int group) { return m_dynamic->PreloadGroup(group); }

bool ResourseManager::LoadStaticResGroup(int group) { return m_static->PreloadGroup(group); }

void ResourseManager::FreeResGroup(int group) { m_dynamic->UnloadGroup(group); }
