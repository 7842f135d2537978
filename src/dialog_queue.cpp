/*
 * Keeps the dialogs in a vector sorted by falling priority, with the active one at index 0. Add
 * searches for the control's place, Remove takes it out by pointer, and both then settle what is
 * visible. A control must be removed before it is destroyed, because the queue holds bare
 * pointers.
 */
#include "dialog_queue.h"

#include "crush.h"

#include <algorithm>

IQueueControl* DialogQueue::PopFront(bool erase) {
    if (m_controls.empty()) return nullptr;
    IQueueControl* front = m_controls.front();
    if (erase && front != nullptr) m_controls.erase(m_controls.begin());
    return front;
}

bool DialogQueue::IsInQueue(IQueueControl* control) {
    const std::string name = control->GetName();
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [&](IQueueControl* queued) { return queued->GetName() == name; });
}

void DialogQueue::Add(IQueueControl* control) {
    CRUSH_ASSERT_TEXT(control != nullptr, "Add NULL reference.", "NULL != control");
    CRUSH_ASSERT_TEXT(!IsInQueue(control), "Second add control.", "not IsInQueue(control)");
    const int priority = control->GetPriority();
    // Stops at the first strictly lower priority, so adding a 5 to 9, 5, 2 puts it behind the
    // other 5.
    auto at = std::find_if(m_controls.begin(), m_controls.end(),
                           [&](IQueueControl* queued) { return queued->GetPriority() < priority; });
    // The front stays as it is, so only the newcomer has to be hidden.
    if (at != m_controls.begin()) {
        control->Show(false);
        m_controls.insert(at, control);
        return;
    }
    m_controls.insert(at, control);
    UpdateActive(true);
}

void DialogQueue::Remove(IQueueControl* control) {
    if (m_controls.empty()) return;
    if (PopFront(false) == control) {
        PopFront(true);
    } else {
        auto at = std::find(m_controls.begin(), m_controls.end(), control);
        if (at != m_controls.end()) m_controls.erase(at);
    }
    // Runs even when the control was not queued; the front then gets Show(true) again.
    UpdateActive(true);
}

unsigned DialogQueue::Size() { return static_cast<unsigned>(m_controls.size()); }

// An index past the end throws std::out_of_range.
IQueueControl* DialogQueue::At(unsigned index) { return m_controls.at(index); }

void DialogQueue::UpdateActive(bool showFront) {
    if (m_controls.empty()) return;
    if (showFront) m_controls.front()->Show(true);
    for (std::size_t i = 1; i < m_controls.size(); ++i) m_controls[i]->Show(false);
}
