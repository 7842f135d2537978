// The descriptor kinds that create drawing objects: sprites, animations,
// fonts, particle systems and distortion grids.
#include "hgeanimation.h"
#include "hgedistort.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "resdesc_parse.h"

#include <exception>

using namespace resparse;

// --- Sprite ---------------------------------------------------------------

void RSprite::Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename) {
    // The kind number passed here picks the library list that the new descriptor joins, so it has
    // to match the descriptor type.
    ParseBlock<RSprite>(rm, lexer, RES_SPRITE, name, basename);
}

// Copies the script parameters but not name, handle or object: a resource based on another keeps
// its own name and creates its own sprite on its first Get. A parameter added to the struct must
// be added here too, or derived resources fall back to its default.
void RSprite::CopyFrom(const RSprite& base) {
    resgroup = base.resgroup;
    CopyResName(texname, base.texname);
    tx = base.tx;
    ty = base.ty;
    w = base.w;
    h = base.h;
    hotx = base.hotx;
    hoty = base.hoty;
    blend = base.blend;
    color = base.color;
    z = base.z;
    bXFlip = base.bXFlip;
    bYFlip = base.bYFlip;
}

// False tells the caller that the current token is no parameter of this kind. Values that belong
// together are read in separate statements because each read advances the lexer, and the order of
// evaluation of function arguments would not be fixed.
bool RSprite::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_RESGROUP: resgroup = ReadInt(lexer); return true;
    case TTPAR_TEXTURE: ReadText(lexer, texname); return true;
    case TTPAR_RECT:
        tx = ReadFloat(lexer);
        ty = ReadFloat(lexer);
        w = ReadFloat(lexer);
        h = ReadFloat(lexer);
        return true;
    case TTPAR_HOTSPOT:
        hotx = ReadFloat(lexer);
        hoty = ReadFloat(lexer);
        return true;
    case TTPAR_BLENDMODE: ReadBlendList(lexer, blend); return true;
    case TTPAR_COLOR: color = ReadHex(lexer); return true;
    case TTPAR_ZORDER: z = ReadFloat(lexer); return true;
    case TTPAR_FLIP:
        bXFlip = ReadBool(lexer);
        bYFlip = ReadBool(lexer);
        return true;
    default: return false;
    }
}

// Shared by the sprite and animation versions of Get, so both kinds honour the same parameters.
void RSprite::Setup(hgeSprite* sprite) const {
    sprite->SetTint(color);
    sprite->SetDepth(z);
    sprite->SetBlend(blend);
    sprite->SetAnchor(hotx, hoty);
    sprite->SetMirror(bXFlip, bYFlip, false);
}

ResHandle RSprite::Get(hgeResourceLibrary* rm) {
    if (!handle) {
        // Texture looks the name up among the texture resources first. If none has it, the name is
        // taken as a file name and the loaded texture is registered under this sprite's group. The
        // sprite is made even when no texture could be loaded.
        object = std::make_shared<hgeSprite>(rm->Texture(texname, resgroup), tx, ty, w, h);
        Setup(object.get());
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}

// Particle systems made with the sprite keep their share of it.
void RSprite::Free() {
    // With the handle back at 0 the next Get builds a fresh sprite from the same parameters, while
    // systems made earlier go on drawing with the old one.
    object.reset();
    handle = 0;
}

// --- Animation ------------------------------------------------------------

void RAnimation::Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename) {
    ParseBlock<RAnimation>(rm, lexer, RES_ANIMATION, name, basename);
}

void RAnimation::CopyFrom(const RAnimation& base) {
    // The sprite part comes from the base version; only the three animation fields are added here.
    // CopyFrom is not virtual, so it has to be called on the concrete type.
    RSprite::CopyFrom(base);
    frames = base.frames;
    fps = base.fps;
    mode = base.mode;
}

bool RAnimation::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_FRAMES: frames = ReadInt(lexer); return true;
    case TTPAR_FPS: fps = ReadFloat(lexer); return true;
    case TTPAR_MODE: ReadModeList(lexer, mode); return true;
    // Tokens that are not specific to animations go to the sprite parser, so a block may mix both
    // sorts in whatever order.
    default: return RSprite::ReadParameter(lexer);
    }
}

// Overrides the sprite version because the object must be built as an hgeAnimation; Free is
// inherited, since the shared pointer destroys the right type by itself.
ResHandle RAnimation::Get(hgeResourceLibrary* rm) {
    if (!handle) {
        auto anim = std::make_shared<hgeAnimation>(rm->Texture(texname, resgroup), frames, fps, tx, ty, w, h);
        Setup(anim.get());
        // Set through `anim`, as `object` is typed as a plain sprite and would not offer the play
        // mode.
        anim->SetPlayMode(mode);
        object = anim;
        // The handle is taken from the hgeSprite pointer, not from `anim`, because the library's
        // Animation casts it back through hgeSprite before going down to hgeAnimation. Both sides
        // must use the same type.
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}

// --- Font -----------------------------------------------------------------

RFont::~RFont() = default;

void RFont::Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename) {
    ParseBlock<RFont>(rm, lexer, RES_FONT, name, basename);
}

void RFont::CopyFrom(const RFont& base) {
    resgroup = base.resgroup;
    CopyResName(filename, base.filename);
    mipmap = base.mipmap;
    blend = base.blend;
    color = base.color;
    z = base.z;
    scale = base.scale;
    proportion = base.proportion;
    tracking = base.tracking;
    spacing = base.spacing;
    rotation = base.rotation;
}

bool RFont::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_MIPMAP: mipmap = ReadBool(lexer); return true;
    case TTPAR_BLENDMODE: ReadBlendList(lexer, blend); return true;
    case TTPAR_COLOR: color = ReadHex(lexer); return true;
    case TTPAR_ZORDER: z = ReadFloat(lexer); return true;
    case TTPAR_SCALE: scale = ReadFloat(lexer); return true;
    case TTPAR_PROPORTION: proportion = ReadFloat(lexer); return true;
    case TTPAR_ROTATION: rotation = ReadFloat(lexer); return true;
    case TTPAR_TRACKING: tracking = ReadFloat(lexer); return true;
    case TTPAR_SPACING: spacing = ReadFloat(lexer); return true;
    // The file name and whatever else is common to file-based kinds are left to RFileDesc.
    default: return RFileDesc::ReadParameter(lexer);
    }
}

ResHandle RFont::Get(hgeResourceLibrary*) {
    if (!handle) {
        object.reset(new hgeFont(filename, mipmap));
        // The colour goes on before the alpha factor, so the font shows it
        // as given and later tints are scaled by its alpha.
        object->SetTint(color);
        // Maps the alpha byte to 0..1: a colour of 0x80FFFFFF gives 128 / 255, about 0.5, and the
        // default 0xFFFFFFFF gives 1.
        object->SetAlphaFactor(static_cast<float>(GETA(color)) / 255.0f);
        object->SetDepth(z);
        object->SetBlend(blend);
        object->SetGlyphScale(scale);
        object->SetProportion(proportion);
        object->SetTracking(tracking);
        object->SetSpacing(spacing);
        object->SetRotation(rotation);
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}

// The descriptor is the sole owner, so pointers handed out by earlier calls of Get dangle from
// here on.
void RFont::Free() {
    object.reset();
    handle = 0;
}

// --- Particle system ------------------------------------------------------

RParticle::~RParticle() = default;

void RParticle::Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename) {
    ParseBlock<RParticle>(rm, lexer, RES_PARTICLE, name, basename);
}

void RParticle::CopyFrom(const RParticle& base) {
    resgroup = base.resgroup;
    CopyResName(filename, base.filename);
    CopyResName(spritename, base.spritename);
}

bool RParticle::ReadParameter(ResScriptLexer* lexer) {
    if (lexer->TokenKind() != TTPAR_SPRITE) return RFileDesc::ReadParameter(lexer);
    ReadText(lexer, spritename);
    return true;
}

// A sprite name that no resource defines gives a system that draws nothing.
ResHandle RParticle::Get(hgeResourceLibrary* rm) {
    if (!handle) {
        // SharedSprite creates the sprite if need be and searches sprite resources only, so the
        // name of an animation gives null here. An unreadable settings file still yields a system,
        // one that never emits, and therefore a nonzero handle.
        object.reset(new hgeParticleSystem(filename, rm->SharedSprite(spritename)));
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}

// Destroys this one system. Those spawned from its settings hold their own share of the sprite and
// carry on.
void RParticle::Free() {
    object.reset();
    handle = 0;
}

// --- Distortion grid ------------------------------------------------------

RDistort::~RDistort() = default;

void RDistort::Parse(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename) {
    ParseBlock<RDistort>(rm, lexer, RES_DISTORT, name, basename);
}

void RDistort::CopyFrom(const RDistort& base) {
    resgroup = base.resgroup;
    CopyResName(texname, base.texname);
    tx = base.tx;
    ty = base.ty;
    w = base.w;
    h = base.h;
    cols = base.cols;
    rows = base.rows;
    blend = base.blend;
    color = base.color;
    z = base.z;
}

// Handles the resource group itself because this kind derives straight from ResDesc and has no
// file parameters to delegate to.
bool RDistort::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_RESGROUP: resgroup = ReadInt(lexer); return true;
    case TTPAR_TEXTURE: ReadText(lexer, texname); return true;
    case TTPAR_RECT:
        tx = ReadFloat(lexer);
        ty = ReadFloat(lexer);
        w = ReadFloat(lexer);
        h = ReadFloat(lexer);
        return true;
    case TTPAR_MESH:
        cols = ReadInt(lexer);
        rows = ReadInt(lexer);
        return true;
    case TTPAR_BLENDMODE: ReadBlendList(lexer, blend); return true;
    case TTPAR_COLOR: color = ReadHex(lexer); return true;
    case TTPAR_ZORDER: z = ReadFloat(lexer); return true;
    default: return false;
    }
}

// A mesh the grid refuses (fewer than 2 columns or rows) gives no grid and a
// log line naming the resource.
ResHandle RDistort::Get(hgeResourceLibrary* rm) {
    if (handle) return handle;
    try {
        // When the constructor throws, `object` and `handle` stay empty, so each later Get tries
        // again and logs again.
        object.reset(new hgeDistortionGrid(cols, rows));
    } catch (const std::exception& e) {
        hge->System_Log("Distortion grid '%s' not created: %s", name, e.what());
        return 0;
    }
    // The texture is requested only once the grid exists, so a refused mesh loads no texture.
    object->SetTextureHandle(rm->Texture(texname, resgroup));
    object->SetSourceRect(tx, ty, w, h);
    object->SetBlend(blend);
    object->Reset(color, z);
    handle = reinterpret_cast<ResHandle>(object.get());
    return handle;
}

void RDistort::Free() {
    object.reset();
    handle = 0;
}
