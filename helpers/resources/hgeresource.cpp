/*
 * Turns resource scripts into descriptors and hands out the objects they describe. Descriptors sit
 * in one linked list per kind, owned by the library. Loading a script runs the block parser of
 * each definition, which adds a descriptor without creating its object; a lookup by name then
 * finds the descriptor and its Get creates the object on first use. Kinds that are a plain file
 * can also be requested by a name no script defines, which registers them on the spot.
 */
#include "helpers/resources/hgeresource.h"

#include "helpers/engine_ref.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/gfx/hgedistort.h"
#include "helpers/text/hgefont.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/text/hgestrings.h"
#include "helpers/resources/resdesc_parse.h"

#include <cstring>
#include <vector>

namespace {

using resparse::ParseBlock;

// Block parsers by kind; a script names kinds 1 to 12 ("Include" is no
// definition).
const ResBlockParser kParsers[RES_KINDS] = {
    nullptr,
    ParseBlock<RResource, RES_RESOURCE>,
    ParseBlock<RTexture, RES_TEXTURE>,
    ParseBlock<REffect, RES_EFFECT>,
    ParseBlock<RMusic, RES_MUSIC>,
    ParseBlock<RStream, RES_STREAM>,
    ParseBlock<RTarget, RES_TARGET>,
    ParseBlock<RSprite, RES_SPRITE>,
    ParseBlock<RAnimation, RES_ANIMATION>,
    ParseBlock<RFont, RES_FONT>,
    ParseBlock<RParticle, RES_PARTICLE>,
    ParseBlock<RDistort, RES_DISTORT>,
    ParseBlock<RStringTable, RES_STRTABLE>,
};

// Leaves the lexer on the next resource keyword, "Include" or the end,
// starting with the current token.
void SkipToStatement(ResScriptLexer* lexer) {
    int tok = lexer->TokenKind();
    while (!IsResourceToken(tok) && tok != TTEND) tok = lexer->NextToken();
    // Puts the keyword back so that the parse loop's own NextToken reads it again and handles it
    // normally.
    lexer->PutBack();
}

}  // namespace

// `res()` sets every list head to null, which the list walks and AddDesc depend on.
hgeResourceLibrary::hgeResourceLibrary(const char* scriptname) : res() {
    LoadScript(scriptname);
}

hgeResourceLibrary::~hgeResourceLibrary() {
    FreeAll();
}

void hgeResourceLibrary::LoadScript(const char* scriptname) {
    if (!scriptname || !hge) return;
    ParseResourceScript(nullptr, scriptname);
    // Script descriptors only serve to catch repeated includes during one load. Dropping them
    // afterwards lets the same script be loaded again later, and keeps PreloadGroup from meeting
    // them: their Get returns 0, which it would take for a failure.
    while (ResDesc* rc = res[RES_SCRIPT]) {
        res[RES_SCRIPT] = rc->next;
        rc->Free();
        delete rc;
    }
}

void hgeResourceLibrary::FreeAll() {
    // `head` is a reference, so unlinking through it leaves each list empty and the library ready
    // for another LoadScript.
    for (ResDesc*& head : res) {
        while (ResDesc* rc = head) {
            head = rc->next;
            rc->Free();
            delete rc;
        }
    }
}

void hgeResourceLibrary::SwitchScript(const char* scriptname) {
    FreeAll();
    LoadScript(scriptname);
}

// Group 0 stands for all groups. The first failure ends the walk, and objects created up to then
// stay loaded. Creating a sprite may register a new texture, but that goes into a list already
// walked.
bool hgeResourceLibrary::PreloadGroup(int group) {
    for (ResDesc* head : res) {
        for (ResDesc* rc = head; rc; rc = rc->next) {
            if ((!group || rc->resgroup == group) && !rc->Get(this)) return false;
        }
    }
    return true;
}

// Only the objects go; the descriptors stay listed, so a later lookup creates them again. Group 0
// unloads everything.
void hgeResourceLibrary::UnloadGroup(int group) {
    for (ResDesc* head : res) {
        for (ResDesc* rc = head; rc; rc = rc->next) {
            if (!group || rc->resgroup == group) rc->Free();
        }
    }
}

// Takes ownership of `desc`. `kind` is used as an index unchecked, so callers must pass a valid
// one.
void hgeResourceLibrary::AddDesc(int kind, ResDesc* desc) {
    desc->kind = kind;
    desc->next = res[kind];
    res[kind] = desc;
}

// Because of the cut, two names that agree in their first 127 characters count as the same
// resource.
ResDesc* hgeResourceLibrary::FindDesc(int kind, const char* name) const {
    if (kind < 0 || kind >= RES_KINDS || !name) return nullptr;
    // Names longer than a descriptor keeps are compared as cut.
    char key[kMaxResName + 1];
    CopyResName(key, name);
    for (ResDesc* rc = res[kind]; rc; rc = rc->next) {
        if (std::strcmp(rc->name, key) == 0) return rc;
    }
    return nullptr;
}

// Calls itself for includes. `including` is the lexer of the script holding the include, used to
// report errors there, and null for the outermost script.
void hgeResourceLibrary::ParseResourceScript(ResScriptLexer* including, const char* scriptname) {
    if (FindDesc(RES_SCRIPT, scriptname)) {
        if (including) including->ReportError("Script ", " already has been parsed.");
        return;
    }

    DWORD size = 0;
    void* data = hge->Resource_Load(scriptname, &size);
    if (!data) {
        if (including) {
            including->ReportError("Script ", " not found.");
        } else {
            hge->System_Log("Script '%s' not found.", scriptname);
        }
        return;
    }
    // The loaded data is copied so that a terminating zero can be added for the lexer and the
    // engine's buffer released at once. `text` must live as long as `lexer`.
    std::vector<char> text(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    text.push_back(0);
    hge->Resource_Free(data);

    RScript* script = new RScript();
    CopyResName(script->name, scriptname);
    // Listed before its text is parsed, so a script that includes itself, directly or through
    // others, is found above and reported instead of recursing without end.
    AddDesc(RES_SCRIPT, script);
    ResScriptLexer lexer(script->name, text.data());

    for (;;) {
        const int tok = lexer.NextToken();
        if (tok == TTEND) break;
        if (tok == TTRES_INCLUDE) {
            lexer.NextToken();
            // The included script is parsed to its end before the next statement here, so its
            // resources can serve as bases from this point on.
            ParseResourceScript(&lexer, lexer.TokenText());
            continue;
        }
        if (!IsResourceToken(tok)) {
            lexer.ReportError("Unrecognized resource specificator ", ".");
            SkipToStatement(&lexer);
            continue;
        }

        // Relies on the resource tokens being numbered in the order of the kinds, with "Include"
        // at 0: TTRES_INCLUDE + 7 is RES_SPRITE.
        const int kind = tok - TTRES_INCLUDE;
        lexer.NextToken();
        // The first definition wins; a later one of the same kind and name is reported and
        // skipped. Different kinds may share a name.
        if (FindDesc(kind, lexer.TokenText())) {
            lexer.ReportError("Resource ", " of the same type already has been defined.");
            SkipToStatement(&lexer);
            continue;
        }
        char name[kMaxResName + 1];
        char basename[kMaxResName + 1] = {};
        // Copied now because the lexer is about to move past the name.
        CopyResName(name, lexer.TokenText());

        if (lexer.NextToken() == TTBASED) {
            lexer.NextToken();
            // A base must be of the same kind and already defined. If it is not, the error is
            // reported and the block is still parsed, with an empty base name.
            if (FindDesc(kind, lexer.TokenText())) {
                CopyResName(basename, lexer.TokenText());
            } else {
                lexer.ReportError("Base resource ", " is not defined.");
            }
            lexer.NextToken();
        }
        if (lexer.TokenKind() == TTOPENBLOCK) {
            kParsers[kind](this, &lexer, name, basename);
        } else {
            lexer.ReportError("Illegal resource syntax, ", " found; '{' expected.");
            SkipToStatement(&lexer);
        }
    }
}

// 0 means either that no such resource exists or that creating it failed.
ResHandle hgeResourceLibrary::GetByName(int kind, const char* name) {
    ResDesc* rc = FindDesc(kind, name);
    return rc ? rc->Get(this) : 0;
}

// A known name uses its descriptor as defined, and `group` is ignored. An unknown one is taken as
// a file name: `load` gets a descriptor with both names filled in, and it is listed only if
// loading succeeds. A failure leaves nothing behind, so the next request tries again.
template <class T, class Load>
ResHandle hgeResourceLibrary::FindOrRegister(int kind, const char* name, int group, Load load) {
    if (!name || !hge) return 0;
    if (ResDesc* rc = FindDesc(kind, name)) return rc->Get(this);
    T* rc = new T();
    CopyResName(rc->name, name);
    CopyResName(rc->filename, name);
    rc->resgroup = group;
    rc->handle = load(rc);
    if (!rc->handle) {
        delete rc;
        return 0;
    }
    AddDesc(kind, rc);
    return rc->handle;
}

void* hgeResourceLibrary::RawData(const char* name, int group) {
    return reinterpret_cast<void*>(FindOrRegister<RResource>(RES_RESOURCE, name, group, [this](RResource* rc) {
        return reinterpret_cast<ResHandle>(hge->Resource_Load(rc->filename, nullptr));
    }));
}

HTEXTURE hgeResourceLibrary::Texture(const char* name, int group) {
    // The last argument means that a texture loaded by bare file name gets no mipmaps; a script
    // definition is needed for those.
    return FindOrRegister<RTexture>(RES_TEXTURE, name, group,
                                    [this](RTexture* rc) { return hge->Texture_Load(rc->filename, 0, false); });
}

HEFFECT hgeResourceLibrary::Effect(const char* name, int group) {
    return FindOrRegister<REffect>(RES_EFFECT, name, group,
                                   [this](REffect* rc) { return hge->Effect_Load(rc->filename, 0); });
}

HMUSIC hgeResourceLibrary::Music(const char* name, int group) {
    return FindOrRegister<RMusic>(RES_MUSIC, name, group,
                                  [this](RMusic* rc) { return hge->Music_Load(rc->filename, 0); });
}

HSTREAM hgeResourceLibrary::Stream(const char* name, int group) {
    return FindOrRegister<RStream>(RES_STREAM, name, group,
                                   [this](RStream* rc) { return hge->Stream_Load(rc->filename, 0); });
}

hgeTextTable* hgeResourceLibrary::TextTable(const char* name, int group) {
    // The table is made even from a file that cannot be read.
    const ResHandle handle =
        FindOrRegister<RStringTable>(RES_STRTABLE, name, group, [](RStringTable* rc) { return rc->Get(nullptr); });
    return reinterpret_cast<hgeTextTable*>(handle);
}

HTARGET hgeResourceLibrary::RenderTarget(const char* name) { return GetByName(RES_TARGET, name); }

// The descriptor keeps ownership, so the pointer is good only until the resource is freed;
// SharedSprite is for users that must outlast that.
hgeSprite* hgeResourceLibrary::Sprite(const char* name) {
    return reinterpret_cast<hgeSprite*>(GetByName(RES_SPRITE, name));
}

hgeAnimation* hgeResourceLibrary::Animation(const char* name) {
    // Goes through hgeSprite first because that is the pointer type RAnimation::Get stored in the
    // handle.
    return static_cast<hgeAnimation*>(reinterpret_cast<hgeSprite*>(GetByName(RES_ANIMATION, name)));
}

hgeFont* hgeResourceLibrary::Font(const char* name) { return reinterpret_cast<hgeFont*>(GetByName(RES_FONT, name)); }

hgeParticleSystem* hgeResourceLibrary::ParticleSystem(const char* name) {
    return reinterpret_cast<hgeParticleSystem*>(GetByName(RES_PARTICLE, name));
}

hgeDistortionGrid* hgeResourceLibrary::DistortionGrid(const char* name) {
    return reinterpret_cast<hgeDistortionGrid*>(GetByName(RES_DISTORT, name));
}

std::shared_ptr<hgeSprite> hgeResourceLibrary::SharedSprite(const char* name) {
    RSprite* rc = static_cast<RSprite*>(FindDesc(RES_SPRITE, name));
    // Get has to run before `object` is read, since the sprite does not exist until the first
    // request.
    if (!rc || !rc->Get(this)) return nullptr;
    return rc->object;
}
