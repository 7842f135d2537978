// The one place the game fetches named resources from: a static library
// loaded once and kept for the whole run, and a dynamic one that follows the
// game from episode to episode. A name the static script defines is always
// served by the static library; every other name by the dynamic one.
#pragma once

#include "common/global_owner.h"
#include "engine/hge.h"
#include "object.h"

#include <memory>
#include <string>
#include <unordered_set>

class hgeResourceLibrary;
class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;

class ResourseManager : public Object {
public:
    // Creates the instance of the process into `owner`.
    static void Init(GlobalOwner<ResourseManager>& owner, const std::string& staticScript,
                     const std::string& dynamicScript);

    // An empty dynamic script name gives an empty dynamic library.
    ResourseManager(const std::string& staticScript, const std::string& dynamicScript);
    ~ResourseManager() override;

    // Notes every name the static library holds right after its script is
    // loaded; names it registers later (textures fetched by file name) are
    // not in it.
    void IndexStaticResources();
    bool IsStatic(const std::string& name) const;

    // Effects and streams that no script names are loaded as files of that
    // name into the dynamic library.
    HEFFECT GetEffect(const std::string& name, int group);
    HSTREAM GetStream(const std::string& name, int group);
    // Null when undefined; the objects belong to the libraries.
    hgeSprite* GetSprite(const std::string& name);
    hgeAnimation* GetAnimation(const std::string& name);
    hgeFont* GetFont(const std::string& name);
    hgeParticleSystem* GetParticleSystem(const std::string& name);

    // Frees every dynamic resource and loads the dynamic library from the script.
    void SwitchResources(const std::string& script);
    bool LoadResGroup(int group);
    bool LoadStaticResGroup(int group);
    void FreeResGroup(int group);

private:
    hgeResourceLibrary& LibraryFor(const std::string& name);

    std::unique_ptr<hgeResourceLibrary> m_static;
    std::unordered_set<std::string> m_staticIndex;
    std::unique_ptr<hgeResourceLibrary> m_dynamic;
};

extern ResourseManager* g_resourceManager;
