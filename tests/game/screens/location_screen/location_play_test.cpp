// Play on an in-process location where scripts, saves and stops get in the
// way: a sync from the all-found function, money at its limit, the held item
// going home, leaving at the smallest time step, a game stopped between two
// records, the draw order of a released twin, and saves whose records could
// leave a location unable to end.
#include "expect_failure.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

class LocationPlay : public LocationFixture {
protected:
    void TearDown() override {
        g_currentScreen.reset();
        g_screens.clear();
        LocationFixture::TearDown();
    }

    void Drop() {
        g_currentScreen.reset();
        g_screens.clear();
    }

    static size_t IndexOf(const LocationScreen& location, const std::string& name) {
        const auto& entities = location.GetClickableEntities();
        for (size_t i = 0; i < entities.size(); ++i) {
            if (entities[i]->GetName() == name) return i;
        }
        return entities.size();
    }
};

// The all-found function syncs the location: every found item leaves its list
// while an item of that list is still reporting, and an item taken off does
// nothing more: no second call for a coin that the sync took off.
TEST_F(LocationPlay, ASyncFromTheAllFoundFunctionFreesNoItemStillInUse) {
    Run("function SyncHere(kind) g_all_found[#g_all_found + 1] = kind hge.sync_screen('loc') end");
    // Three coins at the same distance from the counter land together.
    const std::string coins = CommonTables() + "on_all_found = 'SyncHere',\n"
                              "coins = { { id = 'c1', sprite = 's32', position = {100, 0} }, "
                              "{ id = 'c2', sprite = 's32', position = {0, 100} }, "
                              "{ id = 'c3', sprite = 's32', position = {60, 80} } },";
    // Two search items of one piece each release a twin each; the nearer
    // piece's twin is done first.
    const std::string twins =
        CommonTables() + "on_all_found = 'SyncHere',\n"
        "search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', "
        "  peace_effect_finish = 'b', search_item_particles = 'trail', search_item_time_to_shift = 0 },\n"
        "search_items = { { id = 'a', sprite = 's32', interactive_item_on_location_id = 't1', "
        "  pieces = { { id = 'pa', full_sprite = 's32', position = {100, 700} } } }, "
        "  { id = 'b', sprite = 's32', interactive_item_on_location_id = 't2', "
        "  pieces = { { id = 'pb', full_sprite = 's32', position = {500, 100} } } } },\n"
        "interactive_items = { { id = 't1', id_for_episode = 'k1', full_sprite = 's32' }, "
        "  { id = 't2', id_for_episode = 'k2', full_sprite = 's32' } },";
    struct Case {
        const char* name;
        const std::string* body;
        bool leave;         // run to the end by leaving, else frame by frame
        const char* calls;  // the kinds the all-found function was called with
    };
    // Frame by frame the three coins land, and are recorded, in one frame:
    // the sync from the first report takes all three off. Leaving runs each
    // coin to its end in turn, so the sync takes off only those that landed,
    // and each later coin is found after everything else, and calls again.
    const Case cases[] = {
        {"coins, frames", &coins, false, "coin"},
        {"coins, leaving", &coins, true, "coin,coin,coin"},
        {"twins, frames", &twins, false, "interactive_item_on_location"},
        {"twins, leaving", &twins, true, "interactive_item_on_location"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("g_user_data.found = nil g_all_found = {}");
        auto location = MakeLocation(*c.body, "{ " + PanelItem("k1") + ", " + PanelItem("k2") + " }");
        for (const auto& coin : location->GetCoins()) {
            const hgeVector at = coin->GetPosition();
            ASSERT_TRUE(coin->Click(at.x + 4, at.y + 4, true));
        }
        for (const auto& item : location->GetSearchItems()) {
            for (const auto& piece : item->GetPieces()) {
                const hgeVector at = piece->GetPosition();
                FieldClick(*location, at.x + 4, at.y + 4);
            }
        }
        if (c.leave) {
            EXPECT_TRUE(location->FreeResources(0.01f));
        } else {
            Frames(*location, 600);
        }
        EXPECT_EQ(Eval("return table.concat(g_all_found, ',')"), c.calls);
        EXPECT_TRUE(location->GetCoins().empty());
        EXPECT_TRUE(location->GetInteractiveItems().empty());
        Drop();
    }
}

TEST_F(LocationPlay, MoneyStopsAtTheLargestIntAsACoinOrAPieceAddsItsPrice) {
    const std::string body = CommonTables() +
                             "coins = { { id = 'c', sprite = 's32', price = 5, position = {0, 0} } },\n"
                             "search_items = { { id = 's', sprite = 's32', price = 5, "
                             "  pieces = { { id = 'p', full_sprite = 's32', position = {300, 300} } } } },";
    // As the save holds it: the largest int, and a number far beyond.
    for (const char* saved : {"2147483647", "1e300"}) {
        for (const bool coin : {true, false}) {
            SCOPED_TRACE(std::string(saved) + (coin ? " coin" : " piece"));
            Run(std::string("g_user_data.found = nil g_user_data.money = ") + saved +
                " g_user_data.coins_founded = " + saved);
            auto location = MakeLocation(body);
            if (coin) {
                FieldClick(*location, 4, 4);
            } else {
                FieldClick(*location, 304, 304);
            }
            Frames(*location, 300);
            EXPECT_EQ(Eval("return string.format('%d', g_user_data.money)"), "2147483647");
            if (coin) {
                EXPECT_EQ(Eval("return string.format('%d', g_user_data.coins_founded)"), "2147483647");
            }
            Drop();
        }
    }
}

TEST_F(LocationPlay, TheHeldItemGoingHomeLeavesNothingHeld) {
    const std::string body = CommonTables() +
                             "controls = { { kind = 'dialog', id = 'd', rect = {100, 100, 200, 100}, "
                             "  back_sprite = 's64', priority = 1, on_show_event = {'SHOW_D'}, "
                             "  on_hide_event = {'HIDE_D'}, controls = {} }, "
                             "  { kind = 'post_render', id = 'items', rect = {0, 0, 1, 1} } },\n"
                             "coins = { { id = 'c', sprite = 's32', price = 1, position = {300, 300} } },\n"
                             "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', "
                             "  position = {500, 300}, interact_on_id = 'key' } },";
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaving the location" : "a dialog opens");
        auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
        InteractiveItem& key = *InteractiveItem::Panel()[0];
        key.SetState(InteractiveItem::kFound);
        ASSERT_TRUE(key.Click(601, 621, true));
        ASSERT_EQ(UserString("mouse_selection_id"), "key");
        if (leave) {
            EXPECT_TRUE(location->FreeResources(0.01f));
            location->LoadResources(0.01f);
        } else {
            FireEvent("SHOW_D", "");
            ASSERT_TRUE(location->HasOpenDialogs());
            Frames(*location, 1);
            FireEvent("HIDE_D", "");
            Frames(*location, 100);
        }
        EXPECT_EQ(key.GetState(), InteractiveItem::kFound);
        EXPECT_EQ(UserString("mouse_selection_type"), "");
        EXPECT_EQ(UserString("mouse_selection_id"), "");
        // Nothing held: a coin takes the click, and the usable item takes no
        // item that nobody holds.
        FieldClick(*location, 504, 304);
        EXPECT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kIdle);
        EXPECT_EQ(key.GetState(), InteractiveItem::kFound);
        FieldClick(*location, 304, 304);
        EXPECT_EQ(location->GetCoins()[0]->GetState(), Coin::kFlying);
        Drop();
        InteractiveItem::Panel().clear();
    }
}

TEST_F(LocationPlay, LeavingAtTheSmallestStepEndsEvenWithEndlessAndVeryLongFlights) {
    // The strip stands far outside the picture, so its piece flies long.
    const std::string body = CommonTables() +
                             "search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', "
                             "  peace_effect_finish = 'b', search_item_particles = 'trail', "
                             "  search_item_on_screen_position = {40300, 100} },\n"
                             "coins = { { id = 'c', sprite = 's32', price = 3, position = {500, 0} } },\n"
                             "search_items = { { id = 's', sprite = 's32', pieces = { "
                             "  { id = 'far', full_sprite = 's32', position = {300, 100} } } } },\n"
                             "usable_items = { { id = 'loop', front_anim = 'spin', highlight = 's32', "
                             "  position = {700, 300}, interact_on_id = 'key' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    FieldClick(*location, 504, 4);
    Piece& far = *location->GetSearchItems()[0]->GetPieces()[0];
    ASSERT_TRUE(far.Click(304, 104, true));
    InteractiveItem& key = *InteractiveItem::Panel()[0];
    key.SetState(InteractiveItem::kFound);
    key.Click(601, 621, true);
    FieldClick(*location, 701, 301);
    ASSERT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kAnimating);
    // A piece 40000 pixels from its item flies 100 seconds; a looping use never ends.
    EXPECT_TRUE(location->FreeResources(1e-6f));
    EXPECT_EQ(location->GetCoins()[0]->GetState(), Coin::kFinished);
    EXPECT_EQ(Money(), 103);
    EXPECT_EQ(far.GetState(), Piece::kFlying);
    EXPECT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kAnimating);
}

TEST_F(LocationPlay, SyncCompletesThePanelItemOfATwinRecordedAlone) {
    const std::string body = CommonTables() +
                             "search_items = { { id = 'lamp', sprite = 's32', interactive_item_on_location_id = 't', "
                             "  pieces = { { id = 'p1', full_sprite = 's32', position = {300, 300} } } } },\n"
                             "interactive_items = { { id = 't', id_for_episode = 'key', full_sprite = 's32' }, "
                             "  { id = 'u', id_for_episode = 'box', full_sprite = 's32' } },";
    struct Case {
        const char* name;
        const char* found;  // what the game recorded before it stopped
        const char* panelItem;
    };
    const Case cases[] = {
        {"the search item and its twin",
         "founded_search_items = { loc = { lamp = '' } }, interactive_items_on_location = { loc = { t = '' } }",
         "key"},
        {"the pieces and the twin",
         "founded_pieces = { loc = { p1 = '' } }, interactive_items_on_location = { loc = { t = '' } }", "key"},
        {"a twin whose search item left before", "interactive_items_on_location = { loc = { u = '' } }", "box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto location = MakeLocation(body, "{ " + PanelItem("key") + ", " + PanelItem("box") + " }");
        Run(std::string("g_user_data.found = { ") + c.found + " }");
        location->Sync();
        EXPECT_EQ(InteractiveItem::Find(c.panelItem)->GetState(), InteractiveItem::kFound);
        EXPECT_EQ(Record("interactive_items", "episode", c.panelItem), "founded");
        Drop();
        InteractiveItem::Panel().clear();
    }
    // A panel item used up since stays used up.
    auto location = MakeLocation(body, "{ " + PanelItem("key") + ", " + PanelItem("box") + " }");
    Run("g_user_data.found = { interactive_items_on_location = { loc = { t = '' } }, "
        "founded_search_items = { loc = { lamp = '' } }, interactive_items = { episode = { key = 'deleted' } } }");
    location->Sync();
    EXPECT_EQ(Record("interactive_items", "episode", "key"), "deleted");
}

TEST_F(LocationPlay, AUseWhoseAnimationTheGameDidNotSeeEndEndsInSync) {
    Run("g_ended = '' function UseEnded(id) g_ended = g_ended .. id .. ';' end");
    const std::string body = CommonTables() +
                             "usable_items = { { id = 'chest', front_anim = 'open', highlight = 's32', "
                             "  position = {500, 300}, interact_on_id = 'key', lua_call_back_handler = 'UseEnded' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    InteractiveItem::Panel()[0]->SetState(InteractiveItem::kFound);
    InteractiveItem::Panel()[0]->Click(601, 621, true);
    FieldClick(*location, 501, 301);
    ASSERT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kAnimating);
    EXPECT_EQ(Record("founded_usable_items", "loc", "chest"), "playing");
    // Stopped here. The next start builds the location afresh and syncs it.
    Drop();
    InteractiveItem::Panel().clear();
    EventRecorder recorder;
    recorder.Listen({"USABLE_ITEM_ANIMATION_FINISH"});
    auto next = MakeLocation(body, "{ " + PanelItem("key") + " }");
    next->Sync();
    EXPECT_EQ(next->GetUsableItems()[0]->GetState(), UsableItem::kDone);
    EXPECT_EQ(Eval("return g_ended"), "chest;");
    EXPECT_EQ(recorder.events, std::vector<std::string>{"USABLE_ITEM_ANIMATION_FINISH:"});
    EXPECT_EQ(Record("founded_usable_items", "loc", "chest"), "");
    // Once ended, it is not ended again; nor is a use the game saw end.
    next->Sync();
    Drop();
    auto third = MakeLocation(body, "{ " + PanelItem("key") + " }");
    third->Sync();
    EXPECT_EQ(third->GetUsableItems()[0]->GetState(), UsableItem::kDone);
    EXPECT_EQ(Eval("return g_ended"), "chest;");
    EXPECT_EQ(recorder.events.size(), 1u);
    g_player->RemoveListener("USABLE_ITEM_ANIMATION_FINISH", &recorder);
}

// A use is recorded before its item is recorded as used up. A game stopped
// between the two records finds the use in its save, and the item that is
// still in the panel is used up when the location syncs.
TEST_F(LocationPlay, AGameStoppedBetweenAUsesTwoRecordsUsesTheItemUpInSync) {
    Run("g_records = {} local save = SaveDataToUserData "
        "function SaveDataToUserData(s, t, id, v) g_records[#g_records + 1] = t .. ':' .. id .. ':' .. v "
        "save(s, t, id, v) end");
    const std::string body = CommonTables() +
                             "usable_items = { { id = 'chest', front_anim = 'open', highlight = 's32', "
                             "  position = {500, 300}, interact_on_id = 'key' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    InteractiveItem::Panel()[0]->SetState(InteractiveItem::kFound);
    InteractiveItem::Panel()[0]->Click(601, 621, true);
    Run("g_records = {}");
    FieldClick(*location, 501, 301);
    ASSERT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kAnimating);
    EXPECT_EQ(Eval("return table.concat(g_records, ',')"),
              "founded_usable_items:chest:playing,interactive_items:key:deleted");
    // Stopped after the first record: the save holds the use and the key found.
    Drop();
    InteractiveItem::Panel().clear();
    Run("g_user_data.found = { founded_usable_items = { loc = { chest = 'playing' } }, "
        "interactive_items = { episode = { key = 'founded' } } }");
    auto next = MakeLocation(body, "{ " + PanelItem("key") + " }");
    ASSERT_EQ(InteractiveItem::Panel()[0]->GetState(), InteractiveItem::kFound);
    next->Sync();
    EXPECT_EQ(next->GetUsableItems()[0]->GetState(), UsableItem::kDone);
    EXPECT_EQ(InteractiveItem::Panel()[0]->GetState(), InteractiveItem::kUsedUp);
    EXPECT_EQ(Record("interactive_items", "episode", "key"), "deleted");
    EXPECT_TRUE(next->AllItemsFound());
}

TEST_F(LocationPlay, AUseThatEndsInPlayIsRecordedAsEnded) {
    const std::string body = CommonTables() +
                             "usable_items = { { id = 'chest', front_anim = 'open', highlight = 's32', "
                             "  position = {500, 300}, interact_on_id = 'key' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    InteractiveItem::Panel()[0]->SetState(InteractiveItem::kFound);
    InteractiveItem::Panel()[0]->Click(601, 621, true);
    FieldClick(*location, 501, 301);
    Frames(*location, 100);
    EXPECT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kDone);
    EXPECT_EQ(Record("founded_usable_items", "loc", "chest"), "");
}

TEST_F(LocationPlay, AUsesMissingHandlerIsNamedWithItsItem) {
    const std::string body = CommonTables() +
                             "usable_items = { { id = 'chest', front_anim = 'open', highlight = 's32', "
                             "  position = {500, 300}, interact_on_id = 'key', lua_call_back_handler = 'Nowhere' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    InteractiveItem::Panel()[0]->SetState(InteractiveItem::kFound);
    InteractiveItem::Panel()[0]->Click(601, 621, true);
    FieldClick(*location, 501, 301);
    ExpectFailure([&] { Frames(*location, 100); },
                  "can't find global function by name:Nowhere (lua_call_back_handler of usable item 'chest')");
}

TEST_F(LocationPlay, AReleasedTwinFliesAboveTheItemsOfLowerLayers) {
    const std::string body = CommonTables() +
                             "coins = { { id = 'c', sprite = 's32', layer = 50, position = {700, 700} } },\n"
                             "search_items = { { id = 'lamp', sprite = 's32', interactive_item_on_location_id = 't', "
                             "  pieces = { { id = 'p', full_sprite = 's32', position = {300, 300} } } } },\n"
                             "interactive_items = { { id = 't', id_for_episode = 'key', full_sprite = 's32' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    ASSERT_LT(IndexOf(*location, "t"), IndexOf(*location, "c"));
    FieldClick(*location, 304, 304);
    for (int i = 0; i < 300 && location->GetInteractiveItems()[0]->GetState() == InteractiveItemOnLocation::kInScene;
         ++i) {
        location->OnUpdate(0.01f);
    }
    ASSERT_EQ(location->GetInteractiveItems()[0]->GetState(), InteractiveItemOnLocation::kFlying);
    EXPECT_GT(IndexOf(*location, "t"), IndexOf(*location, "c"));
}

// A panel item gone for good (the save records it as used up) while a usable
// item of a loaded location still waits for it leaves that location unable
// to end. Its sync refuses such a save before recording anything, and a twin
// that brings the item on another location fails, naming both.
TEST_F(LocationPlay, APanelItemUsedUpWhileAUsableItemStillNeedsItIsRefused) {
    const std::string attic = CommonTables() +
                              "search_items = { { id = 's', sprite = 's32', interactive_item_on_location_id = 't', "
                              "  pieces = { { id = 'p', full_sprite = 's32', position = {300, 300} } } } },\n"
                              "interactive_items = { { id = 't', id_for_episode = 'key', full_sprite = 's32' } },";
    const std::string parlour = CommonTables() +
                                "usable_items = { { id = 'box', front_anim = 'open', highlight = 's32', "
                                "  position = {500, 300}, interact_on_id = 'key' } },";
    Run("g_user_data.found = { interactive_items = { episode = { key = 'deleted' } } }");
    auto atticLocation = MakeLocation(attic, "{ " + PanelItem("key") + " }", "attic");
    auto parlourLocation = MakeLocation(parlour, "", "parlour");
    ASSERT_TRUE(InteractiveItem::Panel().empty());
    const std::string saves = Eval("return g_saves");
    ExpectFailure([&] { parlourLocation->Sync(); },
                  "the save records panel item 'key' as used up ('deleted' in interactive_items), but usable item "
                  "'box' on location 'parlour', which needs it, is not recorded as used (in founded_usable_items): "
                  "the location can never end. (interactive item 't' on location 'attic' brings it)",
                  "screens/location_screen");
    EXPECT_EQ(Eval("return g_saves"), saves);
    EXPECT_EQ(Record("interactive_items", "episode", "key"), "deleted");
    ExpectFailure([&] { atticLocation->OnEntityEvent(atticLocation->GetSearchItems()[0].get(), "t", ""); },
                  "interactive item 't' on location 'attic' brings panel item 'key', which is not in the panel: the "
                  "save records it as used up ('deleted'), though its twin is found only now. Usable item 'box' on "
                  "location 'parlour' needs it: that location can never end.",
                  "screens/location_screen");
    // A save that holds the use as well is sound.
    Run("g_user_data.found.founded_usable_items = { parlour = { box = '' } }");
    parlourLocation->Sync();
    EXPECT_EQ(parlourLocation->GetUsableItems()[0]->GetState(), UsableItem::kDone);
}

// A use recorded in a state the game never writes is named with its item, its
// location and the state. The item waits to be used while its panel item can
// still be used, and counts as used once that item is gone: either way the
// location can end.
TEST_F(LocationPlay, AUseRecordOfAStateTheGameNeverWritesKeepsTheLocationFinishable) {
    const std::string body = CommonTables() +
                             "search_items = { { id = 's', sprite = 's32', pieces = { { id = 'p', full_sprite = 's32', "
                             "  position = {300, 300}, usable_item_id = 'box' } } } },\n"
                             "usable_items = { { id = 'box', front_anim = 'open', highlight = 's32', "
                             "  position = {500, 300}, interact_on_id = 'key' } },";
    const std::string prefix =
        "WARNING: founded_usable_items records usable item 'box' on location 'loc' as 'exploded', a state the game "
        "never writes ('playing' or empty): panel item 'key' ";
    struct Case {
        const char* keyRecord;
        int state;
        const char* outcome;
    };
    const Case cases[] = {
        {"nil", UsableItem::kIdle, "is not used up, so the item waits to be used."},
        {"'founded'", UsableItem::kIdle, "is not used up, so the item waits to be used."},
        {"'deleted'", UsableItem::kDone, "is used up, so the use is taken as made."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyRecord);
        Run(std::string("g_user_data.found = { founded_usable_items = { loc = { box = 'exploded' } }, "
                        "interactive_items = { episode = { key = ") +
            c.keyRecord + " } } }");
        engine().log.clear();
        auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
        location->Sync();
        EXPECT_EQ(location->GetUsableItems()[0]->GetState(), c.state);
        EXPECT_NE(std::find(engine().log.begin(), engine().log.end(), prefix + c.outcome), engine().log.end());
        if (c.state == UsableItem::kIdle && InteractiveItem::Find("key")->GetState() == InteractiveItem::kFound) {
            // The found key opens the box.
            InteractiveItem::Find("key")->Click(601, 621, true);
            FieldClick(*location, 501, 301);
            EXPECT_EQ(location->GetUsableItems()[0]->GetState(), UsableItem::kAnimating);
        }
        Drop();
        InteractiveItem::Panel().clear();
    }
}

}  // namespace
