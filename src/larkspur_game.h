// The game window of Larkspur.
#pragma once

#include "agame_window.h"

class Game : public AGameWindow {
public:
    explicit Game(HGE* hge);
    ~Game() override;

    bool PreInit() override;
    bool Init() override;
    bool Frame(float dt) override;
    bool Render() override;
    bool FocusLost() override;
    bool FocusGain() override;
    bool GfxRestore() override;
    bool QueryExit() override;

private:
    HGE* m_hge;
};
