/*
 * Checks how events reach listeners by name, including when listeners are added or removed in the
 * middle of a dispatch, and that a player acts as the one global dispatcher. Recorders write to a
 * log shared within a test, so a single comparison covers who was called, in which order and with
 * what text. A recorder's action runs inside the dispatch, which is how the list gets changed
 * under way.
 */
#include "event_system.h"
#include "expect_failure.h"
#include "player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records its name in a shared log and runs an optional action.
class Recorder : public IEventListener {
public:
    // The log is held by reference and must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnEvent(Event* event) override {
        log_.push_back(name_ + ":" + event->GetText());
        // The action comes after the log entry, so a listener that removes itself still leaves a
        // trace of the call.
        if (action) action();
    }
    std::function<void()> action;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(EventDispatcher, CallsInRegistrationOrderAndRemovesEveryRegistration) {
    EventDispatcher dispatcher;
    std::vector<std::string> log;
    Recorder a("A", log), b("B", log);
    dispatcher.AddListener("X", &a);
    dispatcher.AddListener("X", &b);
    // Registering twice is allowed and brings two calls, while the one RemoveListener below takes
    // out both.
    dispatcher.AddListener("X", &a);
    Event event("X", "t");
    dispatcher.DispatchEvent(&event);
    EXPECT_EQ(log, (std::vector<std::string>{"A:t", "B:t", "A:t"}));

    log.clear();
    dispatcher.RemoveListener("Y", &b);  // never registered there: no change
    dispatcher.RemoveListener("X", &a);
    dispatcher.DispatchEvent(&event);
    EXPECT_EQ(log, (std::vector<std::string>{"B:t"}));

    log.clear();
    // Event names are matched with regard to case, so "x" does not reach the listeners of "X".
    Event lower("x", "t");
    dispatcher.DispatchEvent(&lower);
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, NullListenerOrEventFailsTheAssertion) {
    EventDispatcher dispatcher;
    ExpectFailure([&] { dispatcher.AddListener("X", nullptr); }, "Assert error: Null pointer listener. listener != NULL");
    ExpectFailure([&] { dispatcher.RemoveListener("X", nullptr); },
                  "Assert error: Null pointer listener. listener != NULL");
    ExpectFailure([&] { dispatcher.DispatchEvent(nullptr); }, "Assert error: Null pointer listener. event != NULL");
}

TEST(EventDispatcher, ListenersChangedDuringADispatch) {
    EventDispatcher dispatcher;
    std::vector<std::string> log;
    Recorder first("first", log), second("second", log), third("third", log), late("late", log);
    // The first removes the second and registers a newcomer; the third stays.
    first.action = [&] {
        dispatcher.RemoveListener("X", &second);
        dispatcher.AddListener("X", &late);
    };
    dispatcher.AddListener("X", &first);
    dispatcher.AddListener("X", &second);
    dispatcher.AddListener("X", &third);
    Event event("X", "");
    dispatcher.DispatchEvent(&event);
    // The second was removed before its turn and is skipped. The newcomer has to wait for the next
    // dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"first:", "third:"}));

    // A listener that removes itself and a later one in the same dispatch.
    log.clear();
    // The list is now first, third, late. The new action replaces the old one, so this dispatch
    // adds nobody.
    first.action = [&] {
        dispatcher.RemoveListener("X", &first);
        dispatcher.RemoveListener("X", &third);
    };
    dispatcher.DispatchEvent(&event);
    // Removing the entries around it does not make the dispatch miss the late listener.
    EXPECT_EQ(log, (std::vector<std::string>{"first:", "late:"}));
}

TEST(Player, IsTheOneDispatcherAndDescribesItself) {
    // The constructor sets the global player and refuses to run while there is one, so a player
    // left by other code is put aside and restored at the end.
    Player* saved = g_player;
    g_player = nullptr;
    {
        Player player("Tovan", "1", 0);
        EXPECT_EQ(g_player, &player);
        EXPECT_EQ(player.GetName(), "User");
        const std::string text = player.Describe();
        // Only the beginning and the end of the text are compared, so what stands between them is
        // free to vary.
        EXPECT_EQ(text.rfind("'User' ", 0), 0u);
        const std::string suffix = " name - Tovan episode - 1 money - 0.";
        ASSERT_GT(text.size(), suffix.size());
        EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);

        std::vector<std::string> log;
        Recorder listener("L", log);
        player.AddListener("E", &listener);
        Event event("E", "v");
        player.DispatchEvent(&event);
        player.RemoveListener("E", &listener);
        player.DispatchEvent(&event);
        EXPECT_EQ(log, (std::vector<std::string>{"L:v"}));

        // Fails because the first player is still alive in this block.
        ExpectFailure([] { Player second("x", "2", 1); }, "second create user.");
    }
    // Restored after the block, once the local player's destructor has run.
    g_player = saved;
}

}  // namespace
