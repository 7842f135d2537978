// Bad content of a location table or of the panel's tables: each gives its
// failure text, and nothing is left half made.
#include "location_fixture.h"

#include <gtest/gtest.h>

namespace {

class LocationContent : public LocationFixture {};

TEST_F(LocationContent, BadLocationTablesFailWithTheirText) {
    struct Case {
        const char* body;
        const char* message;
        const char* folder;
    };
    // Each failure text names what is wrong: the field, the item and the location.
    const Case cases[] = {
        {"coins = { { id = 'c1', sprite = 'missing' } },",
         "can't find sprite from lua entity: 'c1'. (sprite is 'missing'; coin 'c1' on location 'loc')",
         "managers/entity_manager"},
        {"coins = { { id = 'c1', animation = 'missing' } },",
         "can't find animation from lua entity: 'c1' id: c1 on screen: loc.", "managers/entity_manager"},
        {"coin_common_data = { particle_system = 'missing', coin_fly_animation = 'fly' },",
         "can't load particle_system for Coins. look at coin_common_data. (particle_system is 'missing'; "
         "coin_common_data of location 'loc')",
         "items"},
        {"coin_common_data = { particle_system = 'trail', coin_fly_animation = 'missing' },",
         "can't load coin_fly_animation for Coins. look at coin_common_data. (coin_fly_animation is 'missing'; "
         "coin_common_data of location 'loc')",
         "items"},
        {"coin_common_data = { particle_system = 'trail', coin_fly_animation = 'fly' }, coins = { { id = 'c' } },",
         "coin_common_data not initialized. (fire_event_on_coin_finish_move of coin_common_data is empty; coin 'c' "
         "on location 'loc')",
         "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32', price = -5 } },", "'price' of item with id 'c1' on location: loc is negative.",
         "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32', price = 1/0 } },",
         "'price' of item with id 'c1' on location: loc is not a number. (price is inf)", "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32', price = 'abc' } },",
         "'price' of item with id 'c1' on location: loc is not a number. (price is 'abc')", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', price = 3e9, pieces = { { id = 'p', full_sprite = 's32' } } } },",
         "'price' of item with id 's' on location: loc is too large. (price is 3000000000)", "screens/location_screen"},
        {"coin_common_data = { particle_system = 'trail', coin_fly_animation = 'fly', moving_speed = -1, "
         "fire_event_on_coin_finish_move = 'E' },",
         "moving_speed of coin_common_data must be above 0. (moving_speed is -1; coin_common_data of location 'loc')",
         "items"},
        {"search_items = { { id = 's', sprite = 'missing', pieces = {} } },",
         "no sprite in searchItem. id of search item: s on screen with id: loc", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32' } },",
         "no pieces in searchItem. (pieces is missing; search item 's' on location 'loc')", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = {} } },",
         "no pieces in searchItem. (pieces is empty; search item 's' on location 'loc')", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p' } } } },",
         "no full_sprite in piece. (full_sprite is missing; piece 'p' of search item 's' on location 'loc')",
         "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "cut_sprite = 'nope' } } } },",
         "cut_sprite names no sprite. (cut_sprite is 'nope'; piece 'p' of search item 's' on location 'loc')",
         "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "position = 3 } } } },",
         "ERROR: not table. (position is 3; piece 'p' of search item 's' on location 'loc')", "lua_support"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "position = {0/0, 3} } } } },",
         "'position' of item with id 'p' on location: loc is not a number.", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "usable_item_id = 'nope' } } } },",
         "can't find usable item by id: nope for search item with id: s (usable_item_id of piece 'p' on location "
         "'loc')",
         "screens/location_screen"},
        {"search_items_common_data = { search_item_particles = 'trail' },",
         "can't init piece item common data. (peace_particles is missing; search_items_common_data of location "
         "'loc')",
         "items/search_item"},
        {"search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', peace_effect_finish = 'b' },",
         "can't init search item common data. (search_item_particles is missing; search_items_common_data of "
         "location 'loc')",
         "items/search_item"},
        {"search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', peace_effect_finish = 'b', "
         "search_item_particles = 'trail', search_item_render_count = 0 },",
         "search_item_render_count must be above 0. (search_item_render_count is 0; search_items_common_data of "
         "location 'loc')",
         "items/search_item"},
        {"usable_items = { { id = 'u', highlight = 's32' } },", "Can't load front_anim for item with id 'u' on location :loc.",
         "items"},
        {"usable_items = { { id = 'u', front_anim = 'open' } },",
         "Can't load highlight for Usable Item with id 'u' on location :loc.", "items"},
        {"usable_items_common_data = { time_for_blink = -1 },",
         "usable_items_common_data holds a negative time or a value that is not a number. (time_for_blink is -1; "
         "usable_items_common_data of location 'loc')",
         "items"},
        {"usable_items_common_data = { time_before_next_blink = -1 },",
         "usable_items_common_data holds a negative time or a value that is not a number. (time_before_next_blink "
         "is -1; usable_items_common_data of location 'loc')",
         "items"},
        {"usable_items_common_data = { time_before_next_blink_base = -2 },",
         "usable_items_common_data holds a negative time or a value that is not a number. "
         "(time_before_next_blink_base is -2; usable_items_common_data of location 'loc')",
         "items"},
        {"interactive_items_comon_data = { particle_system = 'missing' },",
         "can't load particle_system for InteractiveItemOnLocation. look at iteractive_item_common_data. "
         "(particle_system is 'missing'; interactive_items_comon_data of location 'loc')",
         "items/interactive_item"},
        {"interactive_items_comon_data = { particle_system = 'trail', item_moving_speed = 0 },",
         "item_moving_speed must be above 0. (item_moving_speed is 0; interactive_items_comon_data of location 'loc')",
         "items/interactive_item"},
        {"interactive_items = { { id = 't', start_scale = 0/0 } },",
         "'start_scale' of item with id 't' on location: loc is not a number.", "screens/location_screen"},
        // Content that could never be finished.
        {"on_all_found = 'Nowhere',", "on_all_found names no function. (global 'Nowhere' is missing; location 'loc')",
         "screens/location_screen"},
        {"on_all_found = 'g_user_data',",
         "on_all_found names no function. (global 'g_user_data' is a table; location 'loc')",
         "screens/location_screen"},
        {"", "location 'loc' has no items: no coins, search_items, interactive_items or usable_items were loaded (each "
             "list needs its common data table).",
         "screens/location_screen"},
        {"coins = 5,", "'coins' of location 'loc' must be a table, not 5.", "screens/location_screen"},
        {"coin_common_data = 'x',", "'coin_common_data' of location 'loc' must be a table, not 'x'.",
         "screens/location_screen"},
        {"hint_particles = true,", "'hint_particles' of location 'loc' must be a table, not true.",
         "screens/location_screen"},
        {"usable_items_common_data = nil, usable_items = 'u',", "'usable_items' of location 'loc' must be a table, not 'u'.",
         "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32' }, { id = 'c1', sprite = 's32' } },",
         "id 'c1' is listed twice among the coins of location 'loc'.", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32' } } }, "
         "{ id = 't', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32' } } } },",
         "id 'p' is listed twice among the pieces of location 'loc'.", "screens/location_screen"},
        {"usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'k' }, "
         "{ id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'k' } },",
         "id 'u' is listed twice among the usable items of location 'loc'.", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', interactive_item_on_location_id = 'ghost', "
         "pieces = { { id = 'p', full_sprite = 's32' } } } },",
         "interactive_item_on_location_id names no interactive item of the location. "
         "(interactive_item_on_location_id of search item 's' on location 'loc' is 'ghost')",
         "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32' } }, search_items = { { id = 's', sprite = 's32', "
         "interactive_item_on_location_id = 'c1', pieces = { { id = 'p', full_sprite = 's32' } } } },",
         "interactive_item_on_location_id names no interactive item of the location. "
         "(interactive_item_on_location_id of search item 's' on location 'loc' is 'c1')",
         "screens/location_screen"},
        {"interactive_items = { { id = 'coin' } }, search_items = { { id = 's', sprite = 's32', "
         "interactive_item_on_location_id = 'coin', pieces = { { id = 'p', full_sprite = 's32' } } } },",
         "interactive_item_on_location_id names an event kind, not an interactive item. "
         "(interactive_item_on_location_id of search item 's' on location 'loc' is 'coin')",
         "screens/location_screen"},
        {"usable_items = { { id = 'u', front_anim = 'open', highlight = 's32' } },",
         "interact_on_id names no panel item. (interact_on_id of usable item 'u' on location 'loc' is empty)",
         "screens/location_screen"},
        {"usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'k', "
         "prev_click_on_items = { 'u' } } },",
         "prev_click_on_items names the item itself. (prev_click_on_items of usable item 'u' on location 'loc' "
         "holds 'u')",
         "screens/location_screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Later tables of the case replace the common ones of the same name.
        testing_support::WriteFile(dir_ / "bad.lua", "loc = {\n" + CommonTables() + c.body + "\n}\n");
        ExpectFailure([&] { LocationScreen location(&engine(), "bad.lua", "loc"); }, c.message, c.folder);
        lua_settop(g_luaState, 0);
        ResetItemSettings();
    }
}

TEST_F(LocationContent, BadPanelTablesFailWithTheirText) {
    struct Case {
        const char* common;
        const char* items;
        const char* message;
    };
    const Case cases[] = {
        {"{ position_columns_pairs = {}, back_sprite = 's32' }", "{}",
         "\"position_columns_pairs\" of \"g_interactive_items_common\" has no slot."},
        {"{ back_sprite = 's32' }", "{}",
         "Can't init InteractiveItem::InitStaticResources: find \"g_interactive_items_common\" and add to it some "
         "thing like: \"position_columns_pairs = { {853, 220}, {928, 220}, },\""},
        {"{ position_columns_pairs = { {1, 2}, 3 }, back_sprite = 's32' }", "{}",
         "Not table in \"position_columns_pairs\" (element 2 is 3)"},
        {"{ position_columns_pairs = { {1, 2} }, hilight_sprite = 'nope' }", "{}",
         "!ms_hilightSprite && !ms_backSprite (back_sprite is missing) (hilight_sprite is 'nope')"},
        {"{ position_columns_pairs = { {1, 2} }, back_sprite = 's32' }", "{ 5 }",
         "not table. (item 1 of the panel's items is 5)"},
        {"{ position_columns_pairs = { {1, 2} }, back_sprite = 's32' }", "{ { id = 'k', contur_sprite = 's32' } }",
         "item with id 'k' !m_conturSprite || !m_foundedSprite || !m_withMouseSprite is true."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ExpectFailure(
            [&] {
                Call(std::string("hge.load_interactive_items_common(") + c.common + ")");
                Call(std::string("hge.load_interactive_items(") + c.items + ")");
            },
            c.message, "items/interactive_item");
        lua_settop(g_luaState, 0);
        ResetItemSettings();
    }
}

}  // namespace
