// The steps that the frame runs from the scene-work stack, one per frame,
// each until it reports that it is done.
#pragma once

#include <memory>
#include <string>

class IScreen;

class ISceneWork {
public:
    virtual ~ISceneWork() = default;
    // True when the work is done and leaves the stack.
    virtual bool Do(float dt) = 0;
};

// The permanent work at the bottom of the stack: updates the current screen.
class SceneWorkUpdate : public ISceneWork {
public:
    bool Do(float dt) override;
};

// The six steps of a screen change, in the order they run. Each holds the
// screen it drives for the length of its call, so that a script that drops
// that screen meanwhile does not destroy it under the call.
class SceneWorkAnimationLeave : public ISceneWork {
public:
    bool Do(float dt) override;

private:
    bool m_first = true;
};

class SceneWorkUpdateFadeOut : public ISceneWork {
public:
    bool Do(float dt) override;
};

class SceneWorkFreeResources : public ISceneWork {
public:
    bool Do(float dt) override;
};

// Makes the next screen current and loads it; a screen that was not loaded
// when the change began comes from the scripts' next episode.
class SceneWorkLoadResources : public ISceneWork {
public:
    SceneWorkLoadResources(const std::shared_ptr<IScreen>& next, const std::string& id, const std::string& mode);
    bool Do(float dt) override;

private:
    std::shared_ptr<IScreen> m_next;
    std::string m_id;
    std::string m_mode;
};

class SceneWorkUpdateFadeIn : public ISceneWork {
public:
    bool Do(float dt) override;
};

class SceneWorkAnimationEnter : public ISceneWork {
public:
    bool Do(float dt) override;
};

// Starts a change to the screen of that id through the six steps above:
// leave animation, fade-out, freeing, loading, fade-in, enter animation.
void FadeToScreen(const std::string& id, bool pushHistory, const std::string& mode);
