// What a screen keeps of its controls, and what they reach of it: the ids of
// the controls by name, the dialogs, how many of them are open, and the
// screen's dialog queue. The screen owns one and hands it to the controls it
// loads.
#pragma once

#include "dialog_queue.h"
#include "gui_common_controls/control_host.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class ScreenControls : public IControlHost {
public:
    // `screenId` is the id of the screen that owns this.
    explicit ScreenControls(std::string screenId) : m_screenId(std::move(screenId)) {}
    ScreenControls(const ScreenControls&) = delete;
    ScreenControls& operator=(const ScreenControls&) = delete;

    int GetControlId(const std::string& controlName) const override;
    void RegisterControlId(const std::string& name, int id) override;
    void AddDialog(Dialog* dialog) override { m_dialogs.insert(dialog); }
    void DialogOpened() override { ++m_openDialogs; }
    // The last one closed on the current screen fires
    // "ALL_DIALOGS_CLOSED_ON_SCREEN".
    void DialogClosed() override;
    std::weak_ptr<IDialogQueue> GetDialogQueueHandle() const override { return m_dialogQueue; }
    bool IsScreenCurrent() const override;

    const std::unordered_map<std::string, int>& GetControlIds() const { return m_controlIds; }
    const std::unordered_set<Dialog*>& GetDialogs() const { return m_dialogs; }
    IDialogQueue* GetDialogQueue() { return m_dialogQueue.get(); }
    unsigned OpenDialogs() const { return m_openDialogs; }
    // Forgets the open dialogs counted, when none is visible any more.
    void ForgetOpenDialogs() { m_openDialogs = 0; }

private:
    std::string m_screenId;
    // Shared, so a dialog can hold it weakly: it may outlive the screen.
    std::shared_ptr<DialogQueue> m_dialogQueue = std::make_shared<DialogQueue>();
    std::unordered_map<std::string, int> m_controlIds;
    std::unordered_set<Dialog*> m_dialogs;
    unsigned m_openDialogs = 0;
};
