#include "debug.h"

#include "common/common.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/text/hgefont.h"

#include <memory>

namespace {
const char* const kSystemCursorPath = "assets/system/cursor/system_cursor.png";
}  // namespace

void InitDebug(GlobalOwner<hgeFont>& font) {
    if (++g_debugInitCount > 1) CRUSH("Second time init debug.");
    // A font whose file is missing stays empty without a word, so the file
    // is looked for first.
    if (!IsFileExists(kSystemFontPath)) CRUSH(std::string("not found system font file: ") + kSystemFontPath);
    font.Reset(std::make_unique<hgeFont>(kSystemFontPath, false));
    g_systemFont->SetTint(0xFF000000);

    const HTEXTURE cursor = g_hge->Texture_Load(kSystemCursorPath, 0, false);
    if (!cursor) CRUSH("can't load texture for SYSTEM_CURSOR_PATH");
    // The cursor image is a grid of 4 columns by 3 rows of frames.
    const float frameW = static_cast<float>(g_hge->Texture_GetWidth(cursor, true)) / 4.0f;
    const float frameH = static_cast<float>(g_hge->Texture_GetHeight(cursor, true)) / 3.0f;
    SystemCursorOwner().Reset(std::make_unique<hgeAnimation>(cursor, 12, 12.0f, 0, 0, frameW, frameH));
    g_systemCursor->SetPlayMode(HGEANIM_FWD | HGEANIM_NOPINGPONG | HGEANIM_NOLOOP);
    g_systemCursor->SetAnchor(3.0f, 3.0f);
}

void ReleaseDebug(GlobalOwner<hgeFont>& font) { font.Reset(); }
