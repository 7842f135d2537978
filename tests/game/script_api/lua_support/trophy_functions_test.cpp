// The script functions of the hall-of-fame record and its send, through the
// game's Lua state, against a real HTTP server on 127.0.0.1.
#include "local_http_server.h"
#include "lua_fixture.h"
#include "process_state.h"
#include "lua_support/trophy_objects.h"
#include "trophies/password_digest.h"
#include "trophies/scramble.h"
#include "tests/support/fake_hge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using testing_support::LocalHttpServer;

// The record and the time-out are globals of the process and outlive a test, so SetUp puts both
// back: every test here starts with an empty record and 5 seconds.
class TrophyFunctions : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        g_hallOfFameData.Clear();
        g_serverTimeOut = 5;
    }
    // Polls is_server_respond as a script does, until it reports the send
    // finished; its three results joined by blanks.
    std::string WaitForAnswer() {
        // A thousand tries with 10 ms between them wait at least 10 seconds, longer than the 5
        // second time-out from SetUp, so a send that times out can still be reported.
        for (int i = 0; i < 1000; ++i) {
            const std::string answer = Eval("local done, name, url = hge.is_server_respond()\n"
                                            "return tostring(done) .. ' ' .. name .. ' ' .. url");
            // rfind from position 0 matches only at the start, so a "true" inside the name or url
            // does not end the wait.
            if (answer.rfind("true", 0) == 0) return answer;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // No test expects this text, so a send that never ends fails the comparison instead of
        // hanging the run.
        return "no answer";
    }
};

TEST_F(TrophyFunctions, TimeOutTakesOnlyPositiveRoundedSeconds) {
    // Each text is pasted between the brackets of the call, so the last one calls the function
    // with no argument. All four must leave the 5 from SetUp.
    for (const char* kept : {"0", "-3", "'x'", ""}) Call(std::string("hge.set_time_out_for_server(") + kept + ")");
    EXPECT_EQ(g_serverTimeOut, 5);
    // A half is not rounded up: 2.5 gives 2. Text that reads as a number counts as one, so '7'
    // below is taken while 'x' above was not.
    Call("hge.set_time_out_for_server(2.5)");
    EXPECT_EQ(g_serverTimeOut, 2);
    Call("hge.set_time_out_for_server('7')");
    EXPECT_EQ(g_serverTimeOut, 7);
}

TEST_F(TrophyFunctions, RecordKeepsTheDigestNotThePassword) {
    // The cost '10 coins' is accepted although text follows the number; 'many', further down, has
    // no number to begin with and is refused.
    Call("hge.hall_of_fame_data_init_login('ann', 'secret', 'larkspur', 'fourth')\n"
         "hge.hall_of_fame_data_add_trophy('pond', 'Pond', 'ep1', 2026, '10 coins', 'x')");
    EXPECT_EQ(g_hallOfFameData.GetLogin(), "ann");
    EXPECT_EQ(g_hallOfFameData.GetPasswordDigest(), MakePasswordDigest("secret"));
    EXPECT_EQ(g_hallOfFameData.GetGameId(), "larkspur");
    EXPECT_EQ(g_hallOfFameData.GetExtra(), "fourth");
    ASSERT_EQ(g_hallOfFameData.GetTrophies().size(), 1u);
    // Index 3 is the fourth argument, which the script passed as a number and the record holds as
    // text.
    EXPECT_EQ(g_hallOfFameData.GetTrophies()[0][3], "2026");

    // A cost that is no number is an error the script can catch; the record
    // keeps what it had.
    EXPECT_EQ(Eval("local ok, why = pcall(hge.hall_of_fame_data_add_trophy, 'a', 'b', 'c', 'd', 'many', 'f')\n"
                   "return tostring(ok) .. ' ' .. why"),
              "false The \"cost\" parameter must have a numeric format.");
    EXPECT_EQ(g_hallOfFameData.GetTrophies().size(), 1u);

    Call("hge.hall_of_fame_data_clear()");
    // Joined, the two texts are empty only if both are, so one check covers login and digest.
    EXPECT_EQ(g_hallOfFameData.GetLogin() + g_hallOfFameData.GetPasswordDigest(), "");
    EXPECT_TRUE(g_hallOfFameData.GetTrophies().empty());
}

using TrophyFunctionsDeathTest = TrophyFunctions;

TEST_F(TrophyFunctionsDeathTest, BeforeAnySendNothingIsFinished) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whose sender never sent
    // The child process writes its answer to stderr because that is what EXPECT_EXIT matches. The
    // bars and the closing dot make the empty name and url visible to the pattern.
    EXPECT_EXIT(
        {
            std::fputs(("answer: " + Eval("local done, name, url = hge.is_server_respond()\n"
                                          "return tostring(done) .. '|' .. name .. '|' .. url") +
                        ".")
                           .c_str(),
                       stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "answer: false\\|\\|\\.$");
}

TEST_F(TrophyFunctions, SendAndPollTheAnswer) {
    // The script's results come from the second line of the reply: CODE=2 is told as
    // WRONGPASSWORD, and URL is passed on as it stands.
    LocalHttpServer server(LocalHttpServer::Reply(200, "hall\nCODE=2&URL=http://hall/ann"));
    // The record is cleared right after the send starts, perhaps before anything has gone out. The
    // body checked below must still hold the login and the trophy, so a send may not depend on the
    // record after it was started.
    Call("hge.hall_of_fame_data_init_login('ann', 'secret', 'larkspur', '')\n"
         "hge.hall_of_fame_data_add_trophy('pond', 'Pond', 'ep1', '2026', '10', 'x')\n"
         "hge.async_send_data_to_server('" + server.Address() + "', '/hall')\n"
         "hge.hall_of_fame_data_clear()");
    EXPECT_EQ(WaitForAnswer(), "true WRONGPASSWORD http://hall/ann");
    ASSERT_EQ(server.Requests().size(), 1u);
    // A copy, because UnscrambleText turns the text readable in place.
    std::string body = server.Requests()[0].body;
    ASSERT_TRUE(UnscrambleText(body));
    EXPECT_NE(body.find("<USER login=\"ann\" pass=\"" + MakePasswordDigest("secret") + "\" />"), std::string::npos)
        << body;
    EXPECT_NE(body.find("param4=\"10\""), std::string::npos) << body;
}

// Why a send ended so reaches the game's log once, as the script learns of
// the end; neither the record (its password digest) nor the reply is in it.
TEST_F(TrophyFunctions, TheReasonOfTheResultIsLoggedOnce) {
    FakeHge& hge = FakeHge::Instance();
    // The fake engine is one shared instance, so lines logged by earlier tests must go before the
    // whole log is compared below.
    hge.ResetState();
    UseEngine(&hge);
    LocalHttpServer server("not http at all\r\n\r\n");
    Call("hge.hall_of_fame_data_init_login('ann', 'secret', 'larkspur', '')\n"
         "hge.async_send_data_to_server('" + server.Address() + "', '/hall')");
    EXPECT_EQ(WaitForAnswer(), "true SYSTEMERROR ");
    // A finished send keeps giving the same answer when asked again. This second poll must not log
    // the reason again, which the single entry expected below proves.
    EXPECT_EQ(WaitForAnswer(), "true SYSTEMERROR ");
    // The engine is taken out before the last check, so later tests do not run with this fake
    // still set.
    UseEngine(nullptr);
    EXPECT_EQ(hge.log, (std::vector<std::string>{"trophy send: SYSTEMERROR: the server's reply is not valid HTTP (" +
                                                 server.Address() + "/hall)"}));
}

TEST_F(TrophyFunctions, AnUnknownCodeIsASystemErrorAndTheGameGoesOn) {
    LocalHttpServer server(LocalHttpServer::Reply(200, "hall\nCODE=42&URL=x"));
    // Nothing was put into the record here, and the send still runs to its end. The url "x"
    // reaches the script even though code 42 has no name of its own.
    Call("hge.async_send_data_to_server('" + server.Address() + "', '/hall')");
    EXPECT_EQ(WaitForAnswer(), "true SYSTEMERROR x");
}

}  // namespace
