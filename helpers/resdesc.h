// Descriptors of the resource library: one per named resource, holding the
// parameters of its block in a resource script, creating its object on the
// first Get and releasing it on Free.
#pragma once

#include "engine/hge.h"

#include <cstdint>
#include <memory>

class hgeResourceLibrary;
class ResScriptLexer;
class hgeSprite;
class hgeFont;
class hgeParticleSystem;
class hgeDistortionGrid;
class hgeTextTable;

// A created object or engine handle; 0 while nothing is created. Wide
// enough for a pointer and for every engine handle.
typedef std::uintptr_t ResHandle;
static_assert(sizeof(ResHandle) >= sizeof(HTEXTURE), "resource handles must hold engine handles");

// Kind numbers: the index of each kind's list in the library.
enum {
    RES_SCRIPT = 0,
    RES_RESOURCE = 1,
    RES_TEXTURE = 2,
    RES_EFFECT = 3,
    RES_MUSIC = 4,
    RES_STREAM = 5,
    RES_TARGET = 6,
    RES_SPRITE = 7,
    RES_ANIMATION = 8,
    RES_FONT = 9,
    RES_PARTICLE = 10,
    RES_DISTORT = 11,
    RES_STRTABLE = 12,
    RES_KINDS = 13,
};

// Names and file names keep at most this many characters; longer ones are
// cut.
constexpr int kMaxResName = 127;
// Copies at most kMaxResName characters of src (null reads as empty).
void CopyResName(char (&dst)[kMaxResName + 1], const char* src);

class ResDesc {
public:
    ResDesc();
    virtual ~ResDesc();
    ResDesc(const ResDesc&) = delete;
    ResDesc& operator=(const ResDesc&) = delete;

    // Creates the object when there is none; returns it (0 on failure).
    virtual ResHandle Get(hgeResourceLibrary* rm) = 0;
    // Releases the object, if any.
    virtual void Free() = 0;

    char name[kMaxResName + 1];
    int resgroup;
    ResHandle handle;
    ResDesc* next;

protected:
    HGE* hge;
};

// Signature of a kind's block parser: called just after the "{" of a
// definition; reads up to the closing "}" and adds the new descriptor.
typedef void (*ResBlockParser)(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name,
                               const char* basename);

// Moves to the next parameter of a block; see resdesc.cpp.
bool SkipToNextParameter(ResScriptLexer* lexer, bool skipping);

struct RScript : ResDesc {
    static void Parse(hgeResourceLibrary*, ResScriptLexer*, const char*, const char*) {}
    ResHandle Get(hgeResourceLibrary*) override { return 0; }
    void Free() override {}
};

// The kinds that name one file: raw data, texture, sound effect, music,
// stream, string table.
struct RFileDesc : ResDesc {
    char filename[kMaxResName + 1] = {};
    virtual bool ReadParameter(ResScriptLexer* lexer);
};

struct RResource : RFileDesc {
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RResource& base);
};

struct RTexture : RFileDesc {
    bool mipmap = false;
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    bool ReadParameter(ResScriptLexer* lexer) override;
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RTexture& base);
};

struct REffect : RFileDesc {
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const REffect& base);
};

struct RMusic : RFileDesc {
    int amplify = 50;
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    bool ReadParameter(ResScriptLexer* lexer) override;
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RMusic& base);
};

struct RStream : RFileDesc {
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RStream& base);
};

struct RTarget : ResDesc {
    int width = 256;
    int height = 256;
    bool zbuffer = false;
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RTarget& base);
};

struct RSprite : ResDesc {
    char texname[kMaxResName + 1] = {};
    float tx = 0, ty = 0, w = 0, h = 0;
    float hotx = 0, hoty = 0;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
    bool bXFlip = false, bYFlip = false;

    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    virtual bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RSprite& base);

    // The created sprite (or animation); shared with the particle systems
    // that draw with it, so that they outlive a Free of this descriptor.
    std::shared_ptr<hgeSprite> object;

protected:
    void Setup(hgeSprite* sprite) const;
};

struct RAnimation : RSprite {
    int frames = 1;
    float fps = 12.0f;
    int mode = 4;  // forward, no ping-pong, looping

    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    bool ReadParameter(ResScriptLexer* lexer) override;
    ResHandle Get(hgeResourceLibrary* rm) override;
    void CopyFrom(const RAnimation& base);
};

struct RFont : RFileDesc {
    bool mipmap = false;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
    float scale = 1.0f;
    float proportion = 1.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;
    float rotation = 0.0f;

    ~RFont() override;
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    bool ReadParameter(ResScriptLexer* lexer) override;
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RFont& base);

    std::unique_ptr<hgeFont> object;
};

struct RParticle : RFileDesc {
    char spritename[kMaxResName + 1] = {};

    ~RParticle() override;
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    bool ReadParameter(ResScriptLexer* lexer) override;
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RParticle& base);

    std::unique_ptr<hgeParticleSystem> object;
};

struct RDistort : ResDesc {
    char texname[kMaxResName + 1] = {};
    float tx = 0, ty = 0, w = 0, h = 0;
    int cols = 2, rows = 2;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;

    ~RDistort() override;
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RDistort& base);

    std::unique_ptr<hgeDistortionGrid> object;
};

struct RStringTable : RFileDesc {
    ~RStringTable() override;
    static void Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
    void CopyFrom(const RStringTable& base);

    std::unique_ptr<hgeTextTable> object;
};
