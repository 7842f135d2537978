/*
 * Builds the script table "hge" from the entries that the area files supply. The areas are merged
 * once into an array of slots by index, and registration, listing and name search all read that
 * array, so they agree on content and order. Empty slots are passed over.
 */
#include "lua_support/hge_table.h"

#include "crush.h"

#include <array>

std::array<const HgeFunction*, kHgeTableSize> hge_merge_areas(std::initializer_list<HgeArea> areas) {
    // The braces set every slot to null, which the duplicate test below relies on.
    std::array<const HgeFunction*, kHgeTableSize> merged{};
    for (const HgeArea& area : areas) {
        for (std::size_t i = 0; i < area.count; ++i) {
            const HgeEntry& entry = area.entries[i];
            const std::string name = entry.function.Name();
            // The range is tested first because the name comparison uses the index to read
            // kHgeNames.
            if (entry.index < 0 || entry.index >= kHgeTableSize || name != kHgeNames[entry.index]) {
                CRUSH("hge table: '" + name + "' is not the function of index " + std::to_string(entry.index) + ".");
            }
            if (merged[entry.index] != nullptr) {
                CRUSH("hge table: index " + std::to_string(entry.index) + " taken twice, by '" +
                      merged[entry.index]->Name() + "' and '" + name + "'.");
            }
            // Only the address is stored, so an area's entries must outlive the merged table.
            merged[entry.index] = &entry.function;
        }
    }
    return merged;
}

namespace {

// The areas merged once, at the first use of the table.

const std::array<const HgeFunction*, kHgeTableSize>& Slots() {
    static const std::array<const HgeFunction*, kHgeTableSize> slots =
        hge_merge_areas(
            {hge_screen_area(), hge_control_area(), hge_media_area(), hge_system_area(), hge_trophy_area()});
    return slots;
}

}  // namespace

std::vector<std::pair<int, std::string>> hge_table_entries() {
    std::vector<std::pair<int, std::string>> entries;
    for (int index = 0; index < kHgeTableSize; ++index) {
        // The original index is kept with the name, so gaps from empty slots stay visible to the
        // caller.
        if (const HgeFunction* f = Slots()[index]) entries.emplace_back(index, f->Name());
    }
    return entries;
}

void hge_register(lua_State* L) {
    std::vector<luaL_Reg> entries;
    entries.reserve(kHgeTableSize + 1);
    for (const HgeFunction* f : Slots()) {
        if (f != nullptr) entries.push_back({f->Name(), f->Function()});
    }
    // luaL_register reads up to this null pair; the extra element reserved above is for it.
    entries.push_back({nullptr, nullptr});
    luaL_register(L, "hge", entries.data());
    // luaL_register leaves the table on the stack.
    lua_pop(L, 1);
}

std::vector<std::string> hge_function_names() {
    std::vector<std::string> names;
    for (const auto& [index, name] : hge_table_entries()) names.push_back(name);
    return names;
}

std::vector<std::string> lua_api_names_containing(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& entry : hge_function_names()) {
        // The prefix takes part in the search: "hge.set_" finds only names that begin with "set_".
        std::string name = "hge." + entry;
        if (name.find(text) != std::string::npos) names.push_back(name);
    }
    return names;
}
