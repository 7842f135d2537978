/*
 * Draws a picture, a text and a progress bar while static resources load, one piece of work per
 * update so that frames can be drawn in between. Update starts the music if there is any, then
 * ensures a resource manager exists, then loads one group a turn. Render sizes the bar from the
 * same step counter.
 */
#include "common/common.h"
#include "crush.h"
#include "helpers/text/hgefont.h"
#include "helpers/gfx/hgesprite.h"
#include "managers/audio_manager/audio_manager.h"
#include "managers/resourse_manager.h"
#include "screens/splash_screen/splash_screen.h"

#include <algorithm>

namespace {

const char* const kStaticResources = "assets/data/res/static.res";
const char* const kDynamicResources = "assets/data/res/dynamic.res";
const int kStaticGroups = 16;

}  // namespace

SplashItemLoading::SplashItemLoading(std::unique_ptr<hgeSprite> picture, const hgeVector& picturePosition,
                                     std::unique_ptr<hgeFont> font, const Text& text,
                                     std::unique_ptr<hgeSprite> progress, const hgeBoundingRect& progressRect,
                                     const std::string& music, GlobalOwner<ResourseManager>& resources)
    : m_text(text), m_font(std::move(font)), m_progress(std::move(progress)), m_progressRect(progressRect),
      m_music(music), m_resources(resources) {
    CRUSH_ASSERT_TEXT(picture != nullptr, "", "0 != backSprite");
    CRUSH_ASSERT_TEXT(m_font != nullptr, "", "0 != m_loadingTextFont");
    CRUSH_ASSERT_TEXT(m_progress != nullptr, "", "0 != m_progressSpr");
    // The picture sprite is destroyed with the constructor's parameter, so its texture handle is
    // kept here for the destructor to free.
    m_pictureTexture = picture->TextureHandle();
    m_entity.SetSprite(picture.get());
    m_entity.SetPosition(picturePosition.x, picturePosition.y);
    m_font->SetTint(text.color);
}

SplashItemLoading::~SplashItemLoading() {
    m_entity.ClearStrategy();
    // Read before the reset, because the handle is reached only through the sprite.
    const HTEXTURE progressTexture = m_progress->TextureHandle();
    m_progress.reset();
    m_font.reset();
    // The sprites never own their textures; these two were loaded for the item.
    g_hge->Texture_Free(progressTexture);
    // If both sprites share one texture, it must be freed only once.
    if (m_pictureTexture != progressTexture) g_hge->Texture_Free(m_pictureTexture);
}

bool SplashItemLoading::Update(float /*dt*/) {
    if (!m_musicTried && !m_music.empty()) {
        // One try: music that cannot be loaded leaves the loading silent.
        m_musicTried = true;
        m_musicStream = g_hge->Stream_Load(m_music.c_str());
        if (m_musicStream != 0) {
            m_musicChannel = g_hge->Stream_Play(m_musicStream, true, g_hge->System_GetState(HGE_STREAMVOLUME));
            if (g_audioManager != nullptr) g_audioManager->SetMusicChannel(m_musicStream, m_musicChannel);
        } else {
            g_hge->System_Log("Loading music '%s' cannot be loaded.", m_music.c_str());
        }
        return false;
    }
    if (m_step == 0) {
        // The game makes the resource manager at its start; a splash screen
        // run on its own makes it here.
        if (g_resourceManager == nullptr) ResourseManager::Init(m_resources, kStaticResources, kDynamicResources);
        m_step = 1;
        return false;
    }
    // The counter names the next group to load, 1 to 16, and ends at 17. Without music, that makes
    // 17 updates returning false (the setup and 16 groups) before the next returns true.
    if (m_step <= kStaticGroups) {
        g_resourceManager->LoadStaticResGroup(m_step);
        ++m_step;
        return false;
    }
    return true;
}

void SplashItemLoading::Render() {
    m_entity.Render();
    // The cap keeps the final step, 17, from overfilling the bar. At step 4 the part is 0.25: a
    // bar from x 326 to 735 is drawn to 428.25, with its source cut to the same quarter so the
    // image is revealed, not squeezed.
    const float part = static_cast<float>(std::min(m_step, kStaticGroups)) / kStaticGroups;
    if (part > 0.0f) {
        float sx, sy, sw, sh;
        m_progress->SourceRect(&sx, &sy, &sw, &sh);
        hgeSprite bar(m_progress->TextureHandle(), sx, sy, part * sw, sh);
        bar.DrawStretched(m_progressRect.x1, m_progressRect.y1,
                          m_progressRect.x1 + part * (m_progressRect.x2 - m_progressRect.x1), m_progressRect.y2);
    }
    m_font->Draw(m_text.position.x, m_text.position.y, m_text.align, m_text.label.c_str());
}
