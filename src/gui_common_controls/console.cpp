#include "gui_common_controls/console.h"

#include "debug.h"
#include "engine/hge_util.h"
#include "gui_common_controls/console_output.h"
#include "gui_common_controls/console_rows.h"
#include "helpers/text/hgefont.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/text.h"

#include <algorithm>
#include <exception>

namespace {

// Typing stops at this length; a paste may go beyond it.
const std::size_t kMaxTyped = 256;

// The text of the error value on the stack top, which is popped.
std::string PopError(lua_State* L) {
    std::string text = lua_isstring(L, -1) ? lua_value_text(L, -1)
                                           : std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    lua_pop(L, 1);
    return text;
}

}  // namespace

Console::Console() : AControl(0, 0.0f, 0.0f, 256.0f, 256.0f), m_clipboard(engine::GetClipboardText) {
    SetControlName("console");
    bStatic = false;
    bEnabled = true;
}

Console::~Console() = default;

void Console::FitToScreen() {
    const float width = static_cast<float>(hge->System_GetState(HGE_SCREENWIDTH));
    const float height = static_cast<float>(hge->System_GetState(HGE_SCREENHEIGHT));
    rect = hgeBoundingRect(0.0f, 0.0f, width, height / 2.0f);
    const float lineHeight = g_systemFont->LineHeight();
    m_inputLineOffset = height / 2.0f - lineHeight;
    // A font without height would fit lines without end.
    for (float f = m_inputLineOffset; lineHeight > 0.0f && lineHeight <= f; f -= lineHeight) {
        m_output += "\n";
        ++m_lineCount;
    }
    m_input.clear();
}

void Console::SetOutput(const std::string& text) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (lines > m_lineCount) {
        // After the (N + 1)-th line end counted from the end: the last N lines.
        std::size_t at = text.size();
        for (int n = 0; n <= m_lineCount; ++n) at = text.rfind('\n', at - 1);
        m_output = text.substr(at + 1);
    } else {
        m_output = std::string(static_cast<std::size_t>(m_lineCount - lines), '\n') + text;
    }
}

void Console::Refresh() { SetOutput(ConsoleOutputText()); }

void Console::Insert(const std::string& text) {
    m_input.insert(static_cast<std::size_t>(m_cursor), text);
    m_cursor += static_cast<int>(text.size());
}

bool Console::OnKey(int key, int chr) {
    const int length = static_cast<int>(m_input.size());
    switch (key) {
        case HGEK_BACKSPACE:
            if (m_input.empty() || m_cursor <= 0) return false;
            m_input.erase(static_cast<std::size_t>(--m_cursor), 1);
            return true;
        case HGEK_TAB:
        case HGEK_ESCAPE: Complete(); return false;
        case HGEK_ENTER: Run(); return false;
        case HGEK_END: m_cursor = length; return false;
        case HGEK_HOME: m_cursor = 0; return false;
        case HGEK_LEFT: m_cursor = std::max(m_cursor - 1, 0); return false;
        case HGEK_RIGHT: m_cursor = std::min(m_cursor + 1, length); return false;
        case HGEK_UP:
        case HGEK_DOWN: {
            if (m_history.empty()) return false;
            const int last = static_cast<int>(m_history.size()) - 1;
            m_input = m_history[static_cast<std::size_t>(m_historyIndex)];
            if (key == HGEK_UP) {
                m_historyIndex = m_historyIndex == 0 ? last : m_historyIndex - 1;
            } else {
                m_historyIndex = m_historyIndex >= last ? 0 : m_historyIndex + 1;
            }
            m_cursor = static_cast<int>(m_input.size());
            return false;
        }
        case HGEK_DELETE:
            if (!m_input.empty() && m_cursor < length) m_input.erase(static_cast<std::size_t>(m_cursor), 1);
            return false;
        case HGEK_GRAVE: return false;  // the console's own toggle key
        default: break;
    }
    if (m_input.size() >= kMaxTyped || chr == 0) return false;
    if (key == HGEK_V && hge->Input_GetKeyState(HGEK_CTRL)) return Paste();
    Insert(std::string(1, static_cast<char>(chr)));
    return true;
}

bool Console::Paste() {
    std::string text;
    if (!m_clipboard || !m_clipboard(&text)) return false;
    // One line: up to the first line feed, without the carriage return of a
    // Windows line end.
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed != std::string::npos) {
        text.resize(lineFeed);
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
    Insert(text);
    return true;
}

void Console::Run() {
    if (!m_input.empty()) {
        ConsoleWrite(m_input + "\n");
        lua_State* L = g_luaState;
        if (L == nullptr) {
            ConsoleWrite("Lua is not started.\n");
        } else {
            const int top = lua_gettop(L);
            try {
                if (luaL_loadstring(L, m_input.c_str()) != 0 || lua_protected_call(L, 0, 0) != 0) {
                    ConsoleWrite(PopError(L) + "\n");
                }
            } catch (const std::exception& e) {
                // The game's own failure, raised by a function the line
                // called: shown and logged; a developer's line never ends
                // the game.
                std::string text = e.what();
                if (text.empty() || text.back() != '\n') text += "\n";
                ConsoleWrite(text);
                hge->System_Log("Console: %s", text.c_str());
            }
            lua_settop(L, top);
        }
        Refresh();
        if (std::find(m_history.begin(), m_history.end(), m_input) == m_history.end()) {
            m_history.push_back(m_input);
            m_historyIndex = static_cast<int>(m_history.size()) - 1;
        }
    }
    m_input.clear();
    m_cursor = 0;
}

void Console::Complete() {
    if (m_input.empty() || !m_completer) return;
    const std::vector<std::string> names = m_completer(m_input);
    if (names.size() == 1) {
        m_input = names[0];
        m_cursor = static_cast<int>(m_input.size());
    } else if (names.size() > 1) {
        std::string list;
        for (const std::string& name : names) list += name + "\n";
        ConsoleWrite(list + "\n");
        Refresh();
    }
}

void Console::Draw() {
    hgeQuad quad;
    quad.tex = 0;
    quad.blend = BLEND_DEFAULT;
    const float corners[4][2] = {{rect.x1, rect.y1}, {rect.x2, rect.y1}, {rect.x2, rect.y2}, {rect.x1, rect.y2}};
    for (int i = 0; i < 4; ++i) {
        quad.v[i] = hgeVertex{corners[i][0], corners[i][1], 0.5f, 0xFF000000, 0.0f, 0.0f};
    }
    hge->Gfx_RenderQuad(&quad);

    hgeFont& font = *g_systemFont;
    const DWORD saved = font.Tint();
    font.SetTint(0xFF00FF00);
    // The newest rows fill the output area from its bottom up: a line wider
    // than the panel takes the rows it needs, and what does not fit is left
    // out at the top.
    const std::vector<std::string> rows = ConsoleRows(font, m_output, rect.x2 - rect.x1);
    const std::size_t slots = static_cast<std::size_t>(m_lineCount);
    const std::size_t shown = std::min(rows.size(), slots);
    for (std::size_t k = 0; k < shown; ++k) {
        const float rowY = rect.y1 + static_cast<float>(slots - shown + k) * font.LineHeight();
        font.Draw(rect.x1, rowY, HGETEXT_LEFT, rows[rows.size() - shown + k].c_str());
    }
    const std::string line = ">" + m_input;
    const float y = rect.y1 + m_inputLineOffset;
    font.Draw(rect.x1, y, HGETEXT_LEFT, line.c_str());
    const float w = font.TextWidth(line.substr(0, static_cast<std::size_t>(m_cursor) + 1).c_str(), false);
    font.Draw(rect.x1 + w, y, HGETEXT_LEFT, "|");
    font.SetTint(saved);
    // No AControl::Draw: the console has no graphics entities or hint, and it
    // is no control of a screen, so developer mode (in which alone it opens)
    // draws no frame or label over its text.
}
