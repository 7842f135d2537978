// Descriptors of the resource library: one per named resource, holding the
// parameters of its block in a resource script, creating its object on the
// first Get and releasing it on Free.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"

#include <cstdint>
#include <memory>
#include <string>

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
// The keyword of a kind in a script ("Sprite"); "" for a number out of range.
const char* ResKindName(int kind);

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

    // Where the entry comes from, for messages: its kind, and the script
    // and line of its definition (script empty for a file registered by
    // name).
    int kind;
    char script[kMaxResName + 1];
    int line;
    // "Sprite 'sun' of menu.res, line 28", or "Texture 'a.png'" for an entry
    // that no script defines.
    std::string Describe() const;
    // One log line about the entry: its description, ": " and the message.
    void Report(const std::string& message) const;

protected:
    helpers::EngineRef hge;
};

// Signature of a kind's block parser: called just after the "{" of a
// definition; reads up to the closing "}" and adds the new descriptor.
typedef void (*ResBlockParser)(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name,
                               const char* basename);

// Moves to the next parameter of a block; see resdesc.cpp.
bool SkipToNextParameter(ResScriptLexer* lexer, bool skipping);

// The parameters of each kind's block, with their defaults. A definition
// with a base starts as a copy of the base's set.
struct FileParams {
    char filename[kMaxResName + 1] = {};
};
struct TextureParams : FileParams {
    bool mipmap = false;
};
struct MusicParams : FileParams {
    int amplify = 50;
};
struct TargetParams {
    int width = 256;
    int height = 256;
    bool zbuffer = false;
};
// A rectangle of a texture drawn with a blend mode, colour and depth.
struct QuadParams {
    char texname[kMaxResName + 1] = {};
    float tx = 0, ty = 0, w = 0, h = 0;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
};
struct SpriteParams : QuadParams {
    float hotx = 0, hoty = 0;
    bool bXFlip = false, bYFlip = false;
};
struct AnimationParams {
    int frames = 1;
    float fps = 12.0f;
    int mode = 4;  // forward, no ping-pong, looping
};
struct FontParams : FileParams {
    bool mipmap = false;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
    float scale = 1.0f;
    float proportion = 1.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;
    float rotation = 0.0f;
};
struct ParticleParams : FileParams {
    char spritename[kMaxResName + 1] = {};
};
struct DistortParams : QuadParams {
    int cols = 2, rows = 2;
};

// Readers of the parameters that several kinds share: "filename" and
// "resgroup"; "resgroup", "texture", "rect", "blendmode", "color" and
// "zorder". Each reads the current token's values and returns true when
// the token is one of them.
bool ReadFileParameter(ResScriptLexer* lexer, int& group, FileParams& params);
bool ReadQuadParameter(ResScriptLexer* lexer, int& group, QuadParams& params);

// A descriptor holding the parameter set P.
template <class P>
struct RDesc : ResDesc, P {
    // Takes the group and every parameter of a base definition.
    void CopyFrom(const RDesc& base) {
        resgroup = base.resgroup;
        static_cast<P&>(*this) = base;
    }
    // The kinds that name a file and nothing else read their block here.
    bool ReadParameter(ResScriptLexer* lexer) { return ReadFileParameter(lexer, resgroup, *this); }
};

// A descriptor that owns the object it creates; Free deletes it.
template <class P, class Object>
struct RObjectDesc : RDesc<P> {
    void Free() override {
        object.reset();
        this->handle = 0;
    }
    std::unique_ptr<Object> object;
};

struct RScript : ResDesc {
    ResHandle Get(hgeResourceLibrary*) override { return 0; }
    void Free() override {}
};

struct RResource : RDesc<FileParams> {
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
};

struct RTexture : RDesc<TextureParams> {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
};

struct REffect : RDesc<FileParams> {
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
};

struct RMusic : RDesc<MusicParams> {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
};

struct RStream : RDesc<FileParams> {
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
};

struct RTarget : RDesc<TargetParams> {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;
};

struct RSprite : RDesc<SpriteParams> {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void Free() override;

    // The created sprite (or animation); shared with the particle systems
    // that draw with it, so that they outlive a Free of this descriptor.
    std::shared_ptr<hgeSprite> object;

protected:
    void Setup(hgeSprite* sprite) const;
};

struct RAnimation : RSprite, AnimationParams {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
    void CopyFrom(const RAnimation& base);

private:
    void CheckFrames(HTEXTURE tex) const;
};

struct RFont : RObjectDesc<FontParams, hgeFont> {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
};

struct RParticle : RObjectDesc<ParticleParams, hgeParticleSystem> {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
};

struct RDistort : RObjectDesc<DistortParams, hgeDistortionGrid> {
    bool ReadParameter(ResScriptLexer* lexer);
    ResHandle Get(hgeResourceLibrary* rm) override;
};

struct RStringTable : RObjectDesc<FileParams, hgeTextTable> {
    ResHandle Get(hgeResourceLibrary* rm) override;
};
