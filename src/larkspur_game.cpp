#include "larkspur_game.h"

#include "common.h"

Game::Game(HGE* hge) : AGameWindow(hge, "GameWindow"), m_hge(hge) {}

Game::~Game() = default;

bool Game::PreInit() { return true; }

bool Game::Init() {
    InitCommon(m_hge);
    return true;
}

bool Game::Frame(float) { return g_closeWindow; }

bool Game::Render() { return false; }

bool Game::FocusLost() {
    if (g_hge) g_hge->Channel_PauseAll();
    return false;
}

bool Game::FocusGain() {
    if (g_hge) g_hge->Channel_ResumeAll();
    return false;
}

bool Game::GfxRestore() { return true; }

bool Game::QueryExit() { return true; }
