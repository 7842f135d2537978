// What a control needs of the screen it is loaded onto: the registry of its
// controls' names and ids, the screen's dialogs and their queue, and whether
// the screen is the current one.
#pragma once

#include <memory>
#include <string>

class Dialog;
class IDialogQueue;

class IControlHost {
public:
    virtual ~IControlHost() = default;
    // -1 when no control has that name.
    virtual int GetControlId(const std::string& controlName) const = 0;
    // Fails when the name is registered already.
    virtual void RegisterControlId(const std::string& name, int id) = 0;
    virtual void AddDialog(Dialog* dialog) = 0;
    // A dialog of the screen has begun to open, or has closed.
    virtual void DialogOpened() = 0;
    virtual void DialogClosed() = 0;
    // The screen's queue for the dialogs that keep it past the screen.
    virtual std::weak_ptr<IDialogQueue> GetDialogQueueHandle() const = 0;
    // Whether the screen is the one on show now.
    virtual bool IsScreenCurrent() const = 0;
};
