// The table "hge": the location's clickable-items test and the inventory
// panel's tables.
#include "screen_registry.h"
#include "crush.h"
#include "items/interactive_item/interactive_item.h"
#include "lua_support/args.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "screens/location_screen/location_screen.h"
#include "script_api/lua_support/hge_table.h"

#include <iterator>

namespace hge_api {

int test_if_user_can_found_any_item_on_current_location(lua_State*) {
    // Held for the call: the test's event may reach a script that leaves the screen.
    const std::shared_ptr<LocationScreen> location = LocationScreen::Current();
    if (location) location->CheckClickableItems();
    return 0;
}

int load_interactive_items_common(lua_State* L) {
    if (!lua_istable(L, 1)) CRUSH("not table. load_interactive_items_common.");
    lua_settop(L, 1);
    InteractiveItem::InitStaticResources(L);
    return 0;
}

int load_interactive_items(lua_State* L) {
    if (!lua_istable(L, 1)) CRUSH("not table. load_interactive_items.");
    lua_settop(L, 1);
    InteractiveItem::LoadItems(L);
    return 0;
}

// This area's functions of the table "hge", each with its index in the table's order.
constexpr HgeFunction kLocationEntries[] = {
    HGE_FUNCTION(0, test_if_user_can_found_any_item_on_current_location),
    HGE_FUNCTION(106, load_interactive_items_common),
    HGE_FUNCTION(107, load_interactive_items),
};

}  // namespace hge_api

HgeArea hge_location_area() { return {hge_api::kLocationEntries, std::size(hge_api::kLocationEntries)}; }
