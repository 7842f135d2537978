// The priority queue of a screen's dialogs: only the front entry is shown,
// the others wait hidden. Higher priority goes first; equal priorities keep
// their arrival order.
#pragma once

#include <string>
#include <vector>

// What a control offers to wait in a dialog queue. Its priority is held
// here, where the queue orders by it.
class IQueueControl {
public:
    virtual void Show(bool show) = 0;
    virtual std::string GetName() = 0;
    virtual int GetPriority() { return m_priority; }  // larger is more urgent

protected:
    ~IQueueControl() = default;
    void SetPriority(int priority) { m_priority = priority; }

private:
    int m_priority = 0;
};

class IDialogQueue {
public:
    // The front entry (null for an empty queue), taken out when `erase` is
    // true; nothing is shown or hidden.
    virtual IQueueControl* PopFront(bool erase) = 0;
    // Whether a queued control has the same name.
    virtual bool IsInQueue(IQueueControl* control) = 0;
    virtual void Add(IQueueControl* control) = 0;
    // Takes the control out (nothing when it is not queued) and shows the
    // new front.
    virtual void Remove(IQueueControl* control) = 0;
    virtual unsigned Size() = 0;
    // 0 is the front.
    virtual IQueueControl* At(unsigned index) = 0;

protected:
    ~IDialogQueue() = default;
};

// Holds the controls without owning them.
class DialogQueue : public IDialogQueue {
public:
    DialogQueue() = default;
    DialogQueue(const DialogQueue&) = delete;
    DialogQueue& operator=(const DialogQueue&) = delete;

    IQueueControl* PopFront(bool erase) override;
    bool IsInQueue(IQueueControl* control) override;
    void Add(IQueueControl* control) override;
    void Remove(IQueueControl* control) override;
    unsigned Size() override;
    IQueueControl* At(unsigned index) override;
    virtual ~DialogQueue() = default;

private:
    // Shows the front when asked and hides every other entry.
    void UpdateActive(bool showFront);

    std::vector<IQueueControl*> m_controls;
};
