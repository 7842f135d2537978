/*
 * Checks a script table against the key lists of its reader and logs what does not match. The
 * table is walked with lua_next; a text key is looked up in the lists, and the value of a known
 * key is tested against its kind. Findings are gathered during the walk and logged after it, once
 * sorted. The subtable variant fetches one field and runs the same check on it.
 */
#include "lua_support/table_keys.h"

#include "common/common.h"
#include "common/log_warning.h"
#include "lua_support/guard.h"
#include "lua_support/text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Numbers and texts overlap as in Lua: the string "12" passes as a number, "12px" does not, and
// the number 12 passes as a text. Flags are strict, so 0 or "true" is reported.
bool IsOfKind(lua_State* L, int index, FieldKind kind) {
    switch (kind) {
        case FieldKind::kNumber: return lua_isnumber(L, index) != 0;
        case FieldKind::kText: return lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER;
        case FieldKind::kTable: return lua_istable(L, index);
        case FieldKind::kFlag: return lua_isboolean(L, index);
        case FieldKind::kAny: return true;
    }
    return true;
}

// What the readers make of a value of the wrong kind.
std::string WrongKind(FieldKind kind) {
    switch (kind) {
        case FieldKind::kNumber: return "not a number: it is ignored";
        case FieldKind::kText: return "not a text: it is ignored";
        case FieldKind::kTable: return "not a table: it is ignored";
        case FieldKind::kFlag: return "not true or false: it counts as true";
        case FieldKind::kAny: break;
    }
    return "";
}

// The first match wins: if two lists name the same key, the kind in the earlier list counts. The
// result points into the caller's lists.
const FieldSpec* Find(std::initializer_list<const FieldSpecs*> lists, const std::string& key) {
    for (const FieldSpecs* list : lists) {
        for (const FieldSpec& spec : *list) {
            if (key == spec.key) return &spec;
        }
    }
    return nullptr;
}

}  // namespace

void lua_warn_about_fields(lua_State* L, std::initializer_list<const FieldSpecs*> lists, const std::string& owner) {
    if (!lua_istable(L, -1)) return;
    // (key's text, warning) pairs, sorted so that the log reads the same on
    // every run whatever the table's inner order.
    std::vector<std::pair<std::string, std::string>> warnings;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        const bool textKey = lua_type(L, -2) == LUA_TSTRING;
        // Only string keys can be known. An array item at 3 is reported as unknown key 3, without
        // quotes, while the string key "3" is shown as '3'.
        const std::string key = textKey ? lua_value_text(L, -2) : lua_value_description(L, -2);
        const FieldSpec* spec = textKey ? Find(lists, key) : nullptr;
        if (spec == nullptr) {
            warnings.emplace_back(key, "unknown key " + (textKey ? "'" + key + "'" : key) + " in " + owner +
                                           ": it is ignored.");
        } else if (!IsOfKind(L, -1, spec->kind)) {
            warnings.emplace_back(key, "'" + key + "' of " + owner + " is " + lua_value_description(L, -1) +
                                           ", " + WrongKind(spec->kind) + ".");
        }
        // Takes off the value only; lua_next needs the key on top to find the next pair.
        lua_pop(L, 1);
    }
    std::sort(warnings.begin(), warnings.end());
    for (const auto& warning : warnings) LogWarning(warning.second);
}

void lua_warn_about_subtable_fields(lua_State* L, const char* field, const FieldSpecs& keys, const std::string& owner) {
    // A missing field or one that is no table gives no warning here, but its value is still popped
    // below.
    lua_read_field(L, -1, field);
    if (lua_istable(L, -1)) lua_warn_about_fields(L, {&keys}, std::string(field) + " of " + owner);
    lua_pop(L, 1);
}
