#include "scene_work.h"

#include "agame_window.h"
#include "iscreen.h"

bool SceneWorkUpdate::Do(float dt) {
    const std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
    return screen ? screen->Update(dt) : false;
}
