#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"
#include "lua_support/fields.h"
#include "lua_support/lua_state.h"
#include "lua_support/stack_guard.h"
#include "screens/splash_screen.h"

#include "crush.h"
#include "helpers/text/hgefont.h"
#include "helpers/gfx/hgesprite.h"
#include "managers/cursor_manager.h"
#include "managers/resourse_manager.h"
#include "screen_registry.h"
#include "screens/menu_screens.h"

#include <cmath>
#include <string>

namespace {

const char* const kDefaultFont = "assets/system/font/font_normal.fnt";

// Pushes the global table of the name; fails when it is not a table.
void PushSplashTable(lua_State* L, const std::string& tableName) {
    lua_getglobal(L, tableName.c_str());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        CRUSH(tableName + " - is not a valid splash table");
    }
}

// A sprite of the region of a texture loaded for the loading item.
hgeSprite* LoadingSprite(HGE* hge, const std::string& path, float x, float y, float w, float h) {
    const HTEXTURE texture = hge->Texture_Load(path.c_str(), 0, false);
    if (texture == 0) CRUSH("cat't load texture for loading screen." + path);
    return new hgeSprite(texture, x, y, w, h);
}

// A picture's phase time; a negative one skips its phase, one that is not
// finite would hold the splash for ever.
float PhaseTime(lua_State* L, const char* field) {
    const float seconds = lua_get_field_float(L, field, 1.0f);
    if (!std::isfinite(seconds)) {
        CRUSH(std::string("'") + field + "' of a splash picture must be a finite number of seconds.");
    }
    return seconds;
}

}  // namespace

SplashScreen::SplashScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName,
                           const std::string& firstScreenId)
    : AScreen(hge, scriptFile, tableName),
      m_hge(hge),
      m_resources(g_resourceManager),
      m_firstScreenId(firstScreenId) {
    lua_State* L = g_luaState;
    PushSplashTable(L, tableName);
    // Leaves the stack as it was, also when an item fails.
    const LuaStackGuard restore(L, lua_gettop(L) - 1);

    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, i);
        if (lua_istable(L, -1)) {
            const std::string kind = lua_get_field_string(L, "kind", "");
            m_items.push_back(LoadItem(L, kind));
            m_kinds.push_back(kind);
        }
        lua_pop(L, 1);
    }
    hge->System_Log("Splash screen %s: %d items", tableName.c_str(), static_cast<int>(m_items.size()));
}

std::shared_ptr<ISplashItem> SplashScreen::LoadItem(lua_State* L, const std::string& kind) {
    if (kind == "image") {
        lua_getfield(L, -1, "back");
        const bool named = lua_isstring(L, -1) != 0;
        lua_pop(L, 1);
        if (!named) CRUSH("invalid component in splash screen lua table. in 'back' field");
        const std::string back = lua_get_field_string(L, "back", "");
        const float wait = PhaseTime(L, "wait");
        const float fadeIn = PhaseTime(L, "fadein");
        const float fadeOut = PhaseTime(L, "fadeout");
        return std::make_shared<SplashItemPicture>(back, wait, fadeIn, fadeOut);
    }
    if (kind == "video") {
        return std::make_shared<SplashItemVideo>(
            lua_get_field_string(L, "video_path", ""), lua_get_field_string(L, "audio_path", ""),
            lua_get_field_bool(L, "invert_video_x", false), lua_get_field_bool(L, "invert_video_y", false));
    }
    if (kind == "loading") return LoadLoadingItem(L);
    CRUSH("incorrect kind of splash: " + kind);
}

std::shared_ptr<ISplashItem> SplashScreen::LoadLoadingItem(lua_State* L) {
    const std::string imagePath = lua_get_field_string(L, "image_path", "");
    const hgeBoundingRect imageRect = lua_get_field_rect(L, "image_rect", hgeBoundingRect(0, 0, 128, 128));
    // Each part is owned as soon as it exists, so a later failure frees it.
    std::unique_ptr<hgeSprite> picture(LoadingSprite(m_hge, imagePath, imageRect.x1, imageRect.y1,
                                                     imageRect.x2 - imageRect.x1, imageRect.y2 - imageRect.y1));
    const hgeVector picturePosition = lua_get_field_vector(L, "image_position", hgeVector(0, 0));
    std::unique_ptr<hgeFont> font(new hgeFont(lua_get_field_string(L, "font_path", kDefaultFont).c_str()));
    SplashItemLoading::Text text;
    text.position = lua_get_field_vector(L, "text_position", hgeVector(0, 0));
    text.label = lua_get_field_string(L, "text_label", "Please wait. Loading...");
    text.align = lua_get_field_int(L, "text_mode", 2);
    const float fontScale = lua_get_field_float(L, "font_scale", 1.0f);
    text.color = lua_get_field_color(L, "font_color", 0xFFFFFFFF).ToARGB();
    font->SetTint(text.color);
    font->SetGlyphScale(fontScale);

    const hgeBoundingRect progressRect =
        lua_get_field_rect(L, "progress_image_rect", hgeBoundingRect(326, 633, 735, 679));
    std::unique_ptr<hgeSprite> progress(LoadingSprite(m_hge, lua_get_field_string(L, "progress_image", ""), 0, 0,
                                                      progressRect.x2 - progressRect.x1,
                                                      progressRect.y2 - progressRect.y1));
    const std::string music = lua_get_field_string(L, "music", "");
    return std::make_shared<SplashItemLoading>(std::move(picture), picturePosition, std::move(font), text,
                                               std::move(progress), progressRect, music, m_resources);
}

SplashScreen::~SplashScreen() = default;

bool SplashScreen::Update(float dt) {
    // The finished item goes on the update after its last one; the flag goes
    // with it, so that an update after the last item erases nothing.
    if (m_frontFinished && !m_items.empty()) {
        if (m_items.size() == 1) m_lastItem = m_items.front();
        m_items.erase(m_items.begin());
        m_kinds.erase(m_kinds.begin());
        m_frontStarted = false;
    }
    m_frontFinished = false;
    if (!m_items.empty()) {
        if (!m_frontStarted) {
            m_frontStarted = true;
            m_hge->System_Log("Splash item: %s", m_kinds.front().c_str());
        }
        m_frontFinished = m_items.front()->Update(dt);
        return false;
    }
    if (m_done) return false;
    m_done = true;
    m_hge->System_Log("Splash screen done: fading to %s", m_firstScreenId.c_str());
    AddMenuScreens(m_hge);
    ScreenRegistry::Fade(m_firstScreenId, true, "");
    if (g_cursorManager != nullptr) g_cursorManager->Hide(false);
    return false;
}

void SplashScreen::Render() {
    if (!m_items.empty()) {
        m_items.front()->Render();
    } else if (m_lastItem != nullptr) {
        m_lastItem->Render();
    }
    AScreen::Render();
}

bool SplashScreen::FreeResources(float) { return true; }
