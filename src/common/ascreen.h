// The screen base: a screen built from a script file and the global table of
// the screen's name, with its controls, background and dialogs, driven by the
// screen registry through IScreen.
#pragma once

#include "dialog_queue.h"
#include "engine/hge.h"
#include "gui_common_controls/control_host.h"
#include "helpers/hgegui.h"
#include "iscreen.h"
#include "object.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class AControl;
class BackGround;
class Dialog;

class AScreen : public Object, public IScreen, public IControlHost {
public:
    AScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName);
    ~AScreen() override;

    bool LoadResources(float dt) override;
    bool UpdateFadeIn(float dt) override;
    bool AnimationEnter(float dt) override;
    bool AnimationLeave(float dt) override;
    bool UpdateFadeOut(float dt) override;
    bool FreeResources(float dt) override;
    bool Update(float dt) override;
    void Render() override;
    void PostRender(const std::string&) override {}
    const std::string& GetId() const override { return GetName(); }
    hgeGUIContainer* GetGui() override { return &m_gui; }
    int GetControlId(const std::string& controlName) const override;
    void Sync() override {}
    bool HasOpenDialogs() override;
    void DialogOpened() override;
    void DialogClosed() override;
    std::string GetVisibleDialogNames() override;
    IBackGround* GetBackground() override;
    IDialogQueue* GetDialogQueue() override { return m_dialogQueue.get(); }
    void SaveGui() override {}
    void OnEntityEvent(Entity*, const std::string&, const std::string&) override {}

    virtual void OnUpdate(float /*dt*/) {}
    // Handles a command id below 1024 from the GUI; false when not handled.
    virtual bool HandleCommand(int id) = 0;
    virtual const std::unordered_map<std::string, int>& GetControlIds() const { return m_controlIds; }

    // Fails when the name is registered already.
    void RegisterControlId(const std::string& name, int id) override;
    void AddDialog(Dialog* dialog) override { m_dialogs.insert(dialog); }
    // The screen's queue for the dialogs that keep it past the screen.
    std::weak_ptr<IDialogQueue> GetDialogQueueHandle() const override { return m_dialogQueue; }
    const std::string& GetKind() const override { return m_kind; }
    bool IsScripted() const override { return true; }
    const std::string& GetScriptFile() const { return m_scriptFile; }

protected:
    void SetKind(const std::string& kind) { m_kind = kind; }

private:
    // Calls the global script function of a fade handler, without arguments.
    void CallFadeHandler(const std::string& name);
    void RenderFadeOverlay();
    void RenderDeveloperOverlay();

    HGE* m_hge;
    // Before the container: its dialogs may still reach the queue while it
    // deletes them. Shared, so a dialog can hold it weakly.
    std::shared_ptr<DialogQueue> m_dialogQueue = std::make_shared<DialogQueue>();
    hgeGUIContainer m_gui;
    std::unique_ptr<BackGround> m_background;
    std::string m_fadeOutHandler;
    std::string m_fadeInHandler;
    std::unordered_map<std::string, int> m_controlIds;
    std::unordered_set<Dialog*> m_dialogs;
    std::string m_kind;
    std::string m_scriptFile;
    unsigned m_openDialogs = 0;
};

// The developer overlay text of a control; never longer than 259 characters.
std::string DeveloperOverlayText(const std::string& name, const std::string& kind, float x, float y);
