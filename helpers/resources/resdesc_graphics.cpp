// The descriptor kinds that create drawing objects: sprites, animations,
// fonts, particle systems and distortion grids.
#include "helpers/gfx/hgeanimation.h"
#include "helpers/gfx/hgedistort.h"
#include "helpers/text/hgefont.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/resources/resdesc_parse.h"

#include <exception>

using namespace resparse;

bool ReadQuadParameter(ResScriptLexer* lexer, int& group, QuadParams& params) {
    switch (lexer->TokenKind()) {
    case TTPAR_RESGROUP: group = ReadInt(lexer); return true;
    case TTPAR_TEXTURE: ReadText(lexer, params.texname); return true;
    case TTPAR_RECT:
        params.tx = ReadFloat(lexer);
        params.ty = ReadFloat(lexer);
        params.w = ReadFloat(lexer);
        params.h = ReadFloat(lexer);
        return true;
    case TTPAR_BLENDMODE: ReadBlendList(lexer, params.blend); return true;
    case TTPAR_COLOR: params.color = ReadHex(lexer); return true;
    case TTPAR_ZORDER: params.z = ReadFloat(lexer); return true;
    default: return false;
    }
}

// --- Sprite ---------------------------------------------------------------

bool RSprite::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_HOTSPOT:
        hotx = ReadFloat(lexer);
        hoty = ReadFloat(lexer);
        return true;
    case TTPAR_FLIP:
        bXFlip = ReadBool(lexer);
        bYFlip = ReadBool(lexer);
        return true;
    default: return ReadQuadParameter(lexer, resgroup, *this);
    }
}

void RSprite::Setup(hgeSprite* sprite) const {
    sprite->SetTint(color);
    sprite->SetDepth(z);
    sprite->SetBlend(blend);
    sprite->SetAnchor(hotx, hoty);
    sprite->SetMirror(bXFlip, bYFlip, false);
}

ResHandle RSprite::Get(hgeResourceLibrary* rm) {
    if (!handle) {
        object = std::make_shared<hgeSprite>(rm->Texture(texname, resgroup), tx, ty, w, h);
        Setup(object.get());
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}

// Particle systems made with the sprite keep their share of it.
void RSprite::Free() {
    object.reset();
    handle = 0;
}

// --- Animation ------------------------------------------------------------

void RAnimation::CopyFrom(const RAnimation& base) {
    RSprite::CopyFrom(base);
    static_cast<AnimationParams&>(*this) = base;
}

bool RAnimation::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_FRAMES: frames = ReadInt(lexer); return true;
    case TTPAR_FPS: fps = ReadFloat(lexer); return true;
    case TTPAR_MODE: ReadModeList(lexer, mode); return true;
    default: return RSprite::ReadParameter(lexer);
    }
}

ResHandle RAnimation::Get(hgeResourceLibrary* rm) {
    if (!handle) {
        auto anim = std::make_shared<hgeAnimation>(rm->Texture(texname, resgroup), frames, fps, tx, ty, w, h);
        Setup(anim.get());
        anim->SetPlayMode(mode);
        object = anim;
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}

// --- Font -----------------------------------------------------------------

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
    default: return ReadFileParameter(lexer, resgroup, *this);
    }
}

ResHandle RFont::Get(hgeResourceLibrary*) {
    if (!handle) {
        object.reset(new hgeFont(filename, mipmap));
        // The colour goes on before the alpha factor, so the font shows it
        // as given and later tints are scaled by its alpha.
        object->SetTint(color);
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

// --- Particle system ------------------------------------------------------

bool RParticle::ReadParameter(ResScriptLexer* lexer) {
    if (lexer->TokenKind() != TTPAR_SPRITE) return ReadFileParameter(lexer, resgroup, *this);
    ReadText(lexer, spritename);
    return true;
}

// A sprite name that no resource defines gives a system that draws nothing.
ResHandle RParticle::Get(hgeResourceLibrary* rm) {
    if (!handle) {
        object.reset(new hgeParticleSystem(filename, rm->SharedSprite(spritename)));
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}

// --- Distortion grid ------------------------------------------------------

bool RDistort::ReadParameter(ResScriptLexer* lexer) {
    if (lexer->TokenKind() != TTPAR_MESH) return ReadQuadParameter(lexer, resgroup, *this);
    cols = ReadInt(lexer);
    rows = ReadInt(lexer);
    return true;
}

// A mesh the grid refuses (fewer than 2 columns or rows) gives no grid and a
// log line naming the resource.
ResHandle RDistort::Get(hgeResourceLibrary* rm) {
    if (handle) return handle;
    try {
        object.reset(new hgeDistortionGrid(cols, rows));
    } catch (const std::exception& e) {
        hge->System_Log("Distortion grid '%s' not created: %s", name, e.what());
        return 0;
    }
    object->SetTextureHandle(rm->Texture(texname, resgroup));
    object->SetSourceRect(tx, ty, w, h);
    object->SetBlend(blend);
    object->Reset(color, z);
    handle = reinterpret_cast<ResHandle>(object.get());
    return handle;
}
