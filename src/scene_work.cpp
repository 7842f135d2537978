/*
 * Runs the steps of a screen change, and the standing update, by passing each frame's Do to the
 * matching method of the current screen; the result tells whether the step is done. The steps
 * share the current screen through ScreenRegistry. The loading step replaces it, so the steps
 * before that one drive the old screen and the steps after it the new one.
 */
#include "scene_work.h"

#include "common/fade.h"
#include "crush.h"
#include "helpers/gui/hgegui.h"
#include "iscreen.h"
#include "screen_registry.h"

// Without a current screen (a script dropped it and made none current) the
// steps that drive it have nothing to wait for.

bool SceneWorkUpdate::Do(float dt) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    // Answers false without a screen too, unlike the steps of a change, so this work stays on the
    // stack until a screen is current again.
    return screen ? screen->Update(dt) : false;
}

bool SceneWorkAnimationLeave::Do(float dt) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    // The flag limits the timer restart and the start of the leave animation to the first frame;
    // later frames only wait for the animation.
    if (m_first) {
        m_first = false;
        RestartFadeTimer();
        if (screen && screen->GetGui()) screen->GetGui()->LeaveAll();
    }
    return screen ? screen->AnimationLeave(dt) : true;
}

bool SceneWorkUpdateFadeOut::Do(float dt) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    return screen ? screen->UpdateFadeOut(dt) : true;
}

bool SceneWorkFreeResources::Do(float dt) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    return screen ? screen->FreeResources(dt) : true;
}

SceneWorkLoadResources::SceneWorkLoadResources(const std::shared_ptr<IScreen>& next, const std::string& id,
                                               const std::string& mode)
    : m_next(next), m_id(id), m_mode(mode) {}

bool SceneWorkLoadResources::Do(float dt) {
    // Reached with no screen only when the target was not loaded as the change began. Once m_next
    // is found, later calls skip the episode loading and go straight to LoadResources.
    if (!m_next) {
        ScreenRegistry::DeleteCurrentEpisodeScreens();
        ScreenRegistry::LoadNextEpisodeScreens(m_id);
        if (m_mode.find("sync") != std::string::npos) {
            // A copy: a screen's synchronisation may change the registry.
            const std::list<std::shared_ptr<IScreen>> screens = ScreenRegistry::GetScreens();
            for (const auto& screen : screens) {
                if (screen->IsScripted()) screen->Sync();
            }
        }
        m_next = ScreenRegistry::FindScreenById(m_id);
        if (!m_next) CRUSH("can't find next location even in next episode: screen id = " + m_id + ".");
    }
    ScreenRegistry::SetCurrentScreen(m_next);
    const std::shared_ptr<IScreen> screen = m_next;
    return screen->LoadResources(dt);
}

bool SceneWorkUpdateFadeIn::Do(float dt) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    return screen ? screen->UpdateFadeIn(dt) : true;
}

bool SceneWorkAnimationEnter::Do(float dt) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    return screen ? screen->AnimationEnter(dt) : true;
}
