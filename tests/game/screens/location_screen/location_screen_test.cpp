// The location screen on an in-process location: its strip, hint, the
// clickable-items test, Sync, leaving, and the content it refuses.
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Adds a scripted three-item search strip to the shared fixture. Tests pass the text to
// MakeLocation, sometimes with coins, usable items or twins appended, so the fragment has to stay
// a run of Lua table fields that ends in a comma.
class LocationScreenTest : public LocationFixture {
protected:
    // Three strip items of widths 50, 60 and 70, one piece each, with a free
    // space of 10 after the first.
    static std::string Strip(int renderCount, float timeToShift = 0.5f) {
        // The pieces stand at x 100, 200 and 300 with y 100, so a click at (101, 101) takes the
        // piece of 'a' and one at (201, 101) the piece of 'b'. Moving a piece here means changing
        // those clicks in the tests too.
        return CommonTables() +
               "search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', "
               "  peace_effect_finish = 'b', search_item_particles = 'trail', search_item_free_space = {10, 0}, "
               "  search_item_render_count = " + std::to_string(renderCount) +
               ", search_item_time_to_shift = " + std::to_string(timeToShift) + " },\n"
               "search_items = {"
               " { id = 'a', sprite = 's50', pieces = { { id = 'pa', full_sprite = 's32', position = {100, 100} } } },"
               " { id = 'b', sprite = 's60', pieces = { { id = 'pb', full_sprite = 's32', position = {200, 100} } } },"
               " { id = 'c', sprite = 's70', pieces = { { id = 'pc', full_sprite = 's32', position = {300, 100} } } } },";
    }
};

// Plays one item through from click to removal and checks the strip before and after. The expected
// numbers all follow from the widths 50, 60 and 70 and the free space of 10.
TEST_F(LocationScreenTest, TheStripPlacesItsItemsAndClosesTheGapOfAFinishedOne) {
    auto location = MakeLocation(Strip(2));
    // Held by value on purpose: the location drops the finished item from its own list, while this
    // copy keeps all three entries, so items[2] still means 'c' further down.
    const auto items = location->GetSearchItems();
    const float xs[] = {100, 160, 220};
    // The free space counts only after 'a': 100 + 50 + 10 = 160 for 'b', then 160 + 60 = 220 for
    // 'c'.
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(items[i]->GetPosition().x, xs[i]) << i;
    EXPECT_EQ(location->GetSearchItemById(items[1]->GetName()), 1);
    ExpectFailure([&] { location->GetSearchItemById("nowhere"); },
                  "can't find search item by id: nowhere (location 'loc')",
                  "screens/location_screen");
    EXPECT_EQ(items[0]->GetState(), SearchItem::kShown);
    EXPECT_EQ(items[1]->GetState(), SearchItem::kShown);
    // With a render count of 2 the third item has its place in the strip but is not shown yet.
    EXPECT_EQ(items[2]->GetState(), SearchItem::kHidden);
    FieldClick(*location, 101, 101);
    // Enough frames for the piece's flight, the half-second pause and the slide to be over before
    // the strip is measured.
    Frames(*location, 400);
    // Complete: the pause runs and the items behind slide left until the
    // next one's centre takes the finished one's (w / 2 - next w / 2 back).
    ASSERT_EQ(location->GetSearchItems().size(), 2u);
    // The item 'b' goes from 160 to 105, a shift of 55. The next line expects 'c' to move by the
    // same 55, from 220 to 165, so the distance of 60 between them is kept.
    EXPECT_FLOAT_EQ(location->GetSearchItems()[0]->GetPosition().x, 100.0f - 25.0f + 30.0f);
    EXPECT_FLOAT_EQ(location->GetSearchItems()[1]->GetPosition().x, 220.0f - 55.0f);
    // One item has gone, so 'c' is now second of two and falls within the render count of 2.
    EXPECT_EQ(items[2]->GetState(), SearchItem::kShown);
    EXPECT_TRUE(Recorded("founded_search_items", "loc", "a"));
    // Neither the finished item nor its piece is clickable any more.
    for (Entity* entity : location->GetClickableEntities()) {
        EXPECT_NE(entity->GetName(), "a");
        EXPECT_NE(entity->GetName(), "pa");
    }
}

// A restart applies the save that play wrote: the strip stands as play left
// it, whichever of its items were found (the free space after the first item
// is not left standing before the new first one).
TEST_F(LocationScreenTest, ARestartLaysTheStripOutAsPlayLeftIt) {
    struct Case {
        const char* name;
        std::vector<hgeVector> clicks;  // the pieces of the items found
    };
    // Finding the first, the second or both changes which item leads the strip and whether the one
    // with the free space behind it is still there.
    const Case cases[] = {
        {"the first", {{101, 101}}},
        {"the second", {{201, 101}}},
        {"the first two", {{101, 101}, {201, 101}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The save lives in the Lua state and outlasts the screens. Without this reset the finds
        // of one case would be applied by Sync in the next and remove too many items.
        Run("g_user_data.found = nil");
        auto played = MakeLocation(Strip(3));
        for (const hgeVector& at : c.clicks) FieldClick(*played, at.x, at.y);
        Frames(*played, 400);
        // Positions are copied out as plain vectors, because the played screen is let go before
        // the restarted one is built.
        std::vector<hgeVector> left;
        for (const auto& item : played->GetSearchItems()) left.push_back(item->GetPosition());
        // One click finds one item here, since an item has a single piece. A shorter or longer
        // list would mean the play did not finish and the comparison would prove nothing.
        ASSERT_EQ(left.size(), 3 - c.clicks.size());
        // Letting go of the current screen and the registry stands in for quitting the game.
        // g_user_data is left alone, so what play recorded is there for the restart.
        g_currentScreen.reset();
        g_screens.clear();
        auto restarted = MakeLocation(Strip(3));
        // Sync is what applies the save; the new location starts from the full strip of three.
        restarted->Sync();
        const auto& items = restarted->GetSearchItems();
        // Stops the test here on a mismatch, because the loop below indexes left with the
        // positions of items.
        ASSERT_EQ(items.size(), left.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_FLOAT_EQ(items[i]->GetPosition().x, left[i].x) << i;
            EXPECT_FLOAT_EQ(items[i]->GetPosition().y, left[i].y) << i;
        }
        g_currentScreen.reset();
        g_screens.clear();
    }
}

TEST_F(LocationScreenTest, APauseOfNoTimeFinishesAtOnceAndTheLocationCanBeLeft) {
    // Zero and a negative time are both tried: neither leaves a pause to wait for, and the item
    // must still complete.
    for (float shift : {0.0f, -1.0f}) {
        SCOPED_TRACE(shift);
        // A render count of 6 is more than the three items there are, which the strip has to
        // accept.
        auto location = MakeLocation(Strip(6, shift));
        FieldClick(*location, 101, 101);
        Frames(*location, 200);
        EXPECT_EQ(location->GetSearchItems().size(), 2u);
        FieldClick(*location, 201, 101);
        // No frame has run since the click on the piece of 'b', so its flight is still ahead. A
        // single call has to carry it to the end and report that leaving is done, which is why the
        // strip is down to one item on the next line.
        EXPECT_TRUE(location->FreeResources(0.01f));
        EXPECT_EQ(location->GetSearchItems().size(), 1u);
        g_currentScreen.reset();
        g_screens.clear();
    }
}

TEST_F(LocationScreenTest, LeavingRunsFlightsToTheEndAndIsBoundedEvenForEndlessOnes) {
    // One of each kind of unfinished business: a piece and a coin that fly and do arrive, and a
    // usable item whose front animation loops and so has no end to wait for.
    const std::string body = Strip(6) + "coins = { { id = 'c', sprite = 's32', price = 3, position = {500, 500} } },\n"
                             "usable_items = { { id = 'loop', front_anim = 'spin', highlight = 's32', "
                             "  position = {700, 300}, interact_on_id = 'key' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    FieldClick(*location, 101, 101);
    FieldClick(*location, 501, 501);
    // The usable item wants 'key', so the panel item is first marked found and clicked, and only
    // then is the field clicked at the usable item's place.
    InteractiveItem& key = *InteractiveItem::Panel()[0];
    key.SetState(InteractiveItem::kFound);
    key.Click(601, 621, true);
    FieldClick(*location, 701, 301);
    // A precondition rather than a result: if the looping animation had not started, the checks
    // after FreeResources would pass without testing the endless case.
    ASSERT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kAnimating);
    // A step of 0 and a looping front animation: still done.
    EXPECT_TRUE(location->FreeResources(0.0f));
    EXPECT_EQ(location->GetCoins()[0]->GetState(), Coin::kFinished);
    // The total includes the coin's price of 3, so leaving while it is in the air does not lose
    // the money.
    EXPECT_EQ(Money(), 103);
    EXPECT_EQ(location->GetSearchItems().size(), 2u);
    // The endless animation is left as it is, not forced to a finished state; leaving just stops
    // waiting for it.
    EXPECT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kAnimating);
}

TEST_F(LocationScreenTest, TheTopmostItemTakesTheClickAndEqualLayersKeepScriptOrder) {
    std::string coins = "coins = {";
    // Forty coins with the same layer and no position, so they lie on top of each other. A short
    // list could keep its order by luck, as common std::sort implementations use insertion sort
    // for small ranges; a list this long shows whether equal layers really keep script order.
    for (int i = 0; i < 40; ++i) coins += " { id = 'c" + std::to_string(i) + "', sprite = 's32', price = 1 },";
    coins += " },";
    auto location = MakeLocation(CommonTables() + coins);
    const auto& entities = location->GetClickableEntities();
    for (size_t i = 0; i < entities.size(); ++i) EXPECT_EQ(entities[i]->GetName(), "c" + std::to_string(i));
    FieldClick(*location, 5, 5);
    // The list runs from bottom to top, so the last coin, c39, is the topmost and takes the click.
    // Just one coin may react, hence the check that c38 has not moved.
    EXPECT_EQ(location->GetCoins()[39]->GetState(), Coin::kFlying);
    EXPECT_EQ(location->GetCoins()[38]->GetState(), Coin::kOnField);
    // Taking off raises the coin's layer, but it was already last, so the order stays the same and
    // c38 is still right below it.
    EXPECT_EQ(entities.back()->GetName(), "c39");
    EXPECT_EQ(entities[38]->GetName(), "c38");
    // The flying coin (layer 128) is now on top, and refuses; the click is
    // wrong even though the coins below would take it.
    FieldClick(*location, 5, 5);
    EXPECT_EQ(location->GetCoins()[38]->GetState(), Coin::kOnField);
    g_currentScreen.reset();
    g_screens.clear();
    // Mixed layers: ascending, and equal layers in the script's order.
    auto mixed = MakeLocation(CommonTables() + "coins = { { id = 'a', sprite = 's32', layer = 3 }, "
                              "{ id = 'b', sprite = 's32', layer = 1 }, { id = 'c', sprite = 's32', layer = 2 }, "
                              "{ id = 'd', sprite = 's32', layer = 1 }, { id = 'e', sprite = 's32', layer = -4 } },");
    std::string order;
    for (Entity* entity : mixed->GetClickableEntities()) order += entity->GetName();
    // Sorted by layer this is e (-4), b and d (both 1, b comes first in the script), c (2), a (3).
    EXPECT_EQ(order, "ebdca");
}

TEST_F(LocationScreenTest, TheHintPicksAShownPieceOrAUsableItemOrSaysWhyNot) {
    // A row sets exactly one of the three outcomes: a rest event, the particles or the blinking.
    // The other two are checked to be absent.
    struct Case {
        const char* name;
        const char* body;
        const char* event;        // the rest event dispatched, "" for none
        bool particles;           // the hint particles started
        bool blinks;              // the usable item blinks
    };
    // Kept in a named string because the last row stores its c_str(); a temporary would be gone
    // before the loop reads it.
    const std::string lone = OneCoin();
    // Some bodies carry extra keys, done, busy and found, that set the scene for the loop below.
    // In the blocked row, for example, 'u' has its key in the panel, but 'v', which must come
    // first, is still playing, so the hint can offer nothing and reports USABLE_ITEM_REST.
    const Case cases[] = {
        {"a free piece",
         "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "position = {300, 300} } } } },",
         "", true, false},
        {"a piece whose usable item is done",
         "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "usable_item_id = 'u' } } } }, usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', "
         "interact_on_id = 'key' } }, done = 'u',",
         "", true, false},
        {"an idle usable item whose item is in the panel",
         "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'key' } }, "
         "found = 'key',",
         "", false, true},
        {"a usable item waiting for an item not found",
         "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'key' } },",
         "USABLE_ITEM_REST", false, false},
        {"a usable item blocked by another",
         "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', "
         "interact_on_id = 'key', prev_click_on_items = { 'v' } }, { id = 'v', front_anim = 'open', "
         "highlight = 's32', interact_on_id = 'key' } }, busy = 'v', found = 'key',",
         "USABLE_ITEM_REST", false, false},
        {"pieces waiting for a usable item that plays",
         "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
         "usable_item_id = 'u' } } } }, usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', "
         "interact_on_id = 'key' } }, busy = 'u',",
         "SEARCH_ITEM_REST", false, false},
        {"nothing at all", lone.c_str(), "NO_ITEM_REST", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("g_user_data.found = nil");
        auto location = MakeLocation(CommonTables() + c.body, "{ " + PanelItem("key") + " }");
        // Reads the scene keys back from the location's own global table. The one lua_pop matches
        // this push and leaves the stack level as it was.
        lua_getglobal(g_luaState, "loc");
        const std::string done = lua_get_field_string(g_luaState, "done", "");
        const std::string found = lua_get_field_string(g_luaState, "found", "");
        const std::string busy = lua_get_field_string(g_luaState, "busy", "");
        lua_pop(g_luaState, 1);
        // States are set directly instead of being played through, so a row depends on the hint's
        // choice and not on animation timing.
        for (const auto& usable : location->GetUsableItems()) {
            if (usable->GetName() == done) usable->SetState(UsableItem::kDone);
            if (usable->GetName() == busy) usable->SetState(UsableItem::kAnimating);
        }
        if (!found.empty()) InteractiveItem::Find(found)->SetState(InteractiveItem::kFound);
        EventRecorder recorder;
        recorder.Listen({"USABLE_ITEM_REST", "NO_ITEM_REST", "SEARCH_ITEM_REST"});
        // The recorder has to be listening before this, since the hint raises its event while
        // handling the command.
        location->HandleCommand(LocationScreen::kHint);
        // The recorder notes an event together with how it was sent, so a row with NO_ITEM_REST
        // expects "NO_ITEM_REST:queue". A row without an event expects an empty record.
        EXPECT_EQ(recorder.events.empty() ? std::string() : recorder.events[0], c.event[0] ? std::string(c.event) + ":queue" : "");
        EXPECT_EQ(location->GetHintTimeLeft() > 0.0f, c.particles);
        // Rows with no usable items count as not blinking; the emptiness test must come first, as
        // index 0 does not exist there.
        const bool blinks = !location->GetUsableItems().empty() && location->GetUsableItems()[0]->IsBlinking();
        EXPECT_EQ(blinks, c.blinks);
        // The listeners are registered under the address of recorder, which goes out of scope at
        // the end of this pass, so they are taken off before that.
        for (const char* name : {"USABLE_ITEM_REST", "NO_ITEM_REST", "SEARCH_ITEM_REST"}) {
            g_player->RemoveListener(name, &recorder);
        }
        g_currentScreen.reset();
        g_screens.clear();
    }
}

TEST_F(LocationScreenTest, TheHintPassesOverAPieceOfAnUnknownUsableItem) {
    auto location = MakeLocation(CommonTables() +
                                 "search_items = { { id = 's', sprite = 's32', pieces = {"
                                 " { id = 'p', full_sprite = 's32', usable_item_id = 'u' },"
                                 " { id = 'q', full_sprite = 's32' } } } },"
                                 "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', "
                                 "interact_on_id = 'key' } },",
                                 "{ " + PanelItem("key") + " }");
    // Changed after loading, so the location is built from a valid script and the bad id first
    // turns up when the hint looks for the usable item.
    location->GetSearchItems()[0]->GetPieces()[0]->SetUsableItemId("nowhere");
    location->HandleCommand(LocationScreen::kHint);
    // The piece 'q' waits for nothing, so the hint can still settle on it after passing over 'p'.
    // The unknown id must leave a line in the log as well.
    EXPECT_GT(location->GetHintTimeLeft(), 0.0f);
    bool logged = false;
    for (const std::string& line : engine().log) logged |= line.find("nowhere") != std::string::npos;
    EXPECT_TRUE(logged);
    // Without hint particles or an emitter the hint does nothing at all.
    g_currentScreen.reset();
    g_screens.clear();
    // Built without CommonTables, which the other locations use. A lone coin would otherwise raise
    // NO_ITEM_REST, as the last row of the hint table shows, so an empty record here means the
    // hint stopped earlier.
    auto bare = MakeLocation(PostRenderControls() + "coin_common_data = { particle_system = 'trail', coin_fly_animation = 'fly', "
                             "fire_event_on_coin_finish_move = 'E' },\n" + OneCoin());
    EventRecorder recorder;
    recorder.Listen({"NO_ITEM_REST"});
    // The command still counts as handled although it has no effect. Numbers the screen does not
    // know return false, as 9 and 14 do below.
    EXPECT_TRUE(bare->HandleCommand(LocationScreen::kHint));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(bare->HandleCommand(9));
    EXPECT_FALSE(bare->HandleCommand(14));
    g_player->RemoveListener("NO_ITEM_REST", &recorder);
}

TEST_F(LocationScreenTest, TheClickableItemsTestReportsWhenNothingCanBeDone) {
    struct Case {
        const char* name;
        const char* screen;
        const char* body;
        const char* panelState;  // the key's state: "found" or "" (not wanted here)
        bool event;
        bool blinks;
    };
    // Shared by three rows that differ only in the screen's name and the key's state, so a
    // difference in outcome comes from those two alone.
    const char* const chestFirst =
        "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
        "usable_item_id = 'chest' } } } }, usable_items = { { id = 'chest', front_anim = 'open', "
        "highlight = 's32', interact_on_id = 'key' } },";
    // Coins alone never count as stuck. With chestFirst, a missing key raises the event, a found
    // key silences it, and the same found key on g_forum_1_screen also makes the chest blink.
    const Case cases[] = {
        {"only coins left", "loc", "coins = { { id = 'c', sprite = 's32' } },", "", false, false},
        {"a free piece", "loc",
         "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32' } } } },", "",
         false, false},
        {"pieces wait for an item not found", "loc", chestFirst, "", true, false},
        {"the item is in the panel", "loc", chestFirst, "found", false, false},
        {"the item is in the panel, on a helped location", "g_forum_1_screen", chestFirst, "found", false, true},
        {"an idle usable item and its item, helped", "g_field_1_screen",
         "usable_items = { { id = 'chest', front_anim = 'open', highlight = 's32', interact_on_id = 'key' } },",
         "found", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("g_user_data.found = nil");
        // The outcome depends on the screen's name, so the file and the Lua global are both named
        // after it and the location is put together by hand here.
        const std::string file = std::string(c.screen) + ".lua";
        LoadPanel("{ " + PanelItem("key") + " }");
        testing_support::WriteFile(dir_ / file, std::string(c.screen) + " = {\n" + CommonTables() + c.body + "\n}\n");
        auto location = std::make_shared<LocationScreen>(&engine(), file, c.screen);
        ScreenRegistry::AddScreen(location);
        // The Lua function called below takes no argument and works on the current screen, so the
        // location has to be registered and made current first.
        ScreenRegistry::SetCurrentScreen(location);
        location->LoadResources(0.01f);
        if (std::string(c.panelState) == "found") InteractiveItem::Find("key")->SetState(InteractiveItem::kFound);
        EventRecorder recorder;
        recorder.Listen({"USABLE_ITEM_REST"});
        Call("hge.test_if_user_can_found_any_item_on_current_location()");
        EXPECT_EQ(!recorder.events.empty(), c.event);
        const bool blinks = !location->GetUsableItems().empty() && location->GetUsableItems()[0]->IsBlinking();
        EXPECT_EQ(blinks, c.blinks);
        if (blinks) {
            // On a helped location the blinking is set to a delay of 15, which sets it apart from
            // a blink with some other timing.
            EXPECT_FLOAT_EQ(location->GetUsableItems()[0]->GetBlinkDelay(), 15.0f);
        }
        g_player->RemoveListener("USABLE_ITEM_REST", &recorder);
        g_currentScreen.reset();
        g_screens.clear();
    }
}

TEST_F(LocationScreenTest, SyncRemovesExactlyWhatWasFound) {
    // Holds one thing to keep beside the found ones of every kind. The twins t1 and t2 share the
    // episode id 'key', so they can be told apart only by their own ids.
    const std::string body = Strip(2) +
                             "coins = { { id = 'c1', sprite = 's32' }, { id = 'c2', sprite = 's32' }, "
                             "  { id = 'c3', sprite = 's32' } },\n"
                             "interactive_items = { { id = 't1', id_for_episode = 'key', full_sprite = 's32' }, "
                             "  { id = 't2', id_for_episode = 'key', full_sprite = 's32' } },\n"
                             "usable_items = { { id = 'u1', front_anim = 'open', highlight = 's32', interact_on_id = 'key' }, "
                             "  { id = 'u2', front_anim = 'open', highlight = 's32', interact_on_id = 'key' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    // Writes the save by hand. The table founded_coins_elsewhere is a decoy: it lists c3 under a
    // similar name, and c3 must stay on the field all the same.
    Run("g_user_data.found = { founded_coins = { loc = { c1 = '', c2 = '' } }, "
        "founded_search_items = { loc = { a = '' } }, founded_usable_items = { loc = { u2 = '' } }, "
        "interactive_items_on_location = { loc = { t2 = '' } }, founded_coins_elsewhere = { loc = { c3 = '' } } }");
    const size_t before = location->GetClickableEntities().size();
    location->Sync();
    ASSERT_EQ(location->GetCoins().size(), 1u);
    EXPECT_EQ(location->GetCoins()[0]->GetName(), "c3");
    ASSERT_EQ(location->GetSearchItems().size(), 2u);
    EXPECT_EQ(location->GetSearchItems()[0]->GetName(), "b");
    // As in play: the next item takes the found one's place, less half the
    // difference of their widths, and the one behind keeps its distance.
    EXPECT_FLOAT_EQ(location->GetSearchItems()[0]->GetPosition().x, 105.0f);
    EXPECT_FLOAT_EQ(location->GetSearchItems()[1]->GetPosition().x, 165.0f);
    EXPECT_EQ(location->GetSearchItems()[1]->GetState(), SearchItem::kShown);
    // Unlike a coin, a found usable item keeps its place in the list and changes to kDone; u1 is
    // not in the save and stays idle.
    EXPECT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kIdle);
    EXPECT_EQ(location->GetUsableItems()[1]->GetState(), UsableItem::kDone);
    ASSERT_EQ(location->GetInteractiveItems().size(), 1u);
    EXPECT_EQ(location->GetInteractiveItems()[0]->GetName(), "t1");
    // Two coins, an item and its piece, and a twin leave the clickable list.
    EXPECT_EQ(location->GetClickableEntities().size(), before - 5);
    // Sync reads several nested Lua tables, and a value left on the stack would add up over
    // repeated calls.
    EXPECT_EQ(lua_gettop(g_luaState), 0);
}

TEST_F(LocationScreenTest, SyncPutsArrivedPiecesInPlaceAndCollectsWhatAFoundItemReleased) {
    const std::string body = CommonTables() +
                             "search_items = { { id = 'lamp', sprite = 's32', interactive_item_on_location_id = 't', "
                             "  pieces = { { id = 'p1', full_sprite = 's32', position = {300, 300} }, "
                             "  { id = 'p2', full_sprite = 's32', position = {400, 300} } } }, "
                             "  { id = 'clock', sprite = 's32', pieces = { { id = 'q1', full_sprite = 's32' }, "
                             "  { id = 'q2', full_sprite = 's32' } } } },\n"
                             "interactive_items = { { id = 't', id_for_episode = 'key', full_sprite = 's32' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    // The game stopped with both lamp pieces arrived (the lamp not yet
    // recorded) and one clock piece arrived.
    Run("g_user_data.found = { founded_pieces = { loc = { p1 = '', p2 = '', q1 = '' } } }");
    location->Sync();
    ASSERT_EQ(location->GetSearchItems().size(), 1u);
    SearchItem& clock = *location->GetSearchItems()[0];
    // The count of arrived pieces is restored along with their states; without it the clock could
    // not complete when its second piece lands.
    EXPECT_EQ(clock.GetArrived(), 1);
    EXPECT_EQ(clock.GetPieces()[0]->GetState(), Piece::kInPlace);
    EXPECT_EQ(clock.GetPieces()[1]->GetState(), Piece::kSearchable);
    // The save held only the pieces. Sync sees that all of them have arrived, completes the lamp
    // and writes the missing record itself.
    EXPECT_TRUE(Recorded("founded_search_items", "loc", "lamp"));
    // Completing the lamp releases 't', which is then collected in the same Sync: recorded for the
    // location, recorded for the episode as 'key', and marked found in the panel.
    EXPECT_TRUE(Recorded("interactive_items_on_location", "loc", "t"));
    EXPECT_EQ(Record("interactive_items", "episode", "key"), "founded");
    EXPECT_EQ(InteractiveItem::Find("key")->GetState(), InteractiveItem::kFound);
    EXPECT_TRUE(location->GetInteractiveItems().empty());
    // The last clock piece completes it.
    const hgeVector at = clock.GetPieces()[1]->GetPosition();
    FieldClick(*location, at.x + 1, at.y + 1);
    Frames(*location, 400);
    EXPECT_TRUE(location->IsAllFound());
}

TEST_F(LocationScreenTest, ALocationFoundWhollyBeforeTheGameStoppedIsDoneWhenEntered) {
    auto location = MakeLocation(CommonTables() + "coins = { { id = 'c1', sprite = 's32' } },\n"
                                 "search_items = { { id = 's', sprite = 's32', pieces = { "
                                 "{ id = 'p', full_sprite = 's32' } } } },");
    EXPECT_EQ(Eval("return #g_all_found"), "0");
    // The item 's' itself is not recorded, only its one piece, so the location counts as finished
    // only once Sync has completed the item.
    Run("g_user_data.found = { founded_coins = { loc = { c1 = '' } }, founded_pieces = { loc = { p = '' } } }");
    location->Sync();
    location->LoadResources(0.01f);
    // The callback has run once by now, although no click was made that could have triggered it.
    EXPECT_EQ(Eval("return table.concat(g_all_found, ',')"), "sync");
    location->LoadResources(0.01f);
    // A further load must not announce the finished location again, or what the script does on
    // completion would happen twice.
    EXPECT_EQ(Eval("return #g_all_found"), "1");
}

TEST_F(LocationScreenTest, ScreenFunctionsLoadLocationsAndThePanel) {
    testing_support::WriteFile(dir_ / "l.lua", "g_loc = {\n" + CommonTables() + OneCoin() + "}\n");
    Call("hge.load_screen('l.lua', 'g_loc', 'location')");
    Call("hge.screen_call_on_user_click(12)");  // no current screen: nothing
    // select(3, ...) skips the first two results; the third is the type that was passed to
    // load_screen.
    EXPECT_EQ(Eval("return select(3, hge.get_screen_data_by_id('g_loc'))"), "location");
    // Content refused at load stops the loading script with the game's failure.
    testing_support::WriteFile(dir_ / "b.lua",
                               "g_bad = {\n" + CommonTables() + OneCoin() + "on_all_found = 'Nowhere' }\n");
    // The missing function is noticed while loading and not when the last thing is found, so the
    // script fails at the point where the bad content comes in.
    ExpectFailure([&] { Call("hge.load_screen('b.lua', 'g_bad', 'location')"); },
                  "on_all_found names no function. (global 'Nowhere' is missing; location 'g_bad')",
                  "screens/location_screen");
    // Both panel loaders want a table. A number and a string are refused, and the message ends
    // with the name of the function that was called.
    ExpectFailure([&] { Call("hge.load_interactive_items_common(3)"); },
                  "not table. load_interactive_items_common.");
    ExpectFailure([&] { Call("hge.load_interactive_items('x')"); }, "not table. load_interactive_items.");
}

}  // namespace
