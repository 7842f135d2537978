/*
 * Runs run_game on the recording engine and checks how it ends when the settings read throws: the
 * failure is logged, the engine is shut down and released once, and the exception is passed on or
 * turned into a false result. ThrowingEngine prepares the failure and Log joins the recorded lines
 * for comparison.
 */
#include "crush.h"
#include "expect_failure.h"
#include "main/run_game.h"
#include "tests/support/fake_hge.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The run function on the recording engine, whose first settings read
// throws what the test chooses.
enum class Throw { CrushWithBackslashes, Standard, Foreign };

// The engine is one shared instance, so its records are cleared before each use. The hook copies
// the kind because it runs after this function has returned.
FakeHge& ThrowingEngine(Throw kind) {
    FakeHge& hge = FakeHge::Instance();
    hge.ResetState();
    hge.beforeIniRead = [kind] {
        switch (kind) {
        case Throw::CrushWithBackslashes: throw crush_exception("C:\\src\\main", 3, "boom");
        case Throw::Standard: throw std::runtime_error("plain \\ failure");
        case Throw::Foreign: throw 42;
        }
    };
    return hge;
}

// The log lines, each ended by '|'.
std::string Log(const FakeHge& hge) {
    std::string text;
    for (const std::string& line : hge.log) text += line + "|";
    return text;
}

TEST(RunGame, GameFailureIsLoggedWithDoubledBackslashesAndPassedOn) {
    FakeHge& hge = ThrowingEngine(Throw::CrushWithBackslashes);
    try {
        run_game(&hge);
        FAIL();
    } catch (const crush_exception& e) {
        EXPECT_STREQ(e.what(), "C:\\src\\main(3):boom\n");   // the box shows it as it stands
    }
    // The exception text ends with its own newline, which therefore stands before the '|' of the
    // log line.
    EXPECT_EQ(Log(hge), "C:\\\\src\\\\main(3):boom\n|");
    EXPECT_EQ(hge.shutdowns, 1);
    EXPECT_EQ(hge.refs, -1);  // released once
}

TEST(RunGame, StandardFailureTakesTheSamePath) {
    FakeHge& hge = ThrowingEngine(Throw::Standard);
    EXPECT_THROW(run_game(&hge), std::runtime_error);
    EXPECT_EQ(Log(hge), "plain \\\\ failure|");
    EXPECT_EQ(hge.shutdowns, 1);
    EXPECT_EQ(hge.refs, -1);  // released once
}

TEST(RunGame, ForeignExceptionIsLoggedAsUnknownAndReportedAsFailure) {
    FakeHge& hge = ThrowingEngine(Throw::Foreign);
    // An int carries no message and is not passed on, so the false result is the caller's only
    // sign of failure.
    EXPECT_FALSE(run_game(&hge));
    EXPECT_EQ(Log(hge), "unknown error.|");
    EXPECT_EQ(hge.shutdowns, 1);
    EXPECT_EQ(hge.refs, -1);  // released once
}

TEST(RunGame, NullEngineIsAnAssertionOfTheRunFunction) {
    ExpectFailure([] { run_game(nullptr); }, "Assert error: error hge != NULL", "main");
}

}  // namespace
