// A location built in this process from a script, on the in-memory engine,
// with the sample game's user-data records and an event recorder.
#pragma once

#include "agame_window.h"
#include "screen_registry.h"
#include "common/common.h"
#include "event_system.h"
#include "items/coin.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "lua_fixture.h"
#include "managers/resourse_manager.h"
#include "player.h"
#include "screens/location_screen.h"
#include "tests/support/fake_hge.h"

#include <memory>
#include <string>
#include <vector>

// Keeps the name and text of every event of the names it listens to.
class EventRecorder : public IEventListener {
public:
    // Goes through g_player, so a player must already exist; events fired before this call are not
    // kept.
    void Listen(const std::vector<std::string>& names) {
        for (const std::string& name : names) g_player->AddListener(name, this);
    }
    // An event with an empty text still leaves its colon, as in "COIN_HOME:".
    void OnEvent(Event* event) override { events.push_back(event->GetName() + ":" + event->GetText()); }
    std::vector<std::string> events;
};

class LocationFixture : public LuaFixture {
protected:
    // LuaFixture::SetUp writes this text out before it starts Lua. FoundAllItemsOnCurrentLocation
    // is defined after dofile, so this recording version replaces any function of that name loaded
    // there.
    std::string UserDataScript() const override {
        return "g_user_data = { money = 100, money_total = 100, mouse_selection_type = '', mouse_selection_id = '' }\n"
               "g_saves = 0\n"
               "function SaveUserData() g_saves = g_saves + 1 end\n"
               "dofile('" LARKSPUR_SOURCE_DIR "/assets/data/scripts/system/found_items.lua')\n"
               "g_all_found = {}\n"
               "function FoundAllItemsOnCurrentLocation(kind) g_all_found[#g_all_found + 1] = kind end\n";
    }

    void SetUp() override {
        LuaFixture::SetUp();
        // The fake engine is one object for the whole process, so it is reset before the images
        // and files below are filled in.
        engine().ResetState();
        helpers::SetEngineFactory(&FakeHge::Create);
        g_hge = &engine();
        AGameWindow::ms_hge = &engine();
        engine().images["pics.png"] = {512, 512};
        // Must be in place before Init asks for it by name. The open animation does not loop: 3
        // frames at 10 a second span 0.3 s, or 30 steps of Frames at its default dt.
        engine().files["static.res"] =
            "Texture pics { filename = pics.png }\n"
            "Sprite s32 { texture = pics rect = 0, 0, 32, 32 }\n"
            "Sprite s64 { texture = pics rect = 0, 0, 64, 64 }\n"
            "Sprite s50 { texture = pics rect = 0, 0, 50, 40 }\n"
            "Sprite s60 { texture = pics rect = 0, 0, 60, 40 }\n"
            "Sprite s70 { texture = pics rect = 0, 0, 70, 40 }\n"
            "Sprite wide { texture = pics rect = 0, 0, 100, 50 }\n"
            "Animation fly { texture = pics rect = 0, 0, 16, 16 frames = 2 fps = 10 mode = FORWARD, LOOP }\n"
            "Animation open { texture = pics rect = 0, 0, 32, 32 frames = 3 fps = 10 mode = FORWARD, NOLOOP }\n"
            "Animation spin { texture = pics rect = 0, 0, 32, 32 frames = 2 fps = 10 mode = FORWARD, LOOP }\n"
            "Particle trail { filename = none.psi sprite = s32 }\n";
        ResourseManager::Init("static.res", "");
        // One player a process: another test's may still be there.
        if (g_player == nullptr) ownPlayer_ = std::make_unique<Player>("Tovan", "1", 0);
        ResetItemSettings();
    }

    // Takes things down from the users to what they use: items and screens first, then the
    // resource manager, the player, Lua and last the engine pointers. Whatever a destructor
    // reaches for is then still there.
    void TearDown() override {
        InteractiveItem::Panel().clear();
        g_sceneWorks.clear();
        g_prevScreens.clear();
        g_currentScreen.reset();
        g_oldScreen.reset();
        g_nextScreen.reset();
        g_screens.clear();
        ResetItemSettings();
        delete g_resourceManager;
        g_resourceManager = nullptr;
        // Only a player made by this fixture is destroyed. One that was there before SetUp stays,
        // and g_player keeps pointing to it.
        if (ownPlayer_) {
            ownPlayer_.reset();
            g_player = nullptr;
        }
        lua_settop(g_luaState, 0);
        LuaFixture::TearDown();
        helpers::SetEngineFactory(nullptr);
        g_hge = nullptr;
        AGameWindow::ms_hge = nullptr;
    }

    // These settings are statics and outlive a test, so SetUp and TearDown both put back the
    // defaults.
    static void ResetItemSettings() {
        Coin::ms_common = Coin::CommonData();
        InteractiveItem::ms_common = InteractiveItem::CommonData();
        InteractiveItemOnLocation::ms_common = InteractiveItemOnLocation::CommonData();
        SearchItem::ms_common = SearchItem::CommonData();
        Piece::ms_common = Piece::CommonData();
        UsableItem::ms_common = UsableItem::CommonData();
    }

    static FakeHge& engine() { return FakeHge::Instance(); }

    // The common tables every location of these tests starts from.
    static std::string CommonTables() {
        // Returns fields, not a whole table: the text ends in a comma so that a test can append
        // its own fields and pass the sum to MakeLocation as the body. The sprite and particle
        // names must match entries of static.res.
        return "coin_common_data = { particle_system = 'trail', coin_fly_animation = 'fly', "
               "  destenation_position = {0, 0}, fire_event_on_coin_finish_move = 'COIN_HOME', "
               "  fire_event_on_coin_clicked = 'COIN_CLICKED' },\n"
               "search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', "
               "  peace_effect_finish = 'b', search_item_particles = 'trail', search_item_back_sprite = 's64', "
               "  search_item_on_screen_position = {100, 800} },\n"
               "interactive_items_comon_data = { particle_system = 'trail', finish_moving_event_name = 'IN_PANEL' },\n"
               "usable_items_common_data = { usable_item_clicked_event_name = 'USED' },\n"
               "hint_particles = { particles = 'trail' },\n";
    }

    // Builds the location of the table `loc` from the body of its table and
    // makes it current; the panel is loaded first when `panel` is given.
    std::shared_ptr<LocationScreen> MakeLocation(const std::string& body, const std::string& panel = "") {
        if (!panel.empty()) LoadPanel(panel);
        const std::string file = "loc.lua";
        // Written under dir_ but opened by its bare name, which works because LuaFixture::SetUp
        // made that folder the working directory.
        testing_support::WriteFile(dir_ / file, "loc = {\n" + body + "\n}\n");
        auto location = std::make_shared<LocationScreen>(&engine(), file, "loc");
        ScreenRegistry::AddScreen(location);
        ScreenRegistry::SetCurrentScreen(location);
        location->LoadResources(0.01f);
        return location;
    }

    // Loads the panel from its common table and item array, written in Lua.
    void LoadPanel(const std::string& items, const std::string& common =
                                                 "{ position_columns_pairs = { {600, 620}, {680, 620}, {760, 620} }, "
                                                 "back_sprite = 's64' }") {
        // The common table goes in before the items. Its default positions are 80 pixels apart, so
        // the 64-pixel back sprites leave gaps of 16.
        Call("hge.load_interactive_items_common(" + common + ")");
        Call("hge.load_interactive_items(" + items + ")");
    }

    // A panel item whose pictures are all the 32-pixel sprite.
    static std::string PanelItem(const std::string& id) {
        // Gives one element, so LoadPanel needs it wrapped in braces. The id is pasted between
        // single quotes and must not contain one.
        return "{ id = '" + id + "', contur_sprite = 's32', founded_sprite = 's32', with_mouse_sprite = 's64' }";
    }

    void Frames(LocationScreen& location, int count, float dt = 0.01f) {
        for (int i = 0; i < count; ++i) location.OnUpdate(dt);
    }

    // Clicks the field (command 10) at a point.
    void FieldClick(LocationScreen& location, float x, float y) {
        // The command carries no coordinates, so the mouse has to be moved before it is sent. The
        // mouse stays there afterwards.
        engine().mouseX = x;
        engine().mouseY = y;
        location.HandleCommand(LocationScreen::kFieldClick);
    }

    // The value must be a text, a number or nil, because Eval turns the result into a string; nil
    // gives "".
    std::string UserString(const char* key) { return Eval(std::string("return g_user_data.") + key); }
    // Starts at 100. std::stoi drops a fraction and throws when the field is nil.
    int Money() { return std::stoi(Eval("return g_user_data.money")); }
    std::string Record(const std::string& table, const std::string& screen, const std::string& id) {
        // The chain of "and" stops at the first missing level, so the result is "" before anything
        // is found. The record itself must be a text or a number.
        return Eval("local r = g_user_data.found and g_user_data.found['" + table + "'] and g_user_data.found['" +
                    table + "']['" + screen + "'] return r and r['" + id + "']");
    }
    bool Recorded(const std::string& table, const std::string& screen, const std::string& id) {
        // Tells a missing record from an empty one, which Record gives as "" in both cases. A
        // record of false counts as present too.
        return Eval("local r = g_user_data.found and g_user_data.found['" + table + "'] and g_user_data.found['" +
                    table + "']['" + screen + "'] return tostring(r ~= nil and r['" + id + "'] ~= nil)") == "true";
    }

    std::unique_ptr<Player> ownPlayer_;
};
