/*
 * Checks the order of a dialog queue and which of its controls is told to show. The queue holds
 * pointers to controls that live in the test, sorts them by falling priority and keeps equal ones
 * in order of arrival. The controls record the calls to Show, so the tests can tell a control that
 * was left alone from one that was shown again.
 */
#include "dialog_queue.h"
#include "expect_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flag holds the last order given and the counter the number of orders. The counter is needed
// because a repeated Show(true) would not change the flag.
class QueuedDialog : public IQueueControl {
public:
    QueuedDialog(std::string name, int priority) : name_(std::move(name)), priority_(priority) {}
    int GetPriority() override { return priority_; }
    void Show(bool show) override {
        shown = show;
        ++showCalls;
    }
    std::string GetName() override { return name_; }

    bool shown = false;
    int showCalls = 0;

private:
    std::string name_;
    int priority_;
};

std::vector<std::string> Names(DialogQueue& queue) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < queue.Size(); ++i) names.push_back(queue.At(i)->GetName());
    return names;
}

TEST(DialogQueue, OrdersByPriorityFirstComeFirstAndShowsOnlyTheFront) {
    DialogQueue queue;
    QueuedDialog first("first", 5), second("second", 5), urgent("urgent", 7), low("low", 1);
    queue.Add(&first);
    queue.Add(&second);
    EXPECT_TRUE(first.shown);
    EXPECT_FALSE(second.shown);
    // Priority 7 passes both fives, so the newcomer takes the front and the dialog shown until now
    // is hidden.
    queue.Add(&urgent);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"urgent", "first", "second"}));
    EXPECT_TRUE(urgent.shown);
    EXPECT_FALSE(first.shown);
    EXPECT_FALSE(second.shown);

    // Behind the front: hidden at once, the front left alone.
    const int frontCalls = urgent.showCalls;
    queue.Add(&low);
    EXPECT_FALSE(low.shown);
    EXPECT_EQ(urgent.showCalls, frontCalls);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"urgent", "first", "second", "low"}));
}

TEST(DialogQueue, RefusesNullAndASecondControlOfTheSameName) {
    DialogQueue queue;
    // The twin's priority of 9 would put it in front if it were let in, yet the shared name alone
    // gets it refused.
    QueuedDialog one("one", 1), twin("one", 9);
    ExpectFailure([&] { queue.Add(nullptr); }, "Assert error: Add NULL reference. NULL != control");
    queue.Add(&one);
    EXPECT_TRUE(queue.IsInQueue(&twin));  // by name, not by object
    ExpectFailure([&] { queue.Add(&twin); }, "Assert error: Second add control. not IsInQueue(control)");
    EXPECT_EQ(queue.Size(), 1u);
}

TEST(DialogQueue, RemovingShowsTheNewFrontAndPoppingShowsNothing) {
    DialogQueue queue;
    QueuedDialog a("a", 3), b("b", 2), c("c", 1), stranger("stranger", 5);
    queue.Add(&a);
    queue.Add(&b);
    queue.Add(&c);

    queue.Remove(&a);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(b.shown);

    // The flag is lowered by hand, so that only a new call to Show can raise it again.
    b.shown = false;
    queue.Remove(&stranger);  // not queued: no entry changes, the front is shown again
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(b.shown);

    const int cCalls = c.showCalls;
    // With false the front is only looked at and stays queued, so the size is still 2. With true
    // the same control is returned and taken out.
    EXPECT_EQ(queue.PopFront(false), &b);
    EXPECT_EQ(queue.Size(), 2u);
    EXPECT_EQ(queue.PopFront(true), &b);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"c"}));
    // Unlike Remove, popping does not tell the new front to show. That is left to the caller.
    EXPECT_EQ(c.showCalls, cCalls);
}

TEST(DialogQueue, AnEmptyQueueIgnoresPopAndRemove) {
    DialogQueue queue;
    QueuedDialog a("a", 1);
    EXPECT_EQ(queue.PopFront(false), nullptr);
    EXPECT_EQ(queue.PopFront(true), nullptr);
    queue.Remove(&a);
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(a.showCalls, 0);
}

}  // namespace
