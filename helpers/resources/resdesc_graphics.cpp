// The descriptor kinds that create drawing objects: sprites, animations,
// fonts, particle systems and distortion grids.
#include "helpers/gfx/hgeanimation.h"
#include "helpers/gfx/hgedistort.h"
#include "helpers/text/hgefont.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/resources/resdesc_parse.h"

#include <exception>
#include <string>

using namespace resparse;

namespace {

// The texture that a sprite, an animation or a distortion grid names: a
// texture resource of that name, else a file of that name, registered in
// the entry's group. One that neither gives is reported with the entry;
// the object is then drawn without a texture.
HTEXTURE QuadTexture(hgeResourceLibrary* rm, const ResDesc& owner, const char* texname) {
    const HTEXTURE tex = rm->Texture(texname, owner.resgroup);
    if (tex || !texname[0]) return tex;
    if (rm->FindDesc(RES_TEXTURE, texname)) {
        owner.Report(std::string("its texture '") + texname + "' can't be loaded; it is drawn without one.");
    } else {
        owner.Report(std::string("its texture '") + texname +
                     "' is neither a texture resource nor a file that loads; it is drawn without one.");
    }
    return tex;
}

}  // namespace

bool ReadQuadParameter(ResScriptLexer* lexer, int& group, QuadParams& params) {
    switch (lexer->TokenKind()) {
    case TTPAR_RESGROUP: ReadValue(lexer, group); return true;
    case TTPAR_TEXTURE: ReadText(lexer, params.texname); return true;
    case TTPAR_RECT: ReadValues<float>(lexer, {&params.tx, &params.ty, &params.w, &params.h}); return true;
    case TTPAR_BLENDMODE: ReadBlendList(lexer, params.blend); return true;
    case TTPAR_COLOR: ReadHex(lexer, params.color); return true;
    case TTPAR_ZORDER: ReadValue(lexer, params.z); return true;
    default: return false;
    }
}

// --- Sprite ---------------------------------------------------------------

bool RSprite::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_HOTSPOT: ReadValues<float>(lexer, {&hotx, &hoty}); return true;
    case TTPAR_FLIP: ReadValues<bool>(lexer, {&bXFlip, &bYFlip}); return true;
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
        object = std::make_shared<hgeSprite>(QuadTexture(rm, *this, texname), tx, ty, w, h);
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
    case TTPAR_FRAMES: {
        const int at = lexer->Line();
        ReadValue(lexer, frames);
        if (frames < 1) {
            lexer->ReportValue(at, "frames = " + std::to_string(frames) + " is fewer than 1; it plays 1 frame.");
        }
        return true;
    }
    case TTPAR_FPS: ReadValue(lexer, fps); return true;
    case TTPAR_MODE: ReadModeList(lexer, mode); return true;
    default: return RSprite::ReadParameter(lexer);
    }
}

// Frames laid out past the texture's picture show whatever lies beyond it:
// they are reported with the first of them.
void RAnimation::CheckFrames(HTEXTURE tex) const {
    if (!tex || frames < 1 || !(w > 0.0f) || !(h > 0.0f)) return;
    const int width = hge->Texture_GetWidth(tex, true);
    const int height = hge->Texture_GetHeight(tex, true);
    auto inside = [&](int n) {
        float left, top;
        AnimationFrameOrigin(width, tx, ty, w, h, n, &left, &top);
        return left >= 0.0f && top >= 0.0f && left + w <= static_cast<float>(width) &&
               top + h <= static_cast<float>(height);
    };
    // Frames fill the picture row by row, so those inside come first.
    int first = 0, past = frames;
    while (first < past) {
        const int middle = first + (past - first) / 2;
        if (inside(middle)) {
            first = middle + 1;
        } else {
            past = middle;
        }
    }
    if (first == frames) return;
    Report("frames " + std::to_string(first + 1) + " to " + std::to_string(frames) + " of its " +
           std::to_string(frames) + " lie outside its texture '" + texname + "' (" + std::to_string(width) + " x " +
           std::to_string(height) + ").");
}

ResHandle RAnimation::Get(hgeResourceLibrary* rm) {
    if (!handle) {
        const HTEXTURE tex = QuadTexture(rm, *this, texname);
        CheckFrames(tex);
        auto anim = std::make_shared<hgeAnimation>(tex, frames, fps, tx, ty, w, h);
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
    case TTPAR_MIPMAP: ReadValue(lexer, mipmap); return true;
    case TTPAR_BLENDMODE: ReadBlendList(lexer, blend); return true;
    case TTPAR_COLOR: ReadHex(lexer, color); return true;
    case TTPAR_ZORDER: ReadValue(lexer, z); return true;
    case TTPAR_SCALE: ReadValue(lexer, scale); return true;
    case TTPAR_PROPORTION: ReadValue(lexer, proportion); return true;
    case TTPAR_ROTATION: ReadValue(lexer, rotation); return true;
    case TTPAR_TRACKING: ReadValue(lexer, tracking); return true;
    case TTPAR_SPACING: ReadValue(lexer, spacing); return true;
    default: return ReadFileParameter(lexer, resgroup, *this);
    }
}

ResHandle RFont::Get(hgeResourceLibrary*) {
    if (!handle) {
        object.reset(new hgeFont(filename, mipmap, Describe().c_str()));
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
    ReadValues<int>(lexer, {&cols, &rows});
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
    object->SetTextureHandle(QuadTexture(rm, *this, texname));
    object->SetSourceRect(tx, ty, w, h);
    object->SetBlend(blend);
    object->Reset(color, z);
    handle = reinterpret_cast<ResHandle>(object.get());
    return handle;
}
