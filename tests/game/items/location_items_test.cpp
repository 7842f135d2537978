// The items of the hidden-object play on an in-process location: coins,
// the panel and its twins, search items and pieces, usable items.
#include "expect_failure.h"
#include "helpers/gfx/hgesprite.h"
#include "location_fixture.h"
#include "particles/magic/magic_particle_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests write the location and the panel as Lua text, build them, then click and step frames.
// Results are read from two sides: the state of the C++ objects, and the money, selection and
// found records kept in Lua. A change to an item usually has to keep both in step.
class LocationItems : public LocationFixture {};

TEST_F(LocationItems, CoinsFlyAtTheirSpeedAndPayOnLanding) {
    struct Case {
        float x, y, speed, flight;
    };
    // The destination is (0, 0), so the distance is the length of the position: for (300, 400)
    // that is 500 pixels, and 500 / 250 gives 2 seconds.
    const Case cases[] = {
        {400, 0, 400, 1.0f},   // 400 pixels at the default speed: one second
        {300, 400, 250, 2.0f}, // 500 pixels at 250
        {0, 0, 400, 0.0f},     // on the destination: lands in the first update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Each case starts from the same 100 and without found records, so the 105 below can come
        // from this case's coin alone.
        Run("g_user_data.money = 100 g_user_data.money_total = 100 g_user_data.found = nil");
        const std::string body = CommonTables() + "coin_common_data = { particle_system = 'trail', "
                                 "coin_fly_animation = 'fly', moving_speed = " + std::to_string(c.speed) +
                                 ", fire_event_on_coin_finish_move = 'COIN_HOME' },\n"
                                 "coins = { { id = 'c1', sprite = 's32', price = 5, position = {" +
                                 std::to_string(c.x) + ", " + std::to_string(c.y) + "} } },";
        auto location = MakeLocation(body);
        Coin& coin = *location->GetCoins().at(0);
        // Four pixels in from the coin's position, so that the click lands inside its picture.
        FieldClick(*location, c.x + 4, c.y + 4);
        ASSERT_EQ(coin.GetState(), Coin::kFlying);
        EXPECT_NEAR(coin.GetFlightTime(), c.flight, 1e-4);
        EXPECT_EQ(coin.GetLayer(), 128);
        // Steps of 1/64 second add up exactly.
        const float step = 1.0f / 64.0f;
        // One second is 64 steps and two seconds are 128. The flight that takes no time gives 0
        // and is landed by the single step further down.
        const int frames = static_cast<int>(std::lround(c.flight / step));
        // Stops one step short of landing: after 63 of 64 steps the coin must still fly and
        // nothing may be paid yet. With a flight of no length there is no such moment to check.
        if (frames > 1) {
            Frames(*location, frames - 1, step);
            EXPECT_EQ(coin.GetState(), Coin::kFlying);
            EXPECT_EQ(Money(), 100);
        }
        Frames(*location, 1, step);
        // Asks just that the flight is over, since the coin needs one more frame to reach
        // kFinished. The payment and the record must already be there at this point.
        EXPECT_NE(coin.GetState(), Coin::kFlying);
        EXPECT_EQ(Money(), 105);
        EXPECT_EQ(Eval("return g_user_data.money_total"), "105");
        EXPECT_TRUE(Recorded("founded_coins", "loc", "c1"));
        Frames(*location, 1);
        EXPECT_EQ(coin.GetState(), Coin::kFinished);
        // Both globals let go of this case's location before the next pass builds another one
        // under the same id.
        g_currentScreen.reset();
        g_screens.clear();
    }
}

TEST_F(LocationItems, ACoinRefusesWhileAnItemIsHeldAndCountsClicksOnlyWithItsEvent) {
    auto location = MakeLocation(CommonTables() + "coins = { { id = 'c1', sprite = 's32', price = 1 } },");
    Coin& coin = *location->GetCoins().at(0);
    // The type of the held thing in the Lua user data is enough to make the coin refuse; no panel
    // item has to exist for it.
    Run("g_user_data.mouse_selection_type = 'InteractiveItem'");
    EXPECT_FALSE(coin.Click(4, 4, true));
    Run("g_user_data.mouse_selection_type = ''");
    EXPECT_TRUE(coin.Click(4, 4, true));
    EXPECT_EQ(Eval("return g_user_data.coins_founded"), "1");
    // The common data is static and shared by the coins, so clearing the event name here also
    // governs the coin created next.
    Coin::ms_common.clickedEvent.clear();
    Coin second;
    second.SetSprite(g_resourceManager->GetSprite("s32"));
    // The click is still taken without the event, but the counter stays at 1: counting hangs on
    // the event, not on the click.
    EXPECT_TRUE(second.Click(4, 4, true));
    EXPECT_EQ(Eval("return g_user_data.coins_founded"), "1");
}

TEST_F(LocationItems, PanelSlotsFillRowByRow) {
    LoadPanel("{ " + PanelItem("a") + ", " + PanelItem("b") + ", " + PanelItem("c") + ", " + PanelItem("d") + ", " +
              PanelItem("e") + ", " + PanelItem("f") + ", " + PanelItem("g") + " }",
              "{ position_columns_pairs = { {10, 20}, {30, 20}, {50, 20} }, position_vertical_step = 100, "
              "back_sprite = 's64' }");
    // With three column pairs, item i takes pair i % 3 and drops 100 pixels for each full row. The
    // seventh item, i = 6, is back in the first column at 20 + 2 * 100 = 220.
    const float expected[][2] = {{10, 20}, {30, 20}, {50, 20}, {10, 120}, {30, 120}, {50, 120}, {10, 220}};
    const PanelItems& panel = InteractiveItem::Panel();
    // Fatal, because the loop runs over the panel's size and would read past the seven expected
    // pairs if the panel were longer.
    ASSERT_EQ(panel.size(), 7u);
    for (size_t i = 0; i < panel.size(); ++i) {
        EXPECT_FLOAT_EQ(panel[i]->GetHome().x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(panel[i]->GetHome().y, expected[i][1]) << i;
    }
}

TEST_F(LocationItems, PanelRecordsLoadAsFoundUsedUpOrNotFound) {
    struct Case {
        const char* state;
        bool loaded;
        int panelState;
    };
    // "moving to menu": the game stopped while the item flew home; its twin
    // has left the location, so it comes back found.
    const Case cases[] = {{"founded", true, InteractiveItem::kFound},
                          {"moving to menu", true, InteractiveItem::kFound},
                          {"deleted", false, 0},
                          {nullptr, true, InteractiveItem::kCreated}};
    for (const Case& c : cases) {
        // A null state stands for an absent record, and it needs a printable name here because a
        // null pointer is no valid string for the trace.
        SCOPED_TRACE(c.state ? c.state : "none");
        Run(c.state ? std::string("g_user_data.found = { interactive_items = { episode = { key = '") + c.state +
                          "' } } }"
                    : std::string("g_user_data.found = nil"));
        LoadPanel("{ " + PanelItem("key") + " }");
        // A 'deleted' item is left out of the panel altogether, so the panel is empty and has no
        // element 0 to look at.
        ASSERT_EQ(InteractiveItem::Panel().size(), c.loaded ? 1u : 0u);
        if (c.loaded) {
            EXPECT_EQ(InteractiveItem::Panel()[0]->GetState(), c.panelState);
        }
    }
}

TEST_F(LocationItems, TheHeldItemGrowsOntoThePointerAndSwingsBetweenItsLimits) {
    auto location = MakeLocation(CommonTables() + OneCoin(), "{ " + PanelItem("key") + " }");
    InteractiveItem& key = *InteractiveItem::Panel()[0];
    // Sets the state directly, so that the item can be picked up without playing through how it
    // was found.
    key.SetState(InteractiveItem::kFound);
    // The item's slot is at (600, 620), so this point is ten pixels inside it. The panel command
    // carries no coordinates, hence the pointer has to be in place before the command is sent.
    engine().mouseX = 610;
    engine().mouseY = 630;
    location->HandleCommand(LocationScreen::kPanelClick);
    ASSERT_EQ(key.GetState(), InteractiveItem::kHeld);
    EXPECT_EQ(UserString("mouse_selection_id"), "key");
    EXPECT_EQ(UserString("mouse_selection_type"), "InteractiveItem");
    // Half way through the pick-up: half the hot spot, half the scale's way
    // from the panel picture (32 of 64) to 1.
    engine().mouseX = 300;
    engine().mouseY = 300;
    Frames(*location, 25);
    // The scale runs from 32 / 64 = 0.5 to 1, so half way it is 0.5 + 0.5 * 0.5 = 0.75. The
    // tolerance allows for the pick-up's middle not falling exactly on a frame.
    EXPECT_NEAR(key.GetScale(), 0.75f, 0.02f);
    EXPECT_NEAR(key.GetHotSpot().x, 32.0f, 1.5f);
    // Now 55 frames have passed and the pick-up is over, so the scale and the position are
    // compared as final values.
    Frames(*location, 30);
    EXPECT_FLOAT_EQ(key.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(key.GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(key.GetHotSpot().x, 32.0f);
    // The swing turns back at about 8 degrees each way.
    float lowest = 0, highest = 0;
    int reversals = 0;
    // The swing is taken to be rising at first. If it is in fact falling, the first frame counts
    // as one reversal too many, so the count is checked together with both extremes and not alone.
    float previous = key.GetSwingAngle(), direction = 1;
    for (int i = 0; i < 200; ++i) {
        Frames(*location, 1);
        const float angle = key.GetSwingAngle();
        const float now = angle > previous ? 1.0f : -1.0f;
        if (now != direction) ++reversals;
        direction = now;
        previous = angle;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        // While held, the item is turned by the swing and by nothing else.
        EXPECT_FLOAT_EQ(key.GetRotation(), angle);
    }
    // 8 degrees are 8 * 3.14159 / 180 = 0.1396 radians. The tolerance is about a third of a
    // degree, as the turn happens on a frame and not exactly at the limit.
    EXPECT_NEAR(highest, 0.1396f, 0.006f);
    EXPECT_NEAR(lowest, -0.1396f, 0.006f);
    EXPECT_GE(reversals, 2);
    // Put down on nothing: home it flies, recorded on the way.
    FieldClick(*location, 900, 100);
    EXPECT_EQ(key.GetState(), InteractiveItem::kFlyingHome);
    // This is the record that a reload turns into a found item, so stopping the game in mid-flight
    // does not lose the key.
    EXPECT_EQ(Record("interactive_items", "episode", "key"), "moving to menu");
    // The selection is cleared when the item is put down, not when it arrives, so the pointer is
    // free during the flight.
    EXPECT_EQ(UserString("mouse_selection_id"), "");
    Frames(*location, 300);
    EXPECT_EQ(key.GetState(), InteractiveItem::kFound);
    // The item is back on its slot's x of 600, and its record has changed from the flight's to the
    // final one.
    EXPECT_FLOAT_EQ(key.GetPosition().x, 600.0f);
    EXPECT_EQ(Record("interactive_items", "episode", "key"), "founded");
}

TEST_F(LocationItems, PickingUpAnotherItemSendsTheHeldOneHome) {
    auto location = MakeLocation(CommonTables() + OneCoin(), "{ " + PanelItem("a") + ", " + PanelItem("b") + " }");
    InteractiveItem& a = *InteractiveItem::Panel()[0];
    InteractiveItem& b = *InteractiveItem::Panel()[1];
    a.SetState(InteractiveItem::kFound);
    b.SetState(InteractiveItem::kFound);
    EXPECT_TRUE(a.Click(601, 621, true));
    // The second click is taken although an item is held: a panel item swaps with the held one,
    // where a coin refuses.
    EXPECT_TRUE(b.Click(681, 621, true));
    EXPECT_EQ(a.GetState(), InteractiveItem::kFlyingHome);
    EXPECT_EQ(b.GetState(), InteractiveItem::kHeld);
    // Sending a home clears the selection and picking up b writes it. In the opposite order b
    // would be held while the selection was empty.
    EXPECT_EQ(UserString("mouse_selection_id"), "b");
}

TEST_F(LocationItems, AFinishedSearchItemReleasesItsTwinIntoThePanel) {
    // The ids form the chain under test: the lamp names its twin 'key_here', and the twin's
    // id_for_episode names the panel item 'key'. Break either link and the panel item is never
    // found.
    const std::string body = CommonTables() +
                             "search_items = { { id = 'lamp', sprite = 's32', price = 10, "
                             "  interactive_item_on_location_id = 'key_here', pieces = {"
                             "  { id = 'p1', full_sprite = 's32', position = {500, 100} },"
                             "  { id = 'p2', full_sprite = 's32', position = {150, 760} },"
                             "  { id = 'p3', full_sprite = 's32', cut_sprite = 's64', position = {400, 300}, "
                             "    rotation = 90, scale = 2 } } } },\n"
                             "interactive_items = { { id = 'key_here', id_for_episode = 'key', full_sprite = 's64', "
                             "  position = {300, 300}, end_scale = 0.5 } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    InteractiveItem& key = *InteractiveItem::Panel()[0];
    // A panel loaded without a location leaves an unrecorded item in kCreated; here, with a
    // location that has its twin, the item is wanted.
    EXPECT_EQ(key.GetState(), InteractiveItem::kWanted);
    SearchItem& lamp = *location->GetSearchItems().at(0);
    const auto pieces = lamp.GetPieces();
    // A piece with a cut sprite lies unturned and unscaled.
    EXPECT_FLOAT_EQ(pieces[2]->GetRotation(), 0.0f);
    // The data gives this piece a rotation of 90 and a scale of 2. Both are held back while it
    // lies in the scene and appear once it flies, as checked after the clicks.
    EXPECT_FLOAT_EQ(pieces[2]->GetScale(), 1.0f);
    struct Speed {
        int piece;
        float speed;
    };
    // Distances to the item at (100, 800): 806, 64 and 583.
    const Speed speeds[] = {{0, 400.0f}, {1, 100.0f}, {2, 400.0f}};
    // The second piece is 50 and 40 pixels away, about 64 in all, and gets speed 100. The far ones
    // get 400, so a short flight still takes about 0.6 seconds instead of a blink.
    for (const Speed& s : speeds) {
        // The position is read before the click, because it starts to change once the piece flies.
        const hgeVector at = pieces[s.piece]->GetPosition();
        FieldClick(*location, at.x + 2, at.y + 2);
        EXPECT_EQ(pieces[s.piece]->GetState(), Piece::kFlying) << s.piece;
        EXPECT_FLOAT_EQ(pieces[s.piece]->GetSpeed(), s.speed) << s.piece;
    }
    EXPECT_FLOAT_EQ(pieces[2]->GetScale(), 2.0f);
    // The data states the rotation in degrees and the getter answers in radians: 90 degrees are
    // 1.5707963.
    EXPECT_NEAR(pieces[2]->GetRotation(), 1.5707963f, 1e-5);
    Frames(*location, 300);
    EXPECT_EQ(Money(), 130);
    EXPECT_TRUE(Recorded("founded_pieces", "loc", "p1"));
    EXPECT_TRUE(Recorded("founded_search_items", "loc", "lamp"));
    auto twin = location->GetInteractiveItems().at(0);
    // After the pieces have landed the lamp must have released its twin. How far the twin has come
    // by then is left open; the second batch of frames brings it to its end.
    EXPECT_NE(twin->GetState(), InteractiveItemOnLocation::kInScene);
    Frames(*location, 300);
    EXPECT_EQ(twin->GetState(), InteractiveItemOnLocation::kFinished);
    // The panel item became found through the twin's arrival; nothing clicked it in the panel.
    EXPECT_EQ(key.GetState(), InteractiveItem::kFound);
    EXPECT_TRUE(Recorded("interactive_items_on_location", "loc", "key_here"));
    EXPECT_TRUE(location->IsAllFound());
    // The last to finish was the twin, after the lamp had left the strip.
    EXPECT_EQ(Eval("return table.concat(g_all_found, ',')"), "interactive_item_on_location");
}

// A twin released while its panel item is not in the panel (the save holds
// that item as used up) flies to the first slot with a warning that says so;
// when a usable item of the location needs that item, the location could
// never end, and the release fails, naming the twin, the panel item and the
// usable item.
TEST_F(LocationItems, TwinsFlyToTheirPanelItemOrToTheFirstSlot) {
    struct Case {
        const char* panelId;
        const char* usable;  // a usable item of the location, "" for none
        const char* warning;
        const char* failure;
    };
    // The save marks 'lamp' as used up in each case. The first twin brings 'key' and is not
    // affected, the second warns, and the third fails because usable item 'u' waits for the lamp.
    const Case cases[] = {
        {"key", "", "", ""},
        {"lamp", "", "WARNING: interactive item 't' on location 'loc' brings panel item 'lamp', which is not in the "
                     "panel: the save records it as used up ('deleted'), though its twin is found only now; it flies "
                     "to the first slot.", ""},
        {"lamp", "usable_items = { { id = 'u', front_anim = 'open', highlight = 's32', interact_on_id = 'lamp' } },",
         "", "interactive item 't' on location 'loc' brings panel item 'lamp', which is not in the panel: the save "
             "records it as used up ('deleted'), though its twin is found only now. Usable item 'u' on location "
             "'loc' needs it: that location can never end."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panelId) + c.usable);
        // Emptied for each case, so that a warning found later was written by this case.
        engine().log.clear();
        Run("g_user_data.found = { interactive_items = { episode = { lamp = 'deleted' } } }");
        const std::string body = CommonTables() + c.usable +
                                 "search_items = { { id = 's', sprite = 's32', interactive_item_on_location_id = 't', "
                                 "  pieces = { { id = 'p', full_sprite = 's32', position = {300, 300} } } } },\n"
                                 "interactive_items = { { id = 't', id_for_episode = '" + std::string(c.panelId) +
                                 "', full_sprite = 's64', position = {100, 100}, end_scale = 0.5 } },";
        auto location = MakeLocation(body, "{ " + PanelItem("key") + ", " + PanelItem("lamp") + " }");
        // Two items are described but 'lamp' is dropped by its record, which leaves 'key' in the
        // first slot.
        ASSERT_EQ(InteractiveItem::Panel().size(), 1u);
        InteractiveItemOnLocation& twin = *location->GetInteractiveItems().at(0);
        // The twin belongs to search item 's' and refuses a direct click until that item releases
        // it. A twin that no search item names does take the click, as in the next test.
        EXPECT_FALSE(twin.Click(100, 100, true));
        SearchItem* item = location->GetSearchItems().at(0).get();
        if (c.failure[0] != '\0') {
            // The release is sent straight to the location with the search item as sender, so no
            // piece has to be found and flown first.
            ExpectFailure([&] { location->OnEntityEvent(item, "t", ""); }, c.failure, "screens/location_screen");
        } else {
            location->OnEntityEvent(item, "t", "");
            EXPECT_EQ(twin.GetState(), InteractiveItemOnLocation::kFlying);
            // Centres meet at the end scale: 600 + 16 - 32 * 0.5 = 600; the
            // first slot is at (600, 620) too.
            EXPECT_FLOAT_EQ(twin.FlightTarget().x, 600.0f);
            // The same sum as for x: slot 620 plus half the panel picture, 16, minus half the
            // twin's picture at its end scale, 32 * 0.5 = 16.
            EXPECT_FLOAT_EQ(twin.FlightTarget().y, 620.0f);
            const bool warned = std::find(engine().log.begin(), engine().log.end(), c.warning) != engine().log.end();
            // Compared both ways: the warning must appear where one is expected, and the case
            // without one must not log it.
            EXPECT_EQ(warned, c.warning[0] != '\0');
            Frames(*location, 300);
            EXPECT_EQ(twin.GetState(), InteractiveItemOnLocation::kFinished);
        }
        g_currentScreen.reset();
        g_screens.clear();
    }
}

TEST_F(LocationItems, ATwinWithoutPicturesStillFlies) {
    auto location = MakeLocation(
        CommonTables() + "interactive_items = { { id = 't', id_for_episode = 'key', cut_sprite = 'nope' } },",
        "{ " + PanelItem("key") + " }");
    // The warning for the name that names nothing says whose it is.
    bool named = false;
    for (const std::string& line : engine().log) {
        // Gathers over the whole log, so lines before and after the warning do not matter.
        named |= line == "WARNING: no sprite 'nope' for interactive item 't' on location 'loc': nothing is drawn with it.";
    }
    EXPECT_TRUE(named);
    InteractiveItemOnLocation& twin = *location->GetInteractiveItems().at(0);
    // The point lies outside the field, yet the click is taken: a twin without a picture has no
    // area to test the point against, and refusing would leave it in the scene for good.
    EXPECT_TRUE(twin.Click(-1, -1, true));
    // Has no result to compare; the step shows that drawing gets by without a sprite.
    location->RenderOverlay("");
    Frames(*location, 300);
    EXPECT_EQ(twin.GetState(), InteractiveItemOnLocation::kFinished);
}

TEST_F(LocationItems, UsableItemsTakeOnlyTheirItemAfterTheirPrerequisites) {
    // The four items lie 200 pixels apart, so a click at x 10 reaches the chest and one at x 610
    // the plain item. The chest wants the key and also needs the door done first, while the others
    // want the stone.
    const std::string body = CommonTables() +
                             "usable_items = {"
                             "  { id = 'door', front_anim = 'open', highlight = 's64', position = {200, 0}, "
                             "    interact_on_id = 'stone' },"
                             "  { id = 'chest', front_anim = 'open', highlight = 's64', position = {0, 0}, "
                             "    interact_on_id = 'key', prev_click_on_items = { 'door' } },"
                             "  { id = 'wall', front_anim = 'open', highlight = 's32', position = {400, 0}, "
                             "    back_anim = 'open', interact_on_id = 'stone' },"
                             "  { id = 'plain', front_anim = 'open', highlight = 's32', position = {600, 0}, "
                             "    interact_on_id = 'stone' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + ", " + PanelItem("stone") + " }");
    EventRecorder recorder;
    // Listening starts before the first click, because the list at the end is compared as a whole.
    recorder.Listen({"LOC_EMPTY_USABLEITEM_CLICK", "USED", "USABLE_ITEM_ANIMATION_FINISH", "USER_CLICK_ON_FIELD_WRONG",
                     "USER_CLICK_ON_FIELD_RIGHT"});
    UsableItem& door = *location->GetUsableItems()[0];
    UsableItem& chest = *location->GetUsableItems()[1];
    UsableItem& wall = *location->GetUsableItems()[2];
    // Without a back_anim there is no back entity at all, so callers get null and have to check
    // for it.
    EXPECT_EQ(chest.GetBackEntity(), nullptr);
    ASSERT_NE(wall.GetBackEntity(), nullptr);
    EXPECT_EQ(wall.GetBackEntity()->GetLayer(), 1);
    InteractiveItem& key = *InteractiveItem::Panel()[0];
    InteractiveItem& stone = *InteractiveItem::Panel()[1];
    key.SetState(InteractiveItem::kFound);
    stone.SetState(InteractiveItem::kFound);
    // Nothing held: refused, with its event.
    FieldClick(*location, 10, 10);
    // Nothing held: refused by every item, with its event.
    FieldClick(*location, 610, 10);
    // The wrong item goes back to the panel.
    stone.Click(681, 621, true);
    // The stone is held over the chest, which wants the key. The click counts as wrong, but the
    // event for an empty hand does not fire.
    FieldClick(*location, 10, 10);
    EXPECT_EQ(stone.GetState(), InteractiveItem::kFlyingHome);
    // The right item while the door is not done: refused, back it goes.
    key.Click(601, 621, true);
    // The key is right for the chest, but the door is still idle, so the prerequisite alone
    // refuses it.
    FieldClick(*location, 10, 10);
    EXPECT_EQ(chest.GetState(), UsableItem::kIdle);
    EXPECT_EQ(key.GetState(), InteractiveItem::kFlyingHome);
    // Gives the key time to fly home; it has to be back in the panel before it can be picked up
    // again.
    Frames(*location, 300);
    // The door is finished by setting its state, without a click or an animation, so it adds no
    // events of its own to the list.
    door.SetState(UsableItem::kDone);
    key.Click(601, 621, true);
    FieldClick(*location, 10, 10);
    EXPECT_EQ(chest.GetState(), UsableItem::kAnimating);
    // The item is spent as soon as it is accepted, while the chest's animation still runs. Its
    // record is then 'deleted', the one that keeps an item out of the panel on loading.
    EXPECT_EQ(key.GetState(), InteractiveItem::kUsedUp);
    EXPECT_EQ(Record("interactive_items", "episode", "key"), "deleted");
    EXPECT_TRUE(Recorded("founded_usable_items", "loc", "chest"));
    EXPECT_EQ(UserString("mouse_selection_id"), "");
    Frames(*location, 100);
    EXPECT_EQ(chest.GetState(), UsableItem::kDone);
    EXPECT_EQ(wall.GetState(), UsableItem::kIdle);
    // The first two clicks, with an empty hand, give a pair of events each. The next two, with a
    // refused item, give the wrong-click event alone. The accepted click gives USED before the
    // right-click event, and the animation's end comes last, during the frames.
    const std::vector<std::string> expected = {
        "LOC_EMPTY_USABLEITEM_CLICK:chest", "USER_CLICK_ON_FIELD_WRONG:", "LOC_EMPTY_USABLEITEM_CLICK:plain",
        "USER_CLICK_ON_FIELD_WRONG:",       "USER_CLICK_ON_FIELD_WRONG:", "USER_CLICK_ON_FIELD_WRONG:",
        "USED:chest",                       "USER_CLICK_ON_FIELD_RIGHT:", "USABLE_ITEM_ANIMATION_FINISH:"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(LocationItems, UsableItemsBlinkInTurnAndABlinkOfNoTimeDividesByNothing) {
    const std::string items = "usable_items = {"
                              " { id = 'a', front_anim = 'open', highlight = 's32', interact_on_id = 'key' },"
                              " { id = 'b', front_anim = 'open', highlight = 's32', interact_on_id = 'key' },"
                              " { id = 'c', front_anim = 'open', highlight = 's32', interact_on_id = 'key' } },";
    auto location = MakeLocation(CommonTables() + items, "{ " + PanelItem("key") + " }");
    const auto& usable = location->GetUsableItems();
    // First blinks after 6, 7 and 8 seconds.
    const float firsts[] = {6.0f, 7.0f, 8.0f};
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(usable[i]->GetBlinkDelay(), firsts[i]);
    // 605 steps of 0.01 make 6.05 seconds: past the first item's delay of 6 and short of the
    // second's 7, so one item blinks and the next does not yet.
    Frames(*location, 605, 0.01f);
    EXPECT_TRUE(usable[0]->IsBlinking());
    EXPECT_FALSE(usable[1]->IsBlinking());
    g_currentScreen.reset();
    g_screens.clear();
    auto still = MakeLocation(CommonTables() + "usable_items_common_data = { time_for_blink = 0 },\n" + items,
                              "{ " + PanelItem("key") + " }");
    UsableItem& a = *still->GetUsableItems()[0];
    // Switched on by hand, which saves waiting out the first delay.
    a.SetBlinking(true);
    // A share of the blink time would divide by zero here and give infinity or not-a-number, which
    // the check for a finite value catches.
    EXPECT_TRUE(std::isfinite(a.BlinkAlpha()));
    Frames(*still, 2);
    // A blink of no length still has to end by itself within a couple of frames and not stay on.
    EXPECT_FALSE(a.IsBlinking());
}

// The piece names 'chest' in usable_item_id, and that item's state decides whether the same click
// is taken.
TEST_F(LocationItems, APieceWaitsForItsUsableItem) {
    const std::string body = CommonTables() +
                             "search_items = { { id = 'vase', sprite = 's32', price = 1, pieces = {"
                             "  { id = 'inside', full_sprite = 's32', position = {300, 300}, usable_item_id = 'chest' } "
                             "} } },\n"
                             "usable_items = { { id = 'chest', front_anim = 'open', highlight = 's64', "
                             "  position = {0, 0}, interact_on_id = 'key' } },";
    auto location = MakeLocation(body, "{ " + PanelItem("key") + " }");
    Piece& piece = *location->GetSearchItems()[0]->GetPieces()[0];
    FieldClick(*location, 301, 301);
    // The click hits the piece but leaves it searchable, so it can be found later.
    EXPECT_EQ(piece.GetState(), Piece::kSearchable);
    // Setting the state is enough: the piece looks at whether the usable item is done, not at how
    // it got there.
    location->GetUsableItems()[0]->SetState(UsableItem::kDone);
    FieldClick(*location, 301, 301);
    EXPECT_EQ(piece.GetState(), Piece::kFlying);
}

// A price effect is named from the item's place among the location's search
// items still there, so the place changes as an item before it leaves. An
// effect that no emitter has is a warning naming the search item and the
// location.
TEST_F(LocationItems, APriceEffectIsNamedFromTheItemsPlaceAmongThoseLeft) {
    // One emitter exists, for place 0 and price 10. The name is built as price, place, price of
    // the item, so both names the clock asks for are absent.
    engine().files["fx/price.ptc"] = "emitter price_0_10\nrate 10\n";
    ParticleManagers particles;
    particles.magic.Reset(std::make_unique<MagicParticlesManager>(&engine(), "fx/"));
    auto location = MakeLocation(
        CommonTables() +
        "search_items = { { id = 'hourglass', sprite = 's32', price = 10, pieces = {"
        "  { id = 'h', full_sprite = 's32', position = {200, 300} } } },"
        "  { id = 'clock', sprite = 's32', price = 7, pieces = {"
        "  { id = 'c1', full_sprite = 's32', position = {400, 300} },"
        "  { id = 'c2', full_sprite = 's32', position = {600, 300} } } } },");
    // Drops whatever building the location logged, so the warnings gathered below come from the
    // clicks.
    engine().log.clear();
    // The clock is second in the list, at place 1 with price 7, and so asks for price_1_7.
    FieldClick(*location, 401, 301);
    Frames(*location, 300);
    // Completes the hourglass, whose effect price_0_10 exists and gives no warning. When it
    // leaves, the clock moves up to place 0.
    FieldClick(*location, 201, 301);
    Frames(*location, 300);
    ASSERT_EQ(location->GetSearchItems().size(), 1u);
    // The same search item at the same price now asks for price_0_7, because its place has
    // changed.
    FieldClick(*location, 601, 301);
    Frames(*location, 300);
    const std::vector<std::string> expected = {
        "WARNING: can't find emitter by name: price_1_7, the price effect of search item 'clock' on location 'loc' "
        "(at place 1 of its search items left): nothing is shown.",
        "WARNING: can't find emitter by name: price_0_7, the price effect of search item 'clock' on location 'loc' "
        "(at place 0 of its search items left): nothing is shown.",
    };
    std::vector<std::string> warnings;
    for (const std::string& line : engine().log) {
        if (line.find("emitter") != std::string::npos) warnings.push_back(line);
    }
    // Order and number are both compared, so a warning from the hourglass or a repeated one would
    // fail the test.
    EXPECT_EQ(warnings, expected);
    // Besides being quiet in the log, the effect that does exist must really have been started.
    EXPECT_NE(g_magicParticlesManager->GetEmitterByName("price_0_10")->GetState(), MAGIC_STATE_STOP);
}

}  // namespace
