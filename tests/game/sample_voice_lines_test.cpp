// The sample game's voice-line lengths from replecs_length.lua, as its
// scripts read them, in a Lua state of their own whose "hge" gathers the log.
#include "test_support.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <unistd.h>

#include <string>

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// GetReplicLength of `name` with the program folder holding a
// replecs_length.lua whose table gives `entry`; its result and the log.
struct Answer {
    // The result as text, or the Lua error message if the chunk failed, so that a failed
    // comparison shows the reason.
    std::string length;
    std::string logged;
};

// Writes the table file, makes its folder the working directory, runs voice_lines.lua in a fresh
// Lua state and asks for one length. The working directory belongs to the whole process, so the
// old one is put back before returning.
Answer AskLength(const std::string& entry) {
    TempDir folder;
    // The function written here returns the entry unchecked, so the zeros and log lines the test
    // expects have to come from voice_lines.lua.
    WriteFile(folder / "replecs_length.lua", "g_replics_length = { " + entry +
                                                 " }\nfunction GetReplicLength(effectName)\n"
                                                 "\treturn g_replics_length[effectName]\nend\n");
    char old[4096];
    if (::getcwd(old, sizeof old) == nullptr || ::chdir(folder.Path().c_str()) != 0) return {"no folder", ""};
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // An absolute path, because the working directory is now the temporary folder and not the
    // source tree.
    const std::string script = std::string(LARKSPUR_SOURCE_DIR) + "/assets/data/scripts/voice_lines.lua";
    // The log function must exist before the script runs. It ends each call with a newline, so an
    // exact comparison also catches extra lines; tostring turns the answer into text whatever its
    // type.
    const std::string chunk =
        "hge = { log = function(...) logged = (logged or '') .. table.concat({...}, ' ') .. '\\n' end }\n"
        "dofile('" + script + "')\n"
        "answer = tostring(GetReplicLength('replic_star_snd'))";
    Answer answer;
    if (luaL_dostring(L, chunk.c_str()) != 0) {
        answer.length = lua_tostring(L, -1);
    } else {
        lua_getglobal(L, "answer");
        lua_getglobal(L, "logged");
        // Two globals were pushed, so the answer lies below the log, at -2.
        answer.length = lua_tostring(L, -2);
        // The global stays nil if nothing was logged, and a null pointer must not be assigned to a
        // std::string.
        answer.logged = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    }
    // Closing the state frees its strings; the answer already holds copies of them.
    lua_close(L);
    (void)!::chdir(old);
    return answer;
}

TEST(SampleVoiceLines, LengthThatIsNoNumberOfSecondsIsTakenAsZeroWithAWarning) {
    // A missing entry is logged without the WARNING prefix, unlike an entry of the wrong kind.
    // Infinity and -1 are numbers to Lua, yet they too must end as 0.
    const struct {
        const char* entry;
        const char* length;
        const char* logged;
    } cases[] = {
        {"replic_star_snd = 1.4", "1.4", "voice length replic_star_snd 1.4 from GetReplicLength\n"},
        {"", "0", "voice length replic_star_snd not measured in replecs_length.lua; taken as 0\n"},
        {"replic_star_snd = 'long'", "0",
         "WARNING: voice length replic_star_snd in replecs_length.lua is the text \"long\", not a number of seconds; "
         "taken as 0\n"},
        {"replic_star_snd = 1/0", "0",
         "WARNING: voice length replic_star_snd in replecs_length.lua is inf, not a number of seconds; taken as 0\n"},
        {"replic_star_snd = -1", "0",
         "WARNING: voice length replic_star_snd in replecs_length.lua is -1, not a number of seconds; taken as 0\n"},
        {"replic_star_snd = {}", "0",
         "WARNING: voice length replic_star_snd in replecs_length.lua is a table, not a number of seconds; taken as "
         "0\n"},
    };
    for (const auto& c : cases) {
        const Answer answer = AskLength(c.entry);
        EXPECT_EQ(answer.length, c.length) << c.entry;
        EXPECT_EQ(answer.logged, c.logged) << c.entry;
    }
    // NaN is written "nan" or "-nan", as the C library writes it.
    const Answer nan = AskLength("replic_star_snd = 0/0");
    EXPECT_EQ(nan.length, "0");
    // This tail matches both spellings, since "-nan" also ends in "nan".
    EXPECT_NE(nan.logged.find("nan, not a number of seconds; taken as 0\n"), std::string::npos) << nan.logged;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check
    // that leaves out the spelling of the value.
    EXPECT_EQ(nan.logged.rfind("WARNING: voice length replic_star_snd in replecs_length.lua is ", 0), 0u)
        << nan.logged;
}

}  // namespace
