// The interface through which the screen registry and the scene works drive
// a screen. The screen's id is held here, on the registry's level, so that
// finding a screen or the current one's id runs no screen code.
#pragma once

#include <string>
#include <utility>

class hgeGUIContainer;
class IBackGround;
class IDialogQueue;
class Entity;

class IScreen {
public:
    virtual ~IScreen() = default;

    // The first six return true when their step is done.
    virtual bool LoadResources(float dt) = 0;
    virtual bool UpdateFadeIn(float dt) = 0;
    virtual bool AnimationEnter(float dt) = 0;
    virtual bool AnimationLeave(float dt) = 0;
    virtual bool UpdateFadeOut(float dt) = 0;
    virtual bool FreeResources(float dt) = 0;
    virtual bool Update(float dt) = 0;
    virtual void Render() = 0;
    virtual void PostRender(const std::string& controlName) = 0;
    virtual hgeGUIContainer* GetGui() = 0;
    // -1 when no control has that name.
    virtual int GetControlId(const std::string& controlName) const = 0;
    virtual void Sync() = 0;
    virtual bool HasOpenDialogs() = 0;
    virtual void DialogOpened() = 0;
    virtual void DialogClosed() = 0;
    virtual std::string GetVisibleDialogNames() = 0;
    virtual IBackGround* GetBackground() = 0;
    virtual IDialogQueue* GetDialogQueue() = 0;
    virtual void SaveGui() = 0;
    virtual void OnEntityEvent(Entity* sender, const std::string& kind, const std::string& message) = 0;
    // The screen's kind ("selector", "location", ...); "" for a screen of no kind.
    virtual const std::string& GetKind() const {
        static const std::string kNone;
        return kNone;
    }
    // True for the screens built from a script file and a table, the ones a
    // change of episode synchronises.
    virtual bool IsScripted() const { return false; }
    // The id given at construction, unless the screen answers its own.
    virtual const std::string& GetId() const { return m_id; }

protected:
    IScreen() = default;
    explicit IScreen(std::string id) : m_id(std::move(id)) {}

private:
    std::string m_id;
};

