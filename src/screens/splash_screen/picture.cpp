/*
 * Shows one full-screen picture that fades in, holds and fades out. Update advances one phase at a
 * time and leaves the colour in the entity, from which Render takes the tint.
 */
#include "common/common.h"
#include "crush.h"
#include "helpers/values/hgecolor.h"
#include "helpers/gfx/hgesprite.h"
#include "lua_support/fields.h"
#include "screens/splash_screen/splash_screen.h"

namespace {

DWORD WhiteWithAlpha(float alpha) { return hgeFloatColor(1.0f, 1.0f, 1.0f, alpha).ToARGB(); }

}  // namespace

SplashItemPicture::SplashItemPicture(const std::string& file, float wait, float fadeIn, float fadeOut)
    : m_wait(wait), m_fadeIn(fadeIn), m_fadeOut(fadeOut) {
    // Checked before the texture is loaded, so that a refused time leaves no texture behind.
    CheckTimes(wait, fadeIn, fadeOut);
    m_fadeIn.Start();
    m_fadeOut.Start();
    m_texture = g_hge->Texture_Load(file.c_str(), 0, false);
    if (m_texture == 0) CRUSH("can't load texture: " + file);
    const hgeSprite sprite(m_texture, 0, 0, static_cast<float>(g_hge->Texture_GetWidth(m_texture, true)),
                           static_cast<float>(g_hge->Texture_GetHeight(m_texture, true)));
    m_entity.SetSprite(&sprite);
    m_entity.SetColor(0xFF000000);
}

// Only zero is refused; a negative time passes. The splash screen also calls this while reading
// its table, so a bad later picture fails then, not when it is made.
void SplashItemPicture::CheckTimes(float wait, float fadeIn, float fadeOut) {
    // Read from a splash table, the failure names the item and the table.
    const std::string where = lua_owner_context();
    CRUSH_ASSERT_TEXT(wait != 0.0f, "", "0 != waitTime" + where);
    CRUSH_ASSERT_TEXT(fadeIn != 0.0f, "", "0 != fadeinTime" + where);
    CRUSH_ASSERT_TEXT(fadeOut != 0.0f, "", "0 != fadeoutTime" + where);
}

SplashItemPicture::~SplashItemPicture() {
    m_entity.ClearStrategy();
    g_hge->Texture_Free(m_texture);
}

// Time left over from a phase is not carried into the next: a wait of 1 with steps of 0.4 takes
// three updates, 1.2 in all. True comes on the update after the fade-out has ended.
bool SplashItemPicture::Update(float dt) {
    if (!m_fadeIn.Ended()) {
        m_fadeIn.Advance(dt);
        m_entity.SetColor(WhiteWithAlpha(m_fadeIn.Alpha(true)));
    } else if (m_wait > 0.0f) {
        m_wait -= dt;
        m_entity.SetColor(0xFFFFFFFF);
    } else if (!m_fadeOut.Ended()) {
        m_fadeOut.Advance(dt);
        m_entity.SetColor(WhiteWithAlpha(m_fadeOut.Alpha(false)));
    } else {
        return true;
    }
    return false;
}

// The picture is stretched to the screen size, whatever its own proportions.
void SplashItemPicture::Render() {
    hgeSprite* sprite = m_entity.GetSprite();
    if (sprite == nullptr) return;
    sprite->SetTint(m_entity.GetColor());
    sprite->DrawStretched(0, 0, static_cast<float>(g_hge->System_GetState(HGE_SCREENWIDTH)),
                          static_cast<float>(g_hge->System_GetState(HGE_SCREENHEIGHT)));
}
