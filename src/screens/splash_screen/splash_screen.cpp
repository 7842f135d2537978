#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/stack_guard.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "screens/splash_screen/splash_screen.h"

#include "common/common.h"
#include "common/log_warning.h"
#include "crush.h"
#include "helpers/text/hgefont.h"
#include "helpers/gfx/hgesprite.h"
#include "managers/cursor_manager.h"
#include "managers/resourse_manager.h"
#include "screen_registry.h"
#include "scene_work.h"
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

// The longest phase of a picture, in seconds. Longer ones hold the splash as
// good as for ever (a step no longer even changes a time that large).
const float kLongestPhase = 600.0f;

// A picture's phase time; a negative one skips its phase. One that is not
// finite or longer than kLongestPhase would hold the splash for ever.
float PhaseTime(lua_State* L, const char* field) {
    const float seconds = lua_get_field_float(L, field, 1.0f);
    if (!std::isfinite(seconds) || seconds > kLongestPhase) {
        CRUSH(std::string("'") + field + "' of a splash picture must be a finite number of seconds, at most " +
              std::to_string(static_cast<int>(kLongestPhase)) + "." + lua_field_context(L, field));
    }
    return seconds;
}

// The keys of an item's table, by its kind; "kind" belongs to every kind.
const FieldSpecs kCommonKeys = {{"kind", FieldKind::kText}};
const FieldSpecs kImageKeys = {
    {"back", FieldKind::kAny},
    {"wait", FieldKind::kNumber},
    {"fadein", FieldKind::kNumber},
    {"fadeout", FieldKind::kNumber},
};
const FieldSpecs kVideoKeys = {
    {"video_path", FieldKind::kText},
    {"audio_path", FieldKind::kText},
    {"invert_video_x", FieldKind::kFlag},
    {"invert_video_y", FieldKind::kFlag},
};
const FieldSpecs kLoadingKeys = {
    {"image_path", FieldKind::kText},      {"image_rect", FieldKind::kTable},
    {"image_position", FieldKind::kTable}, {"font_path", FieldKind::kText},
    {"text_position", FieldKind::kTable},  {"text_label", FieldKind::kText},
    {"text_mode", FieldKind::kAny},        {"font_scale", FieldKind::kNumber},
    {"font_color", FieldKind::kAny},       {"progress_image_rect", FieldKind::kTable},
    {"progress_image", FieldKind::kText},  {"music", FieldKind::kText},
};

// The loading text's alignment: a font alignment, one of left (0), right (1)
// and centre (2), to which bottom (4) or middle (8) may be added; any other
// value is warned about and the centre is taken.
int TextMode(lua_State* L) {
    const int kCentre = HGETEXT_CENTER;
    lua_read_field(L, -1, "text_mode");
    const bool number = lua_isnumber(L, -1) != 0;
    const double value = number ? lua_tonumber(L, -1) : 0.0;
    const bool given = !lua_isnil(L, -1);
    const std::string text = lua_value_description(L, -1);
    lua_pop(L, 1);
    if (!given) return kCentre;
    const bool whole = number && value >= 0.0 && value <= 15.0 && value == std::floor(value);
    const int mode = whole ? static_cast<int>(value) : 0;
    if (!whole || (mode & HGETEXT_HORZMASK) == HGETEXT_HORZMASK || (mode & HGETEXT_VERTMASK) == HGETEXT_VERTMASK) {
        LogWarning("'text_mode' of " + lua_field_owner() + " is " + text +
                        ", not a font alignment (0 left, 1 right or 2 centre, plus 4 bottom or 8 middle): 2 is used.");
        return kCentre;
    }
    return mode;
}

// What a failure in the item's table adds: the item by its place in the
// table and, for a picture, its file.
std::string ItemOwner(lua_State* L, int index, const std::string& tableName) {
    std::string owner = "splash item " + std::to_string(index) + " of table " + tableName;
    lua_getfield(L, -1, "back");
    if (lua_type(L, -1) == LUA_TSTRING) owner = "picture '" + lua_value_text(L, -1) + "', " + owner;
    lua_pop(L, 1);
    return owner;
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
            const FieldOwner owner(ItemOwner(L, i, tableName));
            m_descs.push_back(ReadItem(L, lua_get_field_string(L, "kind", "")));
            // Only the first item is drawn by the first frame.
            m_items.push_back(m_items.empty() ? MakeItem(m_descs.back()) : nullptr);
        }
        lua_pop(L, 1);
    }
    hge->System_Log("Splash screen %s: %d items", tableName.c_str(), static_cast<int>(m_items.size()));
}

SplashItemDesc SplashScreen::ReadItem(lua_State* L, const std::string& kind) {
    SplashItemDesc desc;
    desc.kind = kind;
    if (kind == "image") lua_warn_about_fields(L, {&kCommonKeys, &kImageKeys}, lua_field_owner());
    if (kind == "video") lua_warn_about_fields(L, {&kCommonKeys, &kVideoKeys}, lua_field_owner());
    if (kind == "loading") lua_warn_about_fields(L, {&kCommonKeys, &kLoadingKeys}, lua_field_owner());
    if (kind == "image") {
        lua_getfield(L, -1, "back");
        const bool named = lua_isstring(L, -1) != 0;
        lua_pop(L, 1);
        if (!named) {
            CRUSH("invalid component in splash screen lua table. in 'back' field" + lua_field_context(L, "back"));
        }
        desc.back = lua_get_field_string(L, "back", "");
        desc.wait = PhaseTime(L, "wait");
        desc.fadeIn = PhaseTime(L, "fadein");
        desc.fadeOut = PhaseTime(L, "fadeout");
        SplashItemPicture::CheckTimes(desc.wait, desc.fadeIn, desc.fadeOut);
        return desc;
    }
    if (kind == "video") {
        desc.videoPath = lua_get_field_string(L, "video_path", "");
        desc.audioPath = lua_get_field_string(L, "audio_path", "");
        desc.flipX = lua_get_field_bool(L, "invert_video_x", false);
        desc.flipY = lua_get_field_bool(L, "invert_video_y", false);
        return desc;
    }
    if (kind == "loading") {
        desc.imagePath = lua_get_field_string(L, "image_path", "");
        desc.imageRect = lua_get_field_rect(L, "image_rect", hgeBoundingRect(0, 0, 128, 128));
        desc.imagePosition = lua_get_field_vector(L, "image_position", hgeVector(0, 0));
        desc.fontPath = lua_get_field_string(L, "font_path", kDefaultFont);
        desc.text.position = lua_get_field_vector(L, "text_position", hgeVector(0, 0));
        desc.text.label = lua_get_field_string(L, "text_label", "Please wait. Loading...");
        desc.text.align = TextMode(L);
        desc.fontScale = lua_get_field_float(L, "font_scale", 1.0f);
        desc.text.color = lua_get_field_color(L, "font_color", 0xFFFFFFFF).ToARGB();
        desc.progressRect = lua_get_field_rect(L, "progress_image_rect", hgeBoundingRect(326, 633, 735, 679));
        desc.progressImage = lua_get_field_string(L, "progress_image", "");
        desc.music = lua_get_field_string(L, "music", "");
        return desc;
    }
    CRUSH("incorrect kind of splash: " + kind + lua_field_context(L, "kind"));
}

std::shared_ptr<ISplashItem> SplashScreen::MakeItem(const SplashItemDesc& desc) {
    if (desc.kind == "image") {
        return std::make_shared<SplashItemPicture>(desc.back, desc.wait, desc.fadeIn, desc.fadeOut);
    }
    if (desc.kind == "video") {
        return std::make_shared<SplashItemVideo>(desc.videoPath, desc.audioPath, desc.flipX, desc.flipY);
    }
    // The loading item. Each part is owned as soon as it exists, so a later
    // failure frees it.
    const hgeBoundingRect& image = desc.imageRect;
    std::unique_ptr<hgeSprite> picture(
        LoadingSprite(g_hge, desc.imagePath, image.x1, image.y1, image.x2 - image.x1, image.y2 - image.y1));
    std::unique_ptr<hgeFont> font(new hgeFont(desc.fontPath.c_str()));
    font->SetTint(desc.text.color);
    font->SetGlyphScale(desc.fontScale);
    const hgeBoundingRect& bar = desc.progressRect;
    std::unique_ptr<hgeSprite> progress(
        LoadingSprite(g_hge, desc.progressImage, 0, 0, bar.x2 - bar.x1, bar.y2 - bar.y1));
    return std::make_shared<SplashItemLoading>(std::move(picture), desc.imagePosition, std::move(font), desc.text,
                                               std::move(progress), bar, desc.music, m_resources);
}

void SplashScreen::MakeWaitingItems() {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == nullptr) m_items[i] = MakeItem(m_descs[i]);
    }
}

SplashScreen::~SplashScreen() = default;

bool SplashScreen::Update(float dt) {
    // The front item's time runs from its first shown frame, without the
    // steps that span the screen's own work of a single turn.
    float step = m_frontShown && !m_stepSpansWork ? dt : 0.0f;
    m_stepSpansWork = false;
    if (m_updates < 2 && ++m_updates == 2) {
        // The update after the first frame: the later items are made now,
        // and the game loads what it left for after the first frame (the
        // particle effects) in the same turn.
        MakeWaitingItems();
        m_stepSpansWork = true;
    }
    // The finished item goes on the update after its last one; the flag goes
    // with it, so that an update after the last item erases nothing.
    if (m_frontFinished && !m_items.empty()) {
        if (m_items.size() == 1) m_lastItem = m_items.front();
        m_items.erase(m_items.begin());
        m_descs.erase(m_descs.begin());
        m_frontStarted = false;
        m_frontShown = false;
        step = 0.0f;
    }
    m_frontFinished = false;
    if (!m_items.empty()) {
        if (!m_frontStarted) {
            m_frontStarted = true;
            m_hge->System_Log("Splash item: %s", m_descs.front().kind.c_str());
        }
        m_frontFinished = m_items.front()->Update(step);
        return false;
    }
    if (m_done) return false;
    m_done = true;
    m_hge->System_Log("Splash screen done: fading to %s", m_firstScreenId.c_str());
    AddMenuScreens(m_hge);
    FadeToScreen(m_firstScreenId, true, "");
    if (g_cursorManager != nullptr) g_cursorManager->Hide(false);
    return false;
}

void SplashScreen::Render() {
    if (!m_items.empty()) {
        m_items.front()->Render();
        if (!m_frontShown) {
            // Shown from this frame on; the step up to the next update spans
            // this drawing, which may be slow (its pictures sent to the
            // graphics device, drawing states made for the first time).
            m_frontShown = true;
            m_stepSpansWork = true;
        }
    } else if (m_lastItem != nullptr) {
        m_lastItem->Render();
    }
    AScreen::Render();
}

bool SplashScreen::FreeResources(float) {
    // Left for good once done: the last item's pictures and font are no
    // longer drawn (the fade has darkened them); its music goes on.
    if (m_done) m_lastItem.reset();
    return true;
}
