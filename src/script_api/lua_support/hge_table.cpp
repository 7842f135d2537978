/*
 * Merges the function lists of the script areas into one table ordered by index and registers it
 * with Lua as the table "hge". The merge runs once, on first use, and registration and the name
 * queries all read its result. A clash or a gap in the indexes raises a failure during that merge,
 * so the code that reads the slots needs no null checks.
 */
#include "script_api/lua_support/hge_table.h"

#include "crush.h"

#include <set>

namespace {

// The number of functions of the table; their indexes run from 0 to one
// below it. A new function takes the next index in its area file, and this
// grows by one.
constexpr std::size_t kHgeFunctionCount = 125;

std::string IndexList(const std::vector<std::size_t>& indexes) {
    std::string list;
    for (std::size_t index : indexes) list += (list.empty() ? "" : ", ") + std::to_string(index);
    return list;
}

}  // namespace

// Places each function at its own index, so the order of the areas does not affect the result. On
// return every slot is filled and no name occurs twice. The result points into the areas' arrays,
// which must outlive it.
std::vector<const HgeFunction*> hge_merge_areas(std::size_t count, const std::vector<HgeArea>& areas) {
    std::vector<const HgeFunction*> merged(count, nullptr);
    std::set<std::string> names;
    for (const HgeArea& area : areas) {
        for (std::size_t i = 0; i < area.count; ++i) {
            const HgeFunction& function = area.entries[i];
            const std::string name = function.Name();
            const int index = function.Index();
            if (index < 0 || static_cast<std::size_t>(index) >= count) {
                CRUSH("hge table: '" + name + "' has index " + std::to_string(index) + ", outside 0 to " +
                      std::to_string(static_cast<long long>(count) - 1) + ".");
            }
            if (!names.insert(name).second) CRUSH("hge table: '" + name + "' is provided twice.");
            // A reference to the pointer inside the vector, so the assignment below fills the slot
            // itself.
            const HgeFunction*& slot = merged[static_cast<std::size_t>(index)];
            if (slot != nullptr) {
                CRUSH("hge table: '" + std::string(slot->Name()) + "' and '" + name + "' both have index " +
                      std::to_string(index) + ".");
            }
            slot = &function;
        }
    }
    // Gaps are gathered first so that one failure names them all: with a count of 4 and only 0 and
    // 2 filled, it lists "indexes 1, 3".
    std::vector<std::size_t> missing;
    for (std::size_t index = 0; index < count; ++index) {
        if (merged[index] == nullptr) missing.push_back(index);
    }
    if (!missing.empty()) {
        CRUSH(std::string("hge table: no function has ") + (missing.size() == 1 ? "index " : "indexes ") +
              IndexList(missing) + ".");
    }
    return merged;
}

namespace {

// The areas merged once, at the first use of the table (the Lua state's
// start).
const std::vector<const HgeFunction*>& Slots() {
    static const std::vector<const HgeFunction*> slots =
        hge_merge_areas(kHgeFunctionCount, {hge_screen_area(), hge_control_area(), hge_media_area(),
                                            hge_system_area(), hge_trophy_area(), hge_location_area()});
    return slots;
}

}  // namespace

std::vector<std::pair<int, std::string>> hge_table_entries() {
    std::vector<std::pair<int, std::string>> entries;
    const std::vector<const HgeFunction*>& slots = Slots();
    for (std::size_t index = 0; index < slots.size(); ++index) {
        entries.emplace_back(static_cast<int>(index), slots[index]->Name());
    }
    return entries;
}

void hge_register(lua_State* L) {
    std::vector<luaL_Reg> entries;
    entries.reserve(Slots().size() + 1);
    for (const HgeFunction* f : Slots()) entries.push_back({f->Name(), f->Function()});
    // luaL_register stops at this null entry; the extra one in the reserve above is for it.
    entries.push_back({nullptr, nullptr});
    luaL_register(L, "hge", entries.data());
    // luaL_register leaves the table on the Lua stack; popping it restores the height from before
    // the call.
    lua_pop(L, 1);
}

std::vector<std::string> hge_function_names() {
    std::vector<std::string> names;
    for (const HgeFunction* f : Slots()) names.push_back(f->Name());
    return names;
}

std::vector<std::string> lua_api_names_containing(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& entry : hge_function_names()) {
        std::string name = "hge." + entry;
        // The prefix takes part in the search, so the text "hge." matches each function; letter
        // case matters.
        if (name.find(text) != std::string::npos) names.push_back(name);
    }
    return names;
}
