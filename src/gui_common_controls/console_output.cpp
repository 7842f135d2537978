#include "gui_common_controls/console_output.h"

#include "process_state.h"

#include <cstdio>
#include <string>

namespace {

// Far more than a console of any height shows.
const std::size_t kKept = 16 * 1024;
// A longer line keeps only its newest text, after a mark, so that it leaves
// room for the output before it.
const std::size_t kLongestLine = kKept / 2;
const std::string kCutMark = "...";

std::string& Kept() { return g_consoleOutput; }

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

// Writes the values from the stack index `first` on as a Lua file's write
// does (strings as they are, numbers in Lua's number format) through
// ConsoleWrite, and gives its result, true.
int WriteValues(lua_State* L, int first) {
    std::string text;
    const int top = lua_gettop(L);
    for (int i = first; i <= top; ++i) {
        if (lua_type(L, i) == LUA_TNUMBER) {
            char number[64];
            std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(L, i));
            text += number;
        } else {
            std::size_t length = 0;
            const char* value = luaL_checklstring(L, i, &length);
            text.append(value, length);
        }
    }
    ConsoleWrite(text);
    lua_pushboolean(L, 1);
    return 1;
}

// True when the value at the index is the Lua file of the standard output.
bool IsStdout(lua_State* L, int index) {
    void* handle = lua_touserdata(L, index);
    if (handle == nullptr || !lua_getmetatable(L, index)) return false;
    luaL_getmetatable(L, LUA_FILEHANDLE);
    const bool file = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return file && *static_cast<FILE**>(handle) == stdout;
}

// Calls the function in the upvalue with the call's arguments.
int CallReplaced(lua_State* L, int upvalue) {
    lua_pushvalue(L, lua_upvalueindex(upvalue));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// io.write: upvalues io.output and the library's io.write.
int IoWrite(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 0, 1);
    const bool toStdout = IsStdout(L, -1);
    lua_pop(L, 1);
    return toStdout ? WriteValues(L, 1) : CallReplaced(L, 2);
}

// A file's write method: upvalue the library's.
int FileWrite(lua_State* L) { return IsStdout(L, 1) ? WriteValues(L, 2) : CallReplaced(L, 1); }

// Puts a closure of `function` over the value on the stack top and the
// `count` - 1 values below it in place of the field `name` of the table at
// `table`, unless the field is already such a closure or not a function.
void Wrap(lua_State* L, int table, const char* name, lua_CFunction function, int count) {
    if (table < 0) table += lua_gettop(L) + 1;
    lua_getfield(L, table, name);
    if (lua_tocfunction(L, -1) == function || !lua_isfunction(L, -1)) {
        lua_pop(L, count);
        return;
    }
    lua_pushcclosure(L, function, count);
    lua_setfield(L, table, name);
}

}  // namespace

void ConsoleWrite(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    std::string& kept = Kept();
    // The line still open at the end of the kept text goes on with this
    // text; each line is kept whole or, when too long, by its end.
    const std::size_t lastEnd = kept.rfind('\n');
    const std::size_t openLine = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    const std::string added = kept.substr(openLine) + text;
    kept.resize(openLine);
    for (std::size_t start = 0; start < added.size();) {
        const std::size_t lineEnd = added.find('\n', start);
        const std::size_t textEnd = lineEnd == std::string::npos ? added.size() : lineEnd;
        const std::size_t next = lineEnd == std::string::npos ? added.size() : lineEnd + 1;
        std::size_t from = start;
        if (textEnd - start > kLongestLine) {
            kept += kCutMark;
            from = textEnd - (kLongestLine - kCutMark.size());
        }
        kept.append(added, from, next - from);
        start = next;
    }
    if (kept.size() > kKept) {
        // Drop the oldest lines, on to the next line end, so no line shows
        // cut; with no line longer than half of what is kept, one is there.
        const std::size_t cut = kept.size() - kKept;
        const std::size_t lineEnd = kept.find('\n', cut);
        kept.erase(0, lineEnd == std::string::npos ? cut : lineEnd + 1);
    }
}

const std::string& ConsoleOutputText() { return Kept(); }

void ConsoleOutputClear() { Kept().clear(); }

void ConsoleInstallPrint(lua_State* L) {
    lua_pushcfunction(L, Print);
    lua_setglobal(L, "print");
    lua_getglobal(L, "io");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "output");
        if (lua_isfunction(L, -1)) {
            Wrap(L, -2, "write", IoWrite, 2);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    luaL_getmetatable(L, LUA_FILEHANDLE);
    if (lua_istable(L, -1)) Wrap(L, -1, "write", FileWrite, 1);
    lua_pop(L, 1);
}
