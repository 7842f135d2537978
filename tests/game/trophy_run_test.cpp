// The profile's "Send trophies" through the built game, headless, against a
// real HTTP server on 127.0.0.1: the server reads the body back and the
// label shows the name of the code it answered.
#include "local_http_server.h"
#include "menu_run.h"
#include "trophies/password_digest.h"
#include "trophies/scramble.h"

#include <gtest/gtest.h>

namespace {

using namespace menu_run;
using testing_support::LocalHttpServer;

// The profile, then the name, the password and the button.
const char* const kSendTrophies =
    "2.00 click 512 308\n"       // the main menu's Profile
    "5.40 click 512 168\n"       // the name field
    "+0.1 text Ann\n"
    "+0.2 click 512 218\n"       // the password field
    "+0.1 text Pw9xq\n"
    "+0.2 click 512 478\n";      // Send trophies

void SetServer(const GameFolder& game, const std::string& host) {
    std::string config = ReadFile(game.InitialConfigPath());
    const std::size_t at = config.find("\nserver_host=");
    ASSERT_NE(at, std::string::npos) << config;
    config.replace(at + 1, config.find('\n', at + 1) - at - 1, "server_host=" + host);
    WriteFile(game.InitialConfigPath(), config);
}

TEST(TrophyRun, ProfileSendsTheTrophiesAndShowsTheAnswer) {
    LocalHttpServer server(LocalHttpServer::Reply(200, "hall\nCODE=4&URL=http://hall.example/ann"));
    GameFolder game;
    SetServer(game, server.Address());
    const MenuRun run = RunMenus(game, kSendTrophies, 8.5, false, "trophies ");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_EQ(Joined(run.lines), "trophies sending 2 \n"
                                 "trophies answer NOTACCEPTED http://hall.example/ann \n")
        << run.log;

    const std::vector<LocalHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].uri, "/hall/post");
    std::string body = requests[0].body;
    ASSERT_TRUE(UnscrambleText(body)) << body;
    EXPECT_EQ(body, "<DATA><GAME id=\"larkspur-sample\"/><USER login=\"Ann\" pass=\"" + MakePasswordDigest("Pw9xq") +
                        "\" /><TROPHY param0=\"pond_first_find\" param1=\"First find at the pond\" param2=\"1\""
                        " param3=\"2026-12-01\" param4=\"10\" param5=\"trophy_pond\" param6=\"0\"/>"
                        "<TROPHY param0=\"lantern_lit\" param1=\"The lantern is lit\" param2=\"1\""
                        " param3=\"2026-12-02\" param4=\"25\" param5=\"trophy_lantern\" param6=\"0\"/></DATA>");
    // The password itself never leaves the game, nor goes to its log.
    EXPECT_EQ(run.log.find("Pw9xq"), std::string::npos);
}

TEST(TrophyRun, WithoutAServerTheProfileSaysSo) {
    GameFolder game;
    const MenuRun run = RunMenus(game, kSendTrophies, 7.0, false, "trophies ");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_EQ(Joined(run.lines), "trophies no server \n") << run.log;
}

}  // namespace
