/*
 * Builds three menu screens from their Lua scripts and registers them; the splash screen calls
 * this after its last item, just before fading to the first screen.
 */
#include "screens/menu_screens.h"

#include "screen_registry.h"


void AddMenuScreens(HGE* hge) {
    auto main = std::make_shared<MainScreen>(hge, "assets/data/scripts/screen_main.lua", "g_main_screen");
    auto user = std::make_shared<UserScreen>(hge, "assets/data/scripts/screen_user.lua", "g_user_screen");
    auto market = std::make_shared<MarketScreen>(hge, "assets/data/scripts/screen_market.lua", "g_market_screen");
    ScreenRegistry::AddScreen(user);
    ScreenRegistry::AddScreen(main);
    ScreenRegistry::AddScreen(market);
}
