// The game window of Larkspur.
#pragma once

#include "agame_window.h"

#include <memory>
#include <string>

class SplashScreen;
struct GameObjects;

class Game : public AGameWindow {
public:
    explicit Game(HGE* hge);
    ~Game() override;

    bool Init() override;
    bool Frame(float dt) override;
    bool Render() override;

private:
    // A value of the installation's settings file, not the player's.
    std::string ReadInitialSetting(const char* section, const char* key, const char* def);
    void AttachPack();
    void CreateAudioManager();
    // The splash screen of the settings, added and made current; false when
    // the settings name no script or the script is missing.
    bool StartSplashScreen();
    // Without a splash screen: the menu screens, the first screen after the
    // splash (the main menu by default) coming in at once.
    void LoadMenuScreens();
    std::string FirstScreenId() const;
    // The cursor manager with the system cursor as "default", hidden.
    void InitCursor();
    // Replaces the player's settings and drops the saved tables when the
    // installation's settings version differs from the player's.
    void CheckSettingsVersion();

    HGE* m_hge;
    // The process-wide objects the game makes; each clears its pointer as it goes.
    std::unique_ptr<GameObjects> m_objects;
    SplashScreen* m_splashScreen = nullptr;
    std::string m_splashScript;
    std::string m_splashTable;
    std::string m_firstScreenAfterSplash;
};
