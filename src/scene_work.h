// The steps that the frame runs from the scene-work stack, one per frame,
// each until it reports that it is done.
#pragma once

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
