#include "gui_common_controls/console_output.h"

#include <cstdio>

namespace {

// Far more than a console of any height shows.
const std::size_t kKept = 16 * 1024;

std::string& Kept() {
    static std::string kept;
    return kept;
}

int Print(lua_State* L) {
    const int count = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (text == nullptr) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        line.append(text, length);
        lua_pop(L, 1);
    }
    ConsoleWrite(line + "\n");
    return 0;
}

}  // namespace

void ConsoleWrite(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    std::string& kept = Kept();
    kept += text;
    if (kept.size() > kKept) {
        // Drop the oldest text, on to the next line end so no line shows
        // cut; but where that would drop more than half of what is kept (a
        // very long line), the newest text is kept and the long line cut.
        std::size_t cut = kept.size() - kKept;
        const std::size_t lineEnd = kept.find('\n', cut);
        if (lineEnd != std::string::npos && kept.size() - (lineEnd + 1) >= kKept / 2) cut = lineEnd + 1;
        kept.erase(0, cut);
    }
}

const std::string& ConsoleOutputText() { return Kept(); }

void ConsoleOutputClear() { Kept().clear(); }

void ConsoleInstallPrint(lua_State* L) {
    lua_pushcfunction(L, Print);
    lua_setglobal(L, "print");
}
