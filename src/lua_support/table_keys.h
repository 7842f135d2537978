// The warnings for what a reader of a script table passes over: a key it
// does not know, and a value of a kind it does not take. The content still
// loads; the log says what was left out and where.
#pragma once

#include <lua.hpp>

#include <initializer_list>
#include <string>
#include <vector>

// What the value of a key must be for its reader to take it; kAny for a key
// whose reader checks its value itself (and fails or warns on a wrong one).
enum class FieldKind { kAny, kNumber, kText, kTable, kFlag };

struct FieldSpec {
    const char* key;
    FieldKind kind;
};

using FieldSpecs = std::vector<FieldSpec>;

// Logs a warning for each key of the table on the stack top that none of the
// lists names, and for each value of a named key that is not of its kind,
// naming the key, the value and `owner` ("coin 'c1' on location 'loc'"),
// in the order of the keys' text. The stack is left as it was found.
void lua_warn_about_fields(lua_State* L, std::initializer_list<const FieldSpecs*> lists, const std::string& owner);

// The same for the table in `field` of the table on the stack top, when it
// is a table; `owner` is what that table belongs to, and the warnings name
// the table as `field` of it.
void lua_warn_about_subtable_fields(lua_State* L, const char* field, const FieldSpecs& keys, const std::string& owner);
