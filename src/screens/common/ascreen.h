// The screen base: a screen built from a script file and the global table of
// the screen's name, with its controls, background and dialogs, driven by the
// screen registry through IScreen.
#pragma once

#include "engine/hge.h"
#include "helpers/gui/hgegui.h"
#include "iscreen.h"
#include "lua_support/table_keys.h"
#include "object.h"
#include "screens/common/screen_controls.h"

#include <memory>
#include <string>
#include <unordered_map>

class AControl;
class BackGround;
class Dialog;

class AScreen : public Object, public IScreen {
public:
    // `kindKeys`: the keys that the screen's kind reads from its table
    // beyond those of every screen (TableKeys); given them, the screen warns
    // about every other key of the table and about values of the wrong kind
    // before it builds its parts. Null for a kind that checks its table
    // itself.
    AScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName,
            const FieldSpecs* kindKeys = nullptr);
    // The keys that every screen's table may hold.
    static const FieldSpecs& TableKeys();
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
    hgeGUIContainer* GetGui() override { return &m_gui; }
    int GetControlId(const std::string& controlName) const override;
    void Sync() override {}
    bool HasOpenDialogs() override;
    void DialogOpened() override;
    void DialogClosed() override;
    std::string GetVisibleDialogNames() override;
    IBackGround* GetBackground() override;
    IDialogQueue* GetDialogQueue() override { return m_controls.GetDialogQueue(); }
    void SaveGui() override {}
    void OnEntityEvent(Entity*, const std::string&, const std::string&) override {}

    virtual void OnUpdate(float /*dt*/) {}
    // Handles a command id below 1024 from the GUI; false when not handled.
    virtual bool HandleCommand(int id) = 0;
    virtual const std::unordered_map<std::string, int>& GetControlIds() const { return m_controls.GetControlIds(); }
    const std::string& GetKind() const override { return m_kind; }
    bool IsScripted() const override { return true; }
    const std::string& GetScriptFile() const { return m_scriptFile; }

protected:
    void SetKind(const std::string& kind) { m_kind = kind; }

private:
    // Calls the global script function of a fade handler, without arguments;
    // `field` is the key of the screen table that names it.
    void CallFadeHandler(const std::string& name, const char* field);
    void RenderFadeOverlay();
    void RenderDeveloperOverlay();

    HGE* m_hge;
    // Before the container: its dialogs may still reach the queue while it
    // deletes them.
    ScreenControls m_controls;
    hgeGUIContainer m_gui;
    std::unique_ptr<BackGround> m_background;
    std::string m_fadeOutHandler;
    std::string m_fadeInHandler;
    std::string m_kind;
    std::string m_scriptFile;
};

// The developer overlay text of a control; never longer than 259 characters.
std::string DeveloperOverlayText(const std::string& name, const std::string& kind, float x, float y);
