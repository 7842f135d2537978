// A registry of named resources filled from resource scripts. Each resource
// is created on its first request, and groups of them can be created in
// advance and released again. Files that no script names are registered
// when first fetched by file name.
//
// Ownership: the library owns every object it creates until the entry's
// Free (UnloadGroup, FreeAll). Callers that keep an object past that copy
// it. Sprites are held through shared pointers, which particle systems and
// their copies share, so a system outlives the group of its sprite; engine
// handles (textures, sounds, targets) are checked by the engine, so a copy
// holding a freed texture draws untextured instead of dangling.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"
#include "helpers/resources/resdesc.h"

#include <memory>

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeDistortionGrid;
class hgeTextTable;
class ResScriptLexer;

class hgeResourceLibrary {
public:
    explicit hgeResourceLibrary(const char* scriptname = nullptr);
    ~hgeResourceLibrary();
    hgeResourceLibrary(const hgeResourceLibrary&) = delete;
    hgeResourceLibrary& operator=(const hgeResourceLibrary&) = delete;

    // Parses a script (and what it includes) into the library.
    void LoadScript(const char* scriptname);
    void FreeAll();
    void SwitchScript(const char* scriptname);

    // Creates every resource of a group (0: of every group), stopping at the
    // first that fails; false then.
    bool PreloadGroup(int group);
    // Releases the resources of a group (0: all); the entries stay.
    void UnloadGroup(int group);

    // Found by name, or else loaded as a file of that name and registered in
    // the group; 0 or null when neither works.
    void* RawData(const char* name, int group = 0);
    HTEXTURE Texture(const char* name, int group = 0);
    HEFFECT Effect(const char* name, int group = 0);
    HMUSIC Music(const char* name, int group = 0);
    HSTREAM Stream(const char* name, int group = 0);
    // A file that cannot be read gives an empty table, registered all the same.
    hgeTextTable* TextTable(const char* name, int group = 0);

    // Found by name only; 0 or null when undefined.
    HTARGET RenderTarget(const char* name);
    hgeSprite* Sprite(const char* name);
    hgeAnimation* Animation(const char* name);
    hgeFont* Font(const char* name);
    hgeParticleSystem* ParticleSystem(const char* name);
    hgeDistortionGrid* DistortionGrid(const char* name);
    // The sprite of a "Sprite" resource, shared: it stays valid after the
    // resource is freed.
    std::shared_ptr<hgeSprite> SharedSprite(const char* name);

    void AddDesc(int kind, ResDesc* desc);
    ResDesc* FindDesc(int kind, const char* name) const;
    // The head of a kind's list (the entry added last), or null; walk on
    // through each entry's next.
    ResDesc* FirstDesc(int kind) const { return kind >= 0 && kind < RES_KINDS ? res[kind] : nullptr; }

private:
    void ParseResourceScript(ResScriptLexer* including, const char* scriptname);
    ResHandle GetByName(int kind, const char* name);
    template <class T, class Load>
    ResHandle FindOrRegister(int kind, const char* name, int group, Load load);

    ResDesc* res[RES_KINDS];
    helpers::EngineRef hge;
};
