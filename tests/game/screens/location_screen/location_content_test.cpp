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
    const Case cases[] = {
        {"coins = { { id = 'c1', sprite = 'missing' } },", "can't find sprite from lua entity: 'c1'.",
         "managers/entity_manager"},
        {"coins = { { id = 'c1', animation = 'missing' } },",
         "can't find animation from lua entity: 'c1' id: c1 on screen: loc.", "managers/entity_manager"},
        {"coin_common_data = { particle_system = 'missing', coin_fly_animation = 'fly' },",
         "can't load particle_system for Coins. look at coin_common_data.", "items"},
        {"coin_common_data = { particle_system = 'trail', coin_fly_animation = 'missing' },",
         "can't load coin_fly_animation for Coins. look at coin_common_data.", "items"},
        {"coin_common_data = { particle_system = 'trail', coin_fly_animation = 'fly' }, coins = { { id = 'c' } },",
         "coin_common_data not initialized.", "items"},
        {"coins = { { id = 'c1', sprite = 's32', price = -5 } },", "'price' of item with id 'c1' on location: loc is negative.",
         "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32', price = 0/0 } },",
         "'price' of item with id 'c1' on location: loc is not a number.", "screens/location_screen"},
        {"coin_common_data = { particle_system = 'trail', coin_fly_animation = 'fly', moving_speed = -1, "
         "fire_event_on_coin_finish_move = 'E' },",
         "moving_speed of coin_common_data must be above 0.", "items"},
        {"search_items = { { id = 's', sprite = 'missing', pieces = {} } },",
         "no sprite in searchItem. id of search item: s on screen with id: loc", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32' } },", "no pieces in searchItem.", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p' } } } },", "no full_sprite in piece.",
         "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "position = {0/0, 3} } } } },",
         "'position' of item with id 'p' on location: loc is not a number.", "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "usable_item_id = 'nope' } } } },",
         "can't find usable item by id: nope for search item with id: s", "screens/location_screen"},
        {"search_items_common_data = { search_item_particles = 'trail' },", "can't init piece item common data.",
         "items/search_item"},
        {"search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', peace_effect_finish = 'b' },",
         "can't init search item common data.", "items/search_item"},
        {"usable_items = { { id = 'u', highlight = 's32' } },", "Can't load front_anim for item with id 'u' on location :loc.",
         "items"},
        {"usable_items = { { id = 'u', front_anim = 'open' } },",
         "Can't load highlight for Usable Item with id 'u' on location :loc.", "items"},
        {"usable_items_common_data = { time_for_blink = -1 },",
         "usable_items_common_data holds a negative time or a value that is not a number.", "items"},
        {"interactive_items_comon_data = { particle_system = 'missing' },",
         "can't load particle_system for InteractiveItemOnLocation. look at iteractive_item_common_data.",
         "items/interactive_item"},
        {"interactive_items_comon_data = { particle_system = 'trail', item_moving_speed = 0 },",
         "item_moving_speed must be above 0.", "items/interactive_item"},
        {"interactive_items = { { id = 't', start_scale = 0/0 } },",
         "'start_scale' of item with id 't' on location: loc is not a number.", "screens/location_screen"},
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
        {"{ position_columns_pairs = { 3 }, back_sprite = 's32' }", "{}", "Not table in \"position_columns_pairs\""},
        {"{ position_columns_pairs = { {1, 2} } }", "{}", "!ms_hilightSprite && !ms_backSprite"},
        {"{ position_columns_pairs = { {1, 2} }, back_sprite = 's32' }", "{ 5 }", "not table."},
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
