/*
 * Drives run_game with an engine whose settings read throws, and checks how each kind of exception
 * ends. WatchingHge throws from Ini_GetString and records what follows: the logged text and the
 * numbers of shutdown and release calls. Crush and standard exceptions are expected to be logged
 * and to reach the caller, while a thrown int becomes a false result. In those three cases the
 * engine must be shut down and released exactly once.
 */
#include "crush.h"
#include "expect_failure.h"
#include "main/run_game.h"
#include "null_hge.h"
#include "test_support.h"

#include <cstdarg>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Watches the engine calls of the run function; the settings read that
// starts it throws what the test chooses.
class WatchingHge : public testing_support::NullHge {
public:
    enum class Throw { CrushWithBackslashes, Standard, Foreign };
    explicit WatchingHge(Throw kind) : kind_(kind) {}

    const char* Ini_GetString(const char*, const char*, const char*) override {
        switch (kind_) {
        case Throw::CrushWithBackslashes: throw crush_exception("C:\\src\\main", 3, "boom");
        case Throw::Standard: throw std::runtime_error("plain \\ failure");
        case Throw::Foreign: throw 42;
        }
        // Each enumerator throws above, so this is reached only if kind_ holds no named value.
        return nullptr;
    }
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        char buffer[512];
        vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        log += buffer;
        // The bar closes each call, so comparing the whole log also checks how many calls were
        // made.
        log += "|";
    }
    void System_Shutdown() override { ++shutdowns; }
    void Release() override { ++releases; }

    std::string log;
    int shutdowns = 0;
    int releases = 0;

private:
    Throw kind_;
};

TEST(RunGame, GameFailureIsLoggedWithDoubledBackslashesAndPassedOn) {
    WatchingHge hge(WatchingHge::Throw::CrushWithBackslashes);
    try {
        run_game(&hge);
        // Reached only if run_game returns normally, which would mean the exception was swallowed.
        FAIL();
    } catch (const crush_exception& e) {
        EXPECT_STREQ(e.what(), "C:\\src\\main(3):boom\n");   // the box shows it as it stands
    }
    // Unescaped, the log holds two backslashes where what() has one; the newline comes from the
    // exception text and the bar from System_Log.
    EXPECT_EQ(hge.log, "C:\\\\src\\\\main(3):boom\n|");
    EXPECT_EQ(hge.shutdowns, 1);
    EXPECT_EQ(hge.releases, 1);
}

TEST(RunGame, StandardFailureTakesTheSamePath) {
    WatchingHge hge(WatchingHge::Throw::Standard);
    EXPECT_THROW(run_game(&hge), std::runtime_error);
    EXPECT_EQ(hge.log, "plain \\\\ failure|");
    EXPECT_EQ(hge.shutdowns, 1);
    EXPECT_EQ(hge.releases, 1);
}

TEST(RunGame, ForeignExceptionIsLoggedAsUnknownAndReportedAsFailure) {
    WatchingHge hge(WatchingHge::Throw::Foreign);
    // An int does not derive from std::exception, so there is no message to log and the result
    // carries the failure.
    EXPECT_FALSE(run_game(&hge));
    EXPECT_EQ(hge.log, "unknown error.|");
    EXPECT_EQ(hge.shutdowns, 1);
    EXPECT_EQ(hge.releases, 1);
}

TEST(RunGame, NullEngineIsAnAssertionOfTheRunFunction) {
    ExpectFailure([] { run_game(nullptr); }, "Assert error: error hge != NULL", "main");
}

}  // namespace
