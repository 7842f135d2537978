// Bad content of a location table or of the panel's tables: each gives its
// failure text, and nothing is left half made.
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds faulty and borderline Lua tables to the location and panel loaders and checks how each one
// ends. The table-driven tests turn each row into Lua source, run the loader on it, and clear what
// the row may have left before the next one starts. The Lua stack, the panel and its declared ids
// outlive a single LocationScreen, so the order of steps matters: the panel is loaded before a
// location that names its items. The other tests build one location from content that must load
// and then inspect its item lists or the engine log.
class LocationContent : public LocationFixture {};

// Each row holds one fault, and its other fields are good enough for loading to get as far as that
// fault. Some faults are numbers by type: in Lua 1/0 is infinity and 0/0 is NaN, so a check of the
// type alone would let them through, yet both must be refused. Others sit near a limit: a 32 pixel
// picture at x 1030 spans 1030 to 1062, wholly to the right of the 1024 pixel wide location, so no
// click could reach it.
TEST_F(LocationContent, BadLocationTablesFailWithTheirText) {
    // One faulty location. The strings are literals, so the row stays plain data and the body is
    // pasted into a Lua file as it stands.
    struct Case {
        // Lua fields for the location table, placed after the common ones. A body that isn't empty
        // ends with a comma so that the closing brace can follow it. The empty body leaves just
        // the common tables, which is the case of a location without items.
        const char* body;
        // The text includes how the faulty value is printed: a price of 3e9 appears as 3000000000,
        // an offset of 1e9 as 1e+09, a text in quotes, and an absent key as "missing". Changing
        // the number format or the wording in a loader means changing the rows here as well.
        const char* message;
        // Handed to ExpectFailure with the message. It varies with the check that fails: an
        // unknown sprite of a coin expects the entity manager, a bad common table one of the items
        // folders, and a duplicate id the location screen.
        const char* folder;
    };
    // Each failure text names what is wrong: the field, the item and the location.
    const Case cases[] = {
        {"coins = { { id = 'c1', sprite = 'missing' } },",
         "can't find sprite from lua entity: 'c1'. (sprite is 'missing'; coin 'c1' on location 'loc')",
         "managers/entity_manager"},
        {"coins = { { id = 'c1', animation = 'missing' } },",
         "can't find animation from lua entity: 'c1' id: c1 on screen: loc. (animation is 'missing'; coin 'c1' on "
         "location 'loc')",
         "managers/entity_manager"},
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
        {"usable_items = { { id = 'u', front_anim = 'nosuch', highlight = 's32' } },",
         "Can't load front_anim for item with id 'u' on location :loc. (front_anim is 'nosuch'; usable item 'u' on "
         "location 'loc')",
         "items"},
        {"usable_items = { { id = 'u', front_anim = 'open' } },",
         "Can't load highlight for Usable Item with id 'u' on location :loc. (highlight is missing; usable item 'u' "
         "on location 'loc')",
         "items"},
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
        // Content that would be lost, or could never be clicked.
        {"coin_common_data = nil, coins = { { id = 'c1', sprite = 's32' }, { id = 'c2', sprite = 's32' } },",
         "coin_common_data of location 'loc' is missing: the 2 entries of its 'coins' cannot be loaded without it.",
         "screens/location_screen"},
        {"search_items_common_data = nil, search_items = { { id = 's' } },",
         "search_items_common_data of location 'loc' is missing: the 1 entry of its 'search_items' cannot be loaded "
         "without it.",
         "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32' }, 5 },", "entry 2 of 'coins' of location 'loc' is 5, not a table.",
         "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { 'p' } } },",
         "entry 1 of 'pieces' of search item 's' on location 'loc' is 'p', not a table.", "screens/location_screen"},
        {"coins = { { id = 'c1', position = {10, 10} } },",
         "no sprite in coin: it shows no picture (nor animation, particles, magic_particles or animation_ex). (sprite "
         "is missing; coin 'c1' on location 'loc')",
         "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "position = {5000, 100} } } } },",
         "piece 'p' of search item 's' on location 'loc' lies outside the location's picture (1024 x 768) and can "
         "never be clicked: its picture spans x 5000 to 5032, y 100 to 132.",
         "screens/location_screen"},
        {"search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "position = {1030, 300} } } } },",
         "piece 'p' of search item 's' on location 'loc' lies outside the location's picture (1024 x 768) and can "
         "never be clicked: its picture spans x 1030 to 1062, y 300 to 332.",
         "screens/location_screen"},
        {"coins = { { id = 'c1', sprite = 's32', position = {0, 900} } },",
         "coin 'c1' on location 'loc' lies outside the location's picture (1024 x 768) and can never be clicked: its "
         "picture spans x 0 to 32, y 900 to 932.",
         "screens/location_screen"},
        {"coin_common_data = { particle_system = 'trail', coin_fly_animation = 'fly', field_offset = {1e9, 0}, "
         "fire_event_on_coin_finish_move = 'E' }, coins = { { id = 'c1', sprite = 's32', position = {10, 10} } },",
         "coin 'c1' on location 'loc' lies outside the location's picture (1024 x 768) and can never be clicked: its "
         "picture spans x 1e+09 to 1e+09, y 10 to 42. Its position includes field_offset {1e+09, 0} of "
         "coin_common_data, added to every item.",
         "screens/location_screen"},
        // Items that would never be seen.
        {"controls = { { kind = 'button', id = 'field', id_in_cpp = 10, rect = {0, 0, 1024, 600} } },\n"
         "coins = { { id = 'c1', sprite = 's32', position = {10, 10} } },",
         "location 'loc' has items but no post_render control to draw them: its items and the panel would never be "
         "seen. Add { kind = \"post_render\", id = ..., rect = { 0, 0, 1, 1 } } to its controls.",
         "screens/location_screen"},
        {"usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', position = {-100, 0}, "
         "interact_on_id = 'k' } },",
         "usable item 'u' on location 'loc' lies outside the location's picture (1024 x 768) and can never be "
         "clicked: its highlight spans x -100 to -68, y 0 to 32.",
         "screens/location_screen"},
    };
    // The rows run in one test body and write to the same file name, so each row must leave the
    // shared state as it found it. Otherwise the result of a row would depend on its place in the
    // list.
    for (const Case& c : cases) {
        // Adds the Lua text of the row to any failure reported in this pass. Without it a failed
        // expectation would show the same source line for every row.
        SCOPED_TRACE(c.body);
        // Later tables of the case replace the common ones of the same name.
        testing_support::WriteFile(dir_ / "bad.lua", "loc = {\n" + CommonTables() + c.body + "\n}\n");
        // The location is built inside the lambda because the constructor itself is what has to
        // fail. A table in the body replaces the common one whole and isn't merged with it, so a
        // row must repeat the keys it still needs. For example, the row that gives
        // coin_common_data just particle_system and coin_fly_animation fails on the empty
        // fire_event_on_coin_finish_move.
        ExpectFailure([&] { LocationScreen location(&engine(), "bad.lua", "loc"); }, c.message, c.folder);
        // A constructor that fails midway may leave values on the Lua stack, since the code that
        // would pop them is never reached. Setting the top to 0 drops them, so they can't pile up
        // over the rows or shift the stack for the next one.
        lua_settop(g_luaState, 0);
        // Item settings that a row managed to load before its failure must not carry over, or a
        // later row could find a value that its own tables lack.
        ResetItemSettings();
    }
}

// No location is built here: the panel has its own two loading calls, first the common table and
// then the list of items. Rows about the common table pass an empty list, and rows about an item
// pass a valid common table, so the reported fault can come from one place only.
TEST_F(LocationContent, BadPanelTablesFailWithTheirText) {
    // One faulty panel, split into the arguments of the two loading calls.
    struct Case {
        // Source of a Lua table, pasted between the parentheses of the call. It needs at least one
        // slot in position_columns_pairs and a usable back_sprite or hilight_sprite before the
        // items of the row can matter.
        const char* common;
        // Source of the list of panel items. In the row with the id 7 the first item is complete,
        // so the failure has to name item 2. That row also shows that a number is refused as an
        // id, although Lua would readily convert it to text.
        const char* items;
        // Where several keys are at fault the text names them together: an item with just a
        // contur_sprite is reported as lacking both founded_sprite and with_mouse_sprite.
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
         "!ms_hilightSprite && !ms_backSprite: the panel's common table (g_interactive_items_common) names neither a "
         "back_sprite nor a hilight_sprite that is a sprite, and the panel's slots need one of them. (back_sprite is "
         "missing; hilight_sprite is 'nope')"},
        {"{ position_columns_pairs = { {1, 2} }, back_sprite = 's32' }", "{ 5 }",
         "not table. (item 1 of the panel's items is 5)"},
        {"{ position_columns_pairs = { {1, 2} }, back_sprite = 's32' }",
         "{ { id = 'k', contur_sprite = 's32', founded_sprite = 's32', with_mouse_sprite = 's32' }, { id = 7 } }",
         "id is not a text. (id of item 2 of the panel's items is 7)"},
        {"{ position_columns_pairs = { {1, 2} }, back_sprite = 's32', speed_move_to_panel = 0 }", "{}",
         "speed_move_to_panel must be above 0. (speed_move_to_panel is 0; the panel's common table "
         "(g_interactive_items_common))"},
        {"{ position_columns_pairs = { {1, 2} }, back_sprite = 's32' }", "{ { id = 'k', contur_sprite = 's32' } }",
         "item with id 'k' !m_conturSprite || !m_foundedSprite || !m_withMouseSprite is true: panel item 'k' has no "
         "sprite for its founded_sprite, with_mouse_sprite (a missing key, or a name that is no sprite)."},
    };
    // Each pass loads a whole panel from scratch, common table first.
    for (const Case& c : cases) {
        // The message identifies the row, because the other two fields repeat: five rows share the
        // empty item list, and three share the same valid common table.
        SCOPED_TRACE(c.message);
        // Both calls sit in one lambda, so the expected failure may come from either of them. When
        // the common table is at fault in the first call, the second is not reached.
        ExpectFailure(
            [&] {
                // Must come before the items, which are placed and drawn with the slots and
                // sprites that this table supplies.
                Call(std::string("hge.load_interactive_items_common(") + c.common + ")");
                Call(std::string("hge.load_interactive_items(") + c.items + ")");
            },
            c.message, "items/interactive_item");
        // The failed call may have left its arguments or half-read tables on the stack.
        lua_settop(g_luaState, 0);
        // The rows depend on this reset. The third row names back_sprite 's32', while the fourth
        // names none and expects to be told that it is missing; a sprite kept from the third would
        // satisfy that check and hide the fault.
        ResetItemSettings();
    }
}

// Items partly on the picture, turned or scaled into it, can be clicked and load.
TEST_F(LocationContent, ItemsThatReachIntoThePictureLoad) {
    // Each position is chosen so that a part of the 32 pixel picture falls inside 1024 x 768. Coin
    // c1 covers -20 to 12 on both axes. Coin c2 would end at x -8 unscaled, and reaches the
    // picture only at double size. The piece at x 1030 is refused when it isn't turned, but half a
    // turn about its position brings it to 998 to 1030. The usable item keeps a corner of 24 by 8
    // pixels inside.
    auto location = MakeLocation(
        CommonTables() +
            "coins = { { id = 'c1', sprite = 's32', position = {-20, -20} }, "
            "  { id = 'c2', sprite = 's32', position = {-40, 100}, scale = 2 } },\n"
            "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
            "  position = {1030, 300}, rotation = 180 } } } },\n"
            "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', position = {1000, 760}, "
            "  interact_on_id = 'key' } },",
        "{ " + PanelItem("key") + " }");
    // Both coins must be there: the size also shows that neither was dropped quietly while the
    // rest loaded.
    EXPECT_EQ(location->GetCoins().size(), 2u);
    EXPECT_EQ(location->GetSearchItems().size(), 1u);
    EXPECT_EQ(location->GetUsableItems().size(), 1u);
}

// The panel ids that a location names are checked against every item that the
// episode's panel declares: one that the save holds as used up, and that is
// therefore not loaded again, still counts.
TEST_F(LocationContent, PanelIdsMustNameAnItemThePanelDeclares) {
    // One location that names a panel item, through either interact_on_id or id_for_episode.
    struct Case {
        const char* body;
        const char* message;  // "" when the location loads
    };
    // The first two rows name 'lamp', which is declared but used up, and must load. The others
    // name 'kee', which nothing declares, or leave the id out, which is reported as empty.
    const Case cases[] = {
        {"usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'lamp' } },", ""},
        {"interactive_items = { { id = 't', id_for_episode = 'lamp' } },", ""},
        {"usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'kee' } },",
         "interact_on_id names no panel item of the episode. (interact_on_id of usable item 'u' on location 'loc' is "
         "'kee')"},
        {"interactive_items = { { id = 't', id_for_episode = 'kee' } },",
         "id_for_episode names no panel item of the episode. (id_for_episode of interactive item 't' on location "
         "'loc' is 'kee')"},
        {"interactive_items = { { id = 't' } },",
         "id_for_episode names no panel item of the episode. (id_for_episode of interactive item 't' on location "
         "'loc' is empty)"},
    };
    // The record has to be in place before the panel loads, because loading consults it to decide
    // which items to create.
    Run("g_user_data.found = { interactive_items = { episode = { lamp = 'deleted' } } }");
    // Declares both ids, but just 'key' becomes an item of the panel.
    LoadPanel("{ " + PanelItem("key") + ", " + PanelItem("lamp") + " }");
    // Guards the premise of the test. If 'lamp' were in the panel too, the rows that name it would
    // pass even with a check that looks at loaded items alone.
    ASSERT_EQ(InteractiveItem::Panel().size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        testing_support::WriteFile(dir_ / "ids.lua", "loc = {\n" + CommonTables() + c.body + "\n}\n");
        // An empty C string has its terminator as the first character, so this picks the rows that
        // must load.
        if (c.message[0] == '\0') {
            // Built outside ExpectFailure, so here a failure of the constructor isn't caught as an
            // expected one. The object is destroyed at the end of the block, before the next row
            // loads its own.
            LocationScreen location(&engine(), "ids.lua", "loc");
        } else {
            ExpectFailure([&] { LocationScreen location(&engine(), "ids.lua", "loc"); }, c.message,
                          "screens/location_screen");
        }
        // Just the stack is cleared: the panel loaded ahead of the loop serves every row and has
        // to stay.
        lua_settop(g_luaState, 0);
    }
    // With no panel loaded before it, the location says so.
    InteractiveItem::Panel().clear();
    // Emptying the panel isn't enough. The declared ids are a separate list, and with 'lamp' still
    // in it the location below would load, as it did in the loop.
    InteractiveItem::DeclaredIds().clear();
    // Reuses the row that loaded a moment ago, so the emptied lists are the only difference and
    // must be the cause of the failure.
    testing_support::WriteFile(dir_ / "ids.lua", "loc = {\n" + CommonTables() + cases[0].body + "\n}\n");
    // With nothing declared the message gains a hint about the loading order, since the id itself
    // may well be spelled correctly.
    ExpectFailure([&] { LocationScreen location(&engine(), "ids.lua", "loc"); },
                  "interact_on_id names no panel item of the episode. (interact_on_id of usable item 'u' on location "
                  "'loc' is 'lamp'; no panel item is declared: hge.load_interactive_items comes before the "
                  "locations)",
                  "screens/location_screen");
}

// A key that no reader knows, a value of a kind that its reader passes over,
// or a name of an optional animation or particle system that names nothing,
// is named in a warning with the table it is in; the rest loads.
TEST_F(LocationContent, UnknownKeysAndValuesOfTheWrongKindAreWarnedAbout) {
    // Drops what was logged before this point, because the warnings are later compared as a
    // complete list. It has to happen before MakeLocation, which loads the panel as well and so
    // logs the warning about the panel item.
    engine().log.clear();
    // Mixes three sorts of slip: misspelled keys such as 'layr', values of the wrong type such as
    // a text for layer, and names that match nothing such as 'trial' for the particle system
    // 'trail'. Required fields are kept valid, because a fault in one of those would stop the load
    // instead of giving a warning.
    auto location = MakeLocation(
        CommonTables() +
            "usable_items_common_data = { usable_item_clicked_event_name = 'USED', time_for_blinks = 2 },\n"
            "on_all_fond = 'Nowhere',\n"
            "hint_particles = { particles = 'trial', time_emision = 3 },\n"
            "coins = { { id = 'c1', sprite = 's32', layr = 2, layer = 'top' } },\n"
            "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
            "  rotaton = 5, properties = 'x' } } } },\n"
            "interactive_items = { { id = 't', id_for_episode = 'key', start_scale = 'big' } },\n"
            "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'key', "
            "  back_anim = 'opn', prev_click_on_items = { 'v', {} } } },",
        "{ { id = 'key', contur_sprite = 's32', founded_sprite = 's32', with_mouse_sprite = 's64', "
        "finish_moving_effect = 'x' } }");
    // The order counts: the panel comes first, then the location's own keys, then its tables and
    // items. No table here has more than one unknown key, so the list doesn't depend on the order
    // in which Lua walks the keys of a table, which the language leaves open.
    const std::vector<std::string> expected = {
        "WARNING: unknown key 'finish_moving_effect' in panel item 'key': it is ignored.",
        "WARNING: unknown key 'on_all_fond' in location 'loc': it is ignored.",
        "WARNING: unknown key 'time_emision' in hint_particles of location 'loc': it is ignored.",
        "WARNING: no particle system 'trial' for hint_particles of location 'loc': nothing is drawn with it.",
        "WARNING: 'layer' of coin 'c1' on location 'loc' is 'top', not a number: it is ignored.",
        "WARNING: unknown key 'layr' in coin 'c1' on location 'loc': it is ignored.",
        "WARNING: 'properties' of piece 'p' of search item 's' on location 'loc' is 'x', not a table: it is ignored.",
        "WARNING: unknown key 'rotaton' in piece 'p' of search item 's' on location 'loc': it is ignored.",
        "WARNING: 'start_scale' of interactive item 't' on location 'loc' is 'big', not a number: it is ignored.",
        "WARNING: unknown key 'time_for_blinks' in usable_items_common_data of location 'loc': it is ignored.",
        "WARNING: no animation 'opn' for usable item 'u' on location 'loc': nothing is drawn with it.",
        "WARNING: entry 2 of 'prev_click_on_items' of usable item 'u' on location 'loc' is a table, not the id of a "
        "usable item: it is ignored.",
    };
    std::vector<std::string> warnings;
    for (const std::string& line : engine().log) {
        // A search that may start only at position 0 tests for a prefix, so a line that has the
        // word further on is not taken.
        if (line.rfind("WARNING", 0) == 0) warnings.push_back(line);
    }
    // Comparing whole vectors catches a missing warning, an extra one, a repeated one and a
    // changed order alike.
    EXPECT_EQ(warnings, expected);
    // The content loads, with the defaults where a value was passed over.
    ASSERT_EQ(location->GetCoins().size(), 1u);
    // The text 'top' was passed over and the layer stayed at 0.
    EXPECT_EQ(location->GetCoins()[0]->GetLayer(), 0);
    // The text 'big' leaves the scale at 1. This differs from a start_scale of 0/0, which is a
    // number by type and makes the location fail. The call to at() throws if the list is empty, as
    // its size isn't asserted beforehand.
    EXPECT_FLOAT_EQ(location->GetInteractiveItems().at(0)->GetScale(), 1.0f);
    // Only the faulty second entry is dropped, and 'v' stays. No usable item of that id exists on
    // this location, and the expected warnings show that this goes unreported.
    EXPECT_EQ(location->GetUsableItems().at(0)->GetPrerequisites(), std::vector<std::string>{"v"});
    // The misspelled key never reaches the check of the function name, so the default name
    // applies. Spelled correctly, the same value 'Nowhere' would make the location fail.
    EXPECT_EQ(location->GetOnAllFound(), "FoundAllItemsOnCurrentLocation");
    // An unknown particle system gives a null pointer here, where the one in coin_common_data is
    // required and fails the load. Code that draws the hint has to allow for null.
    EXPECT_EQ(location->GetHintParticles(), nullptr);
    // The back animation is optional and may be null after loading, unlike front_anim, whose
    // unknown name is a failure.
    EXPECT_EQ(location->GetUsableItems().at(0)->GetBackEntity(), nullptr);
}

}  // namespace
