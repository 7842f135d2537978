// The location scene of the location benchmarks: 1,000 item entities (250
// coins, 250 pieces of 50 search items, 250 interactive items and 250 usable
// items) in a script, on an engine started in a folder of its own that sees
// the source tree's pictures and particles.
#pragma once

#include "common/common.h"
#include "lua_support/lua_state.h"
#include "managers/resourse_manager.h"
#include "managers/schedule_event_manager.h"
#include "player.h"
#include "screen_registry.h"
#include "screens/location_screen/location_screen.h"
#include "script_api/lua_support/hge_table.h"
#include "tests/support/temp_files.h"

#include "engine/core/engine.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace location_scene {

// The program folder, removed when the program ends.
inline const std::string& Folder() {
    static testing_support::TempDir folder;
    return folder.Path();
}

inline void Write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

inline const char* const kResources =
    "Sprite coin { texture = \"assets/data/images/episode_1/coin.png\" rect = 0, 0, 40, 40 }\n"
    "Sprite piece { texture = \"assets/data/images/episode_1/hourglass_glass.png\" "
    "rect = 0, 0, 64, 64 }\n"
    "Sprite item { texture = \"assets/data/images/episode_1/hourglass_item.png\" "
    "rect = 0, 0, 64, 64 }\n"
    "Sprite glow { texture = \"assets/data/images/episode_1/box_glow.png\" "
    "rect = 0, 0, 110, 110 }\n"
    "Animation spin { texture = \"assets/data/images/episode_1/coin_spin.png\" "
    "rect = 0, 0, 40, 40 frames = 4 fps = 12 mode = FORWARD, LOOP }\n"
    "Animation open { texture = \"assets/data/images/episode_1/box_open.png\" "
    "rect = 0, 0, 110, 110 frames = 3 fps = 3 mode = FORWARD, NOLOOP }\n"
    "Sprite spark { texture = \"assets/particles/particles.png\" rect = 0, 0, 32, 32 "
    "hotspot = 16, 16 }\n"
    "Particle trail { filename = \"assets/particles/sparkle.psi\" sprite = spark }\n";

// The location's script: every item at (x, y) + i * spread, so a spread
// of 0 piles all of them on one spot.
inline std::string LocationScript(float spread, bool coinOnTop = false) {
    std::ostringstream s;
    auto at = [&](int i) {
        std::ostringstream p;
        p << "{ " << 20 + (i * 37) % 900 * spread << ", " << 20 + (i * 53) % 520 * spread << " }";
        return p.str();
    };
    s << "g_loc = {\n"
         "hint_particles = { particles = 'trail' },\n"
         "coin_common_data = { particle_system = 'trail', coin_fly_animation = 'spin', "
         "fire_event_on_coin_finish_move = 'COIN' },\n"
         "search_items_common_data = { peace_particles = 'trail', peace_effect_start = 'a', peace_effect_finish = 'b', "
         "search_item_particles = 'trail', search_item_render_count = 50 },\n"
         "interactive_items_comon_data = { particle_system = 'trail' },\n"
         "usable_items_common_data = { },\n";
    s << "coins = {\n";
    for (int i = 0; i < 250; ++i) {
        s << " { id = 'c" << i << "', sprite = 'coin', position = " << at(i)
          << (coinOnTop && i == 249 ? ", layer = 1" : "") << " },\n";
    }
    s << "},\nsearch_items = {\n";
    for (int k = 0; k < 50; ++k) {
        s << " { id = 's" << k << "', sprite = 'item', pieces = {\n";
        for (int j = 0; j < 5; ++j) {
            s << "  { id = 'p" << k << "_" << j << "', full_sprite = 'piece', position = " << at(250 + k * 5 + j)
              << ", rotation = 30 },\n";
        }
        s << " } },\n";
    }
    s << "},\ninteractive_items = {\n";
    for (int i = 0; i < 250; ++i) {
        s << " { id = 't" << i << "', id_for_episode = 'key', full_sprite = 'piece', position = " << at(500 + i)
          << " },\n";
    }
    s << "},\nusable_items = {\n";
    for (int i = 0; i < 250; ++i) {
        s << " { id = 'u" << i << "', front_anim = 'open', highlight = 'glow', interact_on_id = 'key', position = "
          << at(750 + i) << " },\n";
    }
    s << "},\n}\n";
    return s.str();
}

// The engine, the scripts' state, the resources and the player, once:
// headless, or with a window where `window_setup` is given, which sets the
// engine's states before it starts.
inline void Start(const std::function<void(HGE*)>& window_setup = {}) {
    static bool started = false;
    if (started) return;
    started = true;
    if (::chdir(Folder().c_str()) != 0) std::abort();
    // The pictures and particles of the source tree, seen from a program
    // folder of its own.
    (void)!std::system("mkdir -p assets/data && ln -s " LARKSPUR_SOURCE_DIR "/assets/particles assets/particles && "
                       "ln -s " LARKSPUR_SOURCE_DIR "/assets/data/images assets/data/images");
    ::setenv("LARKSPUR_HEADLESS", window_setup ? "0" : "1", 1);
    HGE* hge = hgeCreate(HGE_VERSION);
    static_cast<engine::Engine*>(hge)->Files().SetProgramFolder(Folder() + "/");
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_SetState(HGE_LOGFILE, (Folder() + "/bench.log").c_str());
    if (window_setup) window_setup(hge);
    if (!hge->System_Initiate()) std::abort();
    InitCommon(hge);
    (void)!std::system("mkdir -p assets/data/scripts/system");
    Write("assets/data/scripts/system/g_user_data.lua",
          "g_user_data = { money = 0, mouse_selection_type = '', mouse_selection_id = '' }\n"
          "function SaveDataToUserData() end\n"
          "function IsObjectIdPrecentInUserData() return 0, '' end\n"
          "function FoundAllItemsOnCurrentLocation() end\n");
    // What the locations need, kept to the end of the process.
    static GlobalOwner<ScheduleEventManager> schedule(g_scheduleManager);
    static GlobalOwner<ResourseManager> resources(g_resourceManager);
    static GlobalOwner<Player> player(g_player);
    if (g_scheduleManager == nullptr) schedule.Reset(std::make_unique<ScheduleEventManager>());
    lua_init(hge_register);
    Write("bench.res", kResources);
    ResourseManager::Init(resources, "bench.res", "");
    player.Reset(std::make_unique<Player>("bench", "1", 0));
    // The panel whose item the locations name, declared before them.
    if (luaL_dostring(g_luaState, "hge.load_interactive_items_common({ position_columns_pairs = { { 600, 650 } }, "
                                  "back_sprite = 'item' }) hge.load_interactive_items({ { id = 'key', "
                                  "contur_sprite = 'item', founded_sprite = 'item', with_mouse_sprite = 'item' } })") !=
        0) {
        std::abort();
    }
    Write("spread.lua", LocationScript(1.0f));
    Write("pile.lua", LocationScript(0.0f));
    Write("pile_coin.lua", LocationScript(0.0f, true));
}

inline std::shared_ptr<LocationScreen> Enter(const char* file) {
    auto location = std::make_shared<LocationScreen>(g_hge, file, "g_loc");
    ScreenRegistry::Clear();
    ScreenRegistry::AddScreen(location);
    ScreenRegistry::SetCurrentScreen(location);
    location->LoadResources(0.01f);
    return location;
}

}  // namespace location_scene
