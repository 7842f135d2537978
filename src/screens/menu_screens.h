// The menus: screens whose content and behaviour live wholly in their script
// tables. They differ only in their kind and refuse every command id.
#pragma once

#include "screens/common/ascreen.h"

// A screen of a fixed kind that handles no command itself.
class MenuScreen : public AScreen {
public:
    // A menu's table holds only the keys of every screen.
    MenuScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName, const std::string& kind)
        : AScreen(hge, scriptFile, tableName, &kNoKindKeys) {
        SetKind(kind);
    }
    bool HandleCommand(int) override { return false; }

private:
    static inline const FieldSpecs kNoKindKeys{};
};

class MainScreen : public MenuScreen {
public:
    MainScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName)
        : MenuScreen(hge, scriptFile, tableName, "main_screen") {}
};

class UserScreen : public MenuScreen {
public:
    UserScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName)
        : MenuScreen(hge, scriptFile, tableName, "user_screen") {}
};

class MarketScreen : public MenuScreen {
public:
    MarketScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName)
        : MenuScreen(hge, scriptFile, tableName, "market_screen") {}
};

class SelectorScreen : public MenuScreen {
public:
    SelectorScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName)
        : MenuScreen(hge, scriptFile, tableName, "selector") {}
};

class CommonScreen : public MenuScreen {
public:
    CommonScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName)
        : MenuScreen(hge, scriptFile, tableName, "common_screen") {}
};

// Makes the main, user and market screens from the sample game's scripts and
// adds them to the game's screens (user, main, market).
void AddMenuScreens(HGE* hge);
