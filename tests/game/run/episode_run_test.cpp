// The sample episode played by the built game, headless, with scripted mouse
// input: from the start through the splash, the menu and the selector to
// both all-found calls and the ending; again from that save, and once more
// after playing again; a coin left behind; and killed during a flight.
#include "menu_run.h"
#include "shots.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Where to click each hidden object, from the placements that the scene
// pictures were made with.
std::map<std::string, std::string> ClickPoints() {
    const std::string text = ReadFile(LARKSPUR_SOURCE_DIR "/assets/data/scripts/episode_1/placements.lua");
    std::map<std::string, std::string> points;
    const std::regex line(R"((\w+) = \{.*click = \{ (\d+), (\d+) \})");
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (std::regex_search(row, m, line)) points[m[1]] = m[2].str() + " " + m[3].str();
    }
    return points;
}

// The attic's objects, then the parlour's: the coins, pieces and the key.
const char* const kAttic[] = {"attic_coin_1",  "attic_coin_2", "hourglass_top", "hourglass_glass",
                              "hourglass_base", "clock_upper",  "clock_lower"};

const char* const kDialogOk = "512 388";
const char* const kMap = "420 688";
const char* const kBox = "485 495";
const char* const kHint = "900 684";

// The input of a whole play from the time the main menu takes clicks:
// the attic's objects, its dialog, the parlour's coins and cup, the saucer
// before the box is open, the key on the box, the saucer, the last dialog.
std::string PlayInput(double start) {
    auto p = ClickPoints();
    std::ostringstream in;
    double t = start;
    in << t << " click 512 228\n";                 // Play
    in << (t += 3.0) << " click 268 313\n";        // the attic on the map
    t += 3.0;
    for (const char* name : kAttic) in << (t += 0.5) << " click " << p[name] << "\n";
    in << (t += 8.5) << " click " << kDialogOk << "\n";
    in << (t += 0.5) << " click " << kMap << "\n";  // only when no dialog took us back
    in << (t += 3.5) << " click 756 313\n";        // the parlour on the map
    in << (t += 3.3) << " click " << kHint << "\n";
    in << (t += 0.7) << " click " << p["parlour_coin_1"] << "\n";
    in << (t += 0.5) << " click " << p["parlour_coin_2"] << "\n";
    in << (t += 0.5) << " click " << p["teacup_cup"] << "\n";
    in << (t += 0.5) << " click " << p["teacup_saucer"] << "\n";  // the closed box takes it
    in << (t += 0.5) << " click " << p["panel_key"] << "\n";
    in << (t += 0.1) << " move 420 300\n";
    in << (t += 0.9) << " click " << kBox << "\n";
    in << (t += 3.0) << " click " << p["teacup_saucer"] << "\n";
    in << (t += 7.5) << " click " << kDialogOk << "\n";
    return in.str();
}

// The input of a visit that clicks every object of both locations, going
// through the map.
std::string RevisitInput(double start) {
    auto p = ClickPoints();
    std::ostringstream in;
    double t = start;
    in << t << " click 512 228\n";
    in << (t += 3.0) << " click 268 313\n";
    t += 3.0;
    for (const char* name : kAttic) in << (t += 0.3) << " click " << p[name] << "\n";
    in << (t += 0.3) << " click " << kHint << "\n";
    in << (t += 0.5) << " click " << kMap << "\n";
    in << (t += 3.5) << " click 756 313\n";
    t += 3.0;
    for (const char* name : {"parlour_coin_1", "parlour_coin_2", "teacup_cup", "teacup_saucer"}) {
        in << (t += 0.3) << " click " << p[name] << "\n";
    }
    in << (t += 0.3) << " click " << kBox << "\n";
    in << (t += 0.5) << " click " << kMap << "\n";
    return in.str();
}

std::vector<std::string> EpisodeLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("episode ", 0) == 0 || line.rfind("menu screen", 0) == 0) lines.push_back(line);
    }
    return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& start) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

std::string Save(const GameFolder& game) { return ReadFile(game.PlayerDir() + "user_data.tbl"); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines from the first that starts with `from` on (all when none does),
// or those before it.
std::vector<std::string> Split(const std::vector<std::string>& lines, const std::string& from, bool after) {
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind(from, 0) != 0) ++at;
    if (at == lines.size()) at = 0;
    return after ? std::vector<std::string>(lines.begin() + static_cast<long>(at), lines.end())
                 : std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(at));
}

TEST(EpisodeRun, TheSampleEpisodeIsPlayedToItsEndAndCanBePlayedAgain) {
    GameFolder game;
    // The whole play; then the ending's Main menu and the profile.
    WriteFile(game.DataHome() + "/play.txt", PlayInput(9.5) + "52.5 click 652 478\n55.5 click 512 278\n");
    auto result = game.Run(60.0, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/play.txt"}}, 300);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string log = ReadFile(game.PlayerDir() + "game.log");
    const std::vector<std::string> lines = EpisodeLines(log);
    const std::string all = menu_run::Joined(lines);
    // The screens entered, in order, and the money each time.
    const std::vector<std::string> expected = {
        "menu screen g_main_screen entered ",
        "episode load g_episode_1_selector ",
        "episode screen g_episode_1_selector entered money 0 ",
        "episode screen g_loc_attic entered money 0 ",
        "episode panel attic_key money 60 ",
        "episode all found g_loc_attic interactive_item_on_location money 60 ",
        "episode dialog g_loc_attic The attic is searched! ",
        "episode screen g_episode_1_selector entered money 60 ",
        "episode map g_loc_attic All found ",
        "episode map g_loc_parlour  ",
        "episode screen g_loc_parlour entered money 60 ",
        "episode click wrong  money 65 ",  // the saucer, while the box is shut
        "episode used box money 80 ",
        "episode box opened box ",
        "episode all found g_loc_parlour search_item money 90 ",
        "episode dialog g_loc_parlour The parlour is searched! ",
        "episode finished money 90 ",
        "episode screen g_episode_1_selector entered money 90 ",
        "episode map g_loc_parlour All found ",
        "episode ending shown ",
        "menu screen g_main_screen entered ",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        if (at < expected.size() && line == expected[at]) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing: " << (at < expected.size() ? expected[at] : "") << "\n" << all;
    EXPECT_EQ(Count(lines, "episode coin "), 4) << all;
    EXPECT_EQ(Count(lines, "episode piece "), 7) << all;
    // The last piece of each room says so as it is taken, long before the
    // room's dialog: the tip comes in the same frame as the click.
    for (const char* last : {"episode piece clock_lower ", "episode piece teacup_saucer "}) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(last, 0) == 0; });
        ASSERT_TRUE(it != lines.end() && it + 1 != lines.end()) << last << "\n" << all;
        EXPECT_EQ((it + 1)->rfind("episode tip ", 0), 0u) << last << "\n" << all;
        EXPECT_NE((it + 1)->find(" That was the last object! "), std::string::npos) << all;
    }
    EXPECT_EQ(Count(lines, "episode tip g_loc_attic That was the last object!"), 1) << all;
    EXPECT_EQ(Count(lines, "episode click right"), 12) << all;
    // Each piece's reward effect is shipped; the finished episode counts in
    // the profile's progress.
    EXPECT_FALSE(Has(log, "can't find emitter")) << log;
    // The sample's tables hold nothing that the game passes over.
    EXPECT_FALSE(Has(log, "WARNING")) << log;
    EXPECT_TRUE(Has(log, "\nuser progress 0.5 House searched; lantern for sale. \n")) << log;
    // The save: the money, every find, the key used up.
    const std::string save = Save(game);
    EXPECT_TRUE(Has(save, "[\"money\"] = 90,")) << save;
    EXPECT_TRUE(Has(save, "[\"key\"] = \"deleted\",")) << save;
    EXPECT_TRUE(Has(save, "[\"episode_1_complete\"] = true,")) << save;
    for (const char* id : {"attic_coin_1", "parlour_coin_2", "hourglass", "clock", "teacup", "box", "attic_key",
                           "teacup_saucer"}) {
        EXPECT_TRUE(Has(save, std::string("[\"") + id + "\"] = \"\",")) << id << "\n" << save;
    }
    EXPECT_TRUE(Has(save, "[\"mouse_selection_id\"] = \"\",")) << save;

    // Again from that save: both locations are done and nothing is left, and
    // the hint says so. Then Play again on the map: the attic's first coin
    // is there to find, and pays, once more.
    auto p = ClickPoints();
    WriteFile(game.DataHome() + "/again.txt", RevisitInput(9.5) + "30.0 click 376 648\n31.0 click 268 313\n34.0 click " +
                                                  p["attic_coin_1"] + "\n");
    result = game.Run(37.0, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/again.txt"}}, 300);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> both = EpisodeLines(ReadFile(game.PlayerDir() + "game.log"));
    const std::vector<std::string> again = Split(both, "episode play again", false);
    const std::vector<std::string> replay = Split(both, "episode play again", true);
    const std::string againAll = menu_run::Joined(both);
    EXPECT_EQ(Count(again, "episode screen g_loc_attic entered money 90"), 1) << againAll;
    EXPECT_EQ(Count(again, "episode screen g_loc_parlour entered money 90"), 1) << againAll;
    EXPECT_EQ(Count(again, "episode all found before"), 2) << againAll;
    EXPECT_EQ(Count(again, "episode tip g_loc_attic Nothing left here"), 1) << againAll;
    EXPECT_EQ(Count(again, "episode click wrong"), 12) << againAll;
    for (const char* found : {"episode click right", "episode coin", "episode piece", "episode panel", "episode used",
                              "episode all found g_", "episode dialog"}) {
        EXPECT_EQ(Count(again, found), 0) << found << "\n" << againAll;
    }
    ASSERT_EQ(Count(replay, "episode play again money 90"), 1) << againAll;
    EXPECT_EQ(Count(replay, "episode map g_loc_attic  "), 1) << againAll;
    EXPECT_EQ(Count(replay, "episode coin attic_coin_1 money 95"), 1) << againAll;
    const std::string replayed = Save(game);
    EXPECT_TRUE(Has(replayed, "[\"money\"] = 95,")) << replayed;
    EXPECT_FALSE(Has(replayed, "[\"key\"]")) << replayed;
    EXPECT_FALSE(Has(replayed, "[\"hourglass\"]")) << replayed;
    EXPECT_TRUE(Has(replayed, "[\"episode_1_complete\"] = true,")) << replayed;
}

// A coin left behind: the room's dialog says what is left, the map too; the
// next visit's hint says only coins are left, and the coin found then adds
// its price without the dialog (which would end the visit).
TEST(EpisodeRun, ACoinLeftBehindIsFoundOnALaterVisitWithoutTheDialog) {
    GameFolder game;
    menu_run::WithoutSplash(game);
    auto p = ClickPoints();
    std::ostringstream in;
    in << "1.7 click 512 228\n4.7 click 268 313\n";
    double t = 7.7;
    for (const char* name : kAttic) {
        if (std::string(name) != "attic_coin_2") in << (t += 0.5) << " click " << p[name] << "\n";
    }
    in << "19.7 click " << kDialogOk << "\n"
       << "23.2 click 268 313\n"                                  // the attic again
       << "26.2 click " << kHint << "\n"                          // only the coin is left
       << "27.0 click " << p["attic_coin_2"] << "\n"
       << "29.0 click " << kHint << "\n"                          // nothing is left
       << "32.0 click " << kMap << "\n";
    WriteFile(game.DataHome() + "/coin.txt", in.str());
    const auto result = game.Run(35.5, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/coin.txt"}}, 300);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> lines = EpisodeLines(ReadFile(game.PlayerDir() + "game.log"));
    const std::string all = menu_run::Joined(lines);
    const std::vector<std::string> expected = {
        "episode all found g_loc_attic interactive_item_on_location money 55 ",
        "episode dialog g_loc_attic All objects found! 1 coin still hides here. ",
        "episode map g_loc_attic All but 1 coin found ",
        "episode screen g_loc_attic entered money 55 ",
        "episode tip g_loc_attic Only coins are left here ",
        "episode coin attic_coin_2 money 60 ",
        "episode tip g_loc_attic Nothing left here ",
        "episode screen g_episode_1_selector entered money 60 ",
        "episode map g_loc_attic All found ",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        if (at < expected.size() && line == expected[at]) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing: " << (at < expected.size() ? expected[at] : "") << "\n" << all;
    EXPECT_EQ(Count(lines, "episode all found g_loc_attic"), 1) << all;
    EXPECT_EQ(Count(lines, "episode all found before g_loc_attic coin money 60"), 1) << all;
    EXPECT_EQ(Count(lines, "episode dialog"), 1) << all;
    EXPECT_EQ(Count(lines, "menu screen g_main_screen entered"), 1) << all;  // only at the start
}

// Links the folder's entries into `to`, but for those named in `own`.
void LinkAllBut(const std::string& from, const std::string& to, const std::set<std::string>& own) {
    testing_support::MakeDirs(to);
    for (const std::string& name : testing_support::ListFolder(from)) {
        if (own.count(name) == 0) {
            ASSERT_EQ(::symlink((from + "/" + name).c_str(), (to + "/" + name).c_str()), 0) << name;
        }
    }
}

// The sample game read from its folder rather than its pack, with a third
// location added as a script author adds one: its entry in the episode's
// list and its picture for the map. The cellar is the attic's scene with
// only its clock to find.
void AddCellar(const GameFolder& game) {
    const std::string source = LARKSPUR_SOURCE_DIR "/assets/data";
    const std::string data = game.ProgramDir() + "/assets/data";
    ASSERT_EQ(::unlink((game.ProgramDir() + "/assets.dat").c_str()), 0);
    ASSERT_EQ(::unlink(data.c_str()), 0);
    LinkAllBut(source, data, {"scripts", "res"});
    LinkAllBut(source + "/scripts", data + "/scripts", {"episode_1"});
    LinkAllBut(source + "/scripts/episode_1", data + "/scripts/episode_1", {"episode.lua"});
    LinkAllBut(source + "/res", data + "/res", {"episode_1.res"});
    std::string episode = ReadFile(source + "/scripts/episode_1/episode.lua");
    const std::size_t parlour = episode.find("table = \"g_loc_parlour\"");
    ASSERT_NE(parlour, std::string::npos);
    episode.insert(episode.find("},\n", parlour) + 3,
                   "\t{ file = \"assets/data/scripts/episode_1/cellar.lua\", table = \"g_loc_cellar\", "
                   "kind = \"location\", room = \"cellar\", thumb = \"ep1_cellar_thumb\" },\n");
    WriteFile(data + "/scripts/episode_1/episode.lua", episode);
    WriteFile(data + "/scripts/episode_1/cellar.lua",
              "dofile(\"assets/data/scripts/episode_1/attic.lua\")\n"
              "g_loc_cellar = {}\n"
              "for key, value in pairs(g_loc_attic) do g_loc_cellar[key] = value end\n"
              "g_loc_cellar.coins, g_loc_cellar.interactive_items = nil, nil\n"
              "g_loc_cellar.search_items = { g_loc_attic.search_items[2] }\n");
    WriteFile(data + "/res/episode_1.res",
              ReadFile(source + "/res/episode_1.res") +
                  "Sprite ep1_cellar_thumb { texture = \"assets/data/images/episode_1/attic_thumb.png\" "
                  "rect = 0, 0, 376, 227 resgroup = 20 }\n");
}

TEST(EpisodeRun, ALocationAddedToTheEpisodesListComesOntoTheMapWithItsState) {
    GameFolder game;
    menu_run::WithoutSplash(game);
    AddCellar(game);
    auto p = ClickPoints();
    // Three rooms stand in a row on the map; the cellar is the third.
    std::ostringstream in;
    in << "1.7 click 512 228\n4.7 click 852 336\n"
       << "7.7 click " << p["clock_upper"] << "\n8.2 click " << p["clock_lower"] << "\n"
       << "14.0 click " << kDialogOk << "\n";
    WriteFile(game.DataHome() + "/cellar.txt", in.str());
    const auto result = game.Run(17.0, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/cellar.txt"}}, 300);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string log = ReadFile(game.PlayerDir() + "game.log");
    const std::vector<std::string> lines = EpisodeLines(log);
    const std::string all = menu_run::Joined(lines);
    const std::vector<std::string> expected = {
        "episode map g_loc_attic  ",
        "episode map g_loc_parlour  ",
        "episode map g_loc_cellar  ",
        "episode screen g_loc_cellar entered money 0 ",
        "episode all found g_loc_cellar search_item money 20 ",
        "episode dialog g_loc_cellar The cellar is searched! ",
        "episode screen g_episode_1_selector entered money 20 ",
        "episode map g_loc_attic  ",
        "episode map g_loc_parlour  ",
        "episode map g_loc_cellar All found ",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        if (at < expected.size() && line == expected[at]) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing: " << (at < expected.size() ? expected[at] : "") << "\n" << all;
    EXPECT_EQ(Count(lines, "episode finished"), 0) << all;  // the attic and the parlour are left
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
}

// Starts the game headless on the virtual clock with the input; kills it
// (SIGKILL) as soon as `ready` holds for its save, and reports whether it did.
// The input takes the focus away at a time when the save is as `ready`
// wants it: the game then holds still (it runs no frame while unfocused), so
// a poller slowed by a loaded machine cannot miss that state.
bool KillWhen(const GameFolder& game, const std::string& input, bool (*ready)(const std::string& save)) {
    WriteFile(game.DataHome() + "/kill.txt", input);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", game.DataHome().c_str(), 1);
        ::setenv("LARKSPUR_HEADLESS", "1", 1);
        ::setenv("LARKSPUR_TIMESTEP", "0.01", 1);
        ::unsetenv("LARKSPUR_QUIT_AFTER");  // held unfocused, it waits for the kill
        ::setenv("LARKSPUR_INPUT_SCRIPT", (game.DataHome() + "/kill.txt").c_str(), 1);
        if (::chdir("/") != 0) ::_exit(127);
        const std::string binary = game.Binary();
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool killed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended by itself
        std::ifstream file(game.PlayerDir() + "user_data.tbl");
        std::stringstream save;
        save << file.rdbuf();
        if (ready(save.str())) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!killed) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return killed;
}

// The input's lines with one more, in the order of their times.
std::string WithLine(const std::string& input, double time, const std::string& event) {
    std::istringstream in(input);
    std::ostringstream out;
    std::string line;
    bool added = false;
    while (std::getline(in, line)) {
        if (!added && std::stod(line) > time) {
            out << time << " " << event << "\n";
            added = true;
        }
        out << line << "\n";
    }
    if (!added) out << time << " " << event << "\n";
    return out.str();
}

// The hourglass is whole and the key it released is on its way to the panel
// (from 13.0 to 14.5 s of the play below, on the virtual clock).
bool KeyInFlight(const std::string& save) {
    return Has(save, "[\"hourglass\"] = \"\",") && !Has(save, "[\"attic_key\"]");
}

TEST(EpisodeRun, AGameKilledDuringAFlightKeepsAllItFoundAndPaysForNothingTwice) {
    GameFolder game;
    menu_run::WithoutSplash(game);
    ASSERT_TRUE(KillWhen(game, WithLine(PlayInput(1.7), 13.75, "focus lost"), &KeyInFlight))
        << "the key was not in flight at 13.75 s";
    const std::string before = Save(game);
    ASSERT_TRUE(Has(before, "[\"hourglass\"] = \"\",")) << before;
    EXPECT_TRUE(Has(before, "[\"money\"] = ")) << before;
    // Started again, the player plays the episode through once more: what
    // was found stays found (the key is in the panel at once), and the money
    // ends where one whole play ends, whatever the kill cut short.
    WriteFile(game.DataHome() + "/again.txt", PlayInput(1.7));
    const auto result = game.Run(52.0, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/again.txt"}}, 300);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> lines = EpisodeLines(ReadFile(game.PlayerDir() + "game.log"));
    const std::string all = menu_run::Joined(lines);
    EXPECT_EQ(Count(lines, "episode panel"), 0) << all;  // the key did not fly again: it was in the panel
    EXPECT_EQ(Count(lines, "episode piece hourglass"), 0) << all;
    // The attic is done once: when the last of what was left is found, or
    // at once when the kill left nothing ("sync").
    EXPECT_EQ(Count(lines, "episode all found g_loc_attic"), 1) << all;
    EXPECT_EQ(Count(lines, "episode used box money"), 1) << all;
    EXPECT_EQ(Count(lines, "episode finished money 90"), 1) << all;
    const std::string after = Save(game);
    EXPECT_TRUE(Has(after, "[\"money\"] = 90,")) << after;
    EXPECT_TRUE(Has(after, "[\"key\"] = \"deleted\",")) << after;
}

}  // namespace

namespace {

// How many pixels of the box differ between two shots by more than a little.
int Changed(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const DWORD p = a.At(x, y), q = b.At(x, y);
            if (std::abs(Red(p) - Red(q)) + std::abs(Green(p) - Green(q)) + std::abs(Blue(p) - Blue(q)) > 24) ++changed;
        }
    }
    return changed;
}

// Pixels of the box near the golden key's colour.
int Golden(const Shot& s, int x0, int y0, int x1, int y1) {
    int golden = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) golden += Near(s.At(x, y), 195, 155, 60, 45) ? 1 : 0;
    }
    return golden;
}

TEST(EpisodeRun, SnapshotsShowTheLocationAFlightTheDialogItsShakeTheHintAndTheHeldItem) {
    // Drawn on a virtual display, which is slow: without the splash screen,
    // at 50 frames a second.
    GameFolder game;
    menu_run::WithoutSplash(game);
    auto p = ClickPoints();
    std::ostringstream in;
    const double b = 1.7 - 9.5;  // the times below are those of a run with the splash screen
    in << b + 9.5 << " click 512 228\n" << b + 12.5 << " click 268 313\n"
       << b + 15.3 << " snapshot\n";  // 1: the attic at its start (the README's docs/location_*.png)
    double t = b + 15.0;
    for (const char* name : kAttic) {
        in << (t += 0.5) << " click " << p[name] << "\n";
        if (std::string(name) == "hourglass_base") in << t + 0.25 << " snapshot\n";  // 2: pieces in flight
    }
    in << b + 27.4 << " snapshot\n"  // 3: the all-found dialog
       << b + 27.42 << " click 100 100\n" << b + 27.48 << " snapshot\n"  // 4, 5: the dialog shakes
       << b + 27.54 << " snapshot\n"
       << b + 28.0 << " click " << kDialogOk << "\n" << b + 30.9 << " click 756 313\n"
       << b + 34.2 << " click " << kHint << "\n" << b + 34.7 << " snapshot\n"  // 6: the hint at the cup
       << b + 34.9 << " click " << p["panel_key"] << "\n" << b + 35.0 << " move 420 300\n"
       << b + 35.7 << " snapshot\n";  // 7: the key held
    WriteFile(game.DataHome() + "/shots.txt", in.str());
    const auto result = game.RunOnOwnDisplay(b + 35.9, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/shots.txt"},
                                                       {"LARKSPUR_TIMESTEP", "0.02"},
                                                       {"LSAN_OPTIONS", "detect_leaks=0"}}, 500);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const Shot start = ReadShot(game.ProgramDir() + "/shot001.bmp");
    const Shot flight = ReadShot(game.ProgramDir() + "/shot002.bmp");
    const Shot dialog = ReadShot(game.ProgramDir() + "/shot003.bmp");
    const Shot hint = ReadShot(game.ProgramDir() + "/shot006.bmp");
    const Shot held = ReadShot(game.ProgramDir() + "/shot007.bmp");
    // The attic's plaster wall, and the key's slot glowing (wanted here).
    EXPECT_TRUE(Near(start.At(400, 60), 210, 192, 156, 12));
    EXPECT_GT(Changed(start, flight, 0, 0, 1024, 600), 300);  // pieces, coins and their trails move
    EXPECT_GT(Changed(start, dialog, 352, 234, 672, 434), 20000);  // the dialog over the scene
    // The shaking dialog's panel is as dark down the middle, where its two
    // halves meet, as beside it (above its text).
    for (const char* name : {"/shot004.bmp", "/shot005.bmp"}) {
        const Shot shaking = ReadShot(game.ProgramDir() + name);
        const DWORD panel = shaking.At(490, 250);
        EXPECT_LT(Red(panel), 60) << name;
        for (int x = 500; x < 525; ++x) {
            EXPECT_TRUE(Near(shaking.At(x, 250), Red(panel), Green(panel), Blue(panel), 6)) << name << " at x " << x;
        }
    }
    const Shot& parlour = hint;
    EXPECT_GT(Golden(parlour, 600, 650, 664, 714), 40);      // the found key in its slot
    EXPECT_LT(Golden(held, 600, 650, 664, 714), 10);         // ... which has left it
    EXPECT_GT(Golden(held, 340, 220, 500, 380), 100);        // ... for the pointer
    EXPECT_GT(Changed(held, hint, 300, 380, 400, 460), 10);  // the hint's sparks at the cup are gone
}

TEST(EpisodeRun, SnapshotsShowAPieceFillingItsItemInTheStrip) {
    GameFolder game;
    menu_run::WithoutSplash(game);
    auto p = ClickPoints();
    // The attic; its hourglass's top found; the top in place, its trail and
    // its "+10" gone.
    const std::string input = "1.7 click 512 228\n4.7 click 268 313\n7.0 snapshot\n7.2 click " +
                              p["hourglass_top"] + "\n12.0 snapshot\n";
    WriteFile(game.DataHome() + "/strip.txt", input);
    const auto result = game.RunOnOwnDisplay(12.2, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/strip.txt"},
                                                   {"LARKSPUR_TIMESTEP", "0.02"},
                                                   {"LSAN_OPTIONS", "detect_leaks=0"}}, 300);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const Shot before = ReadShot(game.ProgramDir() + "/shot001.bmp");
    const Shot after = ReadShot(game.ProgramDir() + "/shot002.bmp");
    // The hourglass's place in the strip (64 x 64 at 28, 652): the top's
    // band (its upper 18 rows) changes as the piece fills it, the rest
    // still shows what is missing.
    EXPECT_GT(Changed(before, after, 28, 652, 92, 670), 200);
    EXPECT_LT(Changed(before, after, 28, 676, 92, 716), 20);
}

// Pixels of the box near the face of a menu button.
int ButtonFace(const Shot& s, int x0, int y0, int x1, int y1) {
    int face = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) face += Near(s.At(x, y), 91, 57, 28, 6) ? 1 : 0;
    }
    return face;
}

TEST(EpisodeRun, SnapshotsShowThePurseAsItIsOnEnteringAScreenAndTheEndingAsOnePanel) {
    GameFolder game;
    menu_run::WithoutSplash(game);
    std::string input = PlayInput(1.7);
    // The map with no money yet; the map after the attic (60 coins), just
    // entered and 2.5 s later; the parlour just entered and 1.9 s later, before
    // its first coin lands; the ending.
    for (double at : {4.2, 21.0, 23.5, 25.0, 26.9, 44.0}) input = WithLine(input, at, "snapshot");
    WriteFile(game.DataHome() + "/shots.txt", input);
    const auto result = game.RunOnOwnDisplay(44.2, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/shots.txt"},
                                                   {"LARKSPUR_TIMESTEP", "0.02"},
                                                   {"LSAN_OPTIONS", "detect_leaks=0"}}, 500);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::vector<Shot> shots;
    for (int i = 1; i <= 6; ++i) shots.push_back(ReadShot(game.ProgramDir() + "/shot00" + std::to_string(i) + ".bmp"));
    // The purse's figures (the counter's box at 60, 16, 104 x 40) show the
    // money at once: they do not count up on a screen that is entered.
    EXPECT_GT(Changed(shots[0], shots[1], 60, 16, 164, 56), 20) << "the map shows the attic's coins";
    EXPECT_EQ(Changed(shots[1], shots[2], 60, 16, 164, 56), 0) << "the map's purse counted";
    EXPECT_EQ(Changed(shots[3], shots[4], 60, 16, 164, 56), 0) << "the parlour's purse counted";
    // The ending is one opaque panel over the rooms (the attic's picture lies
    // under its left part), and its buttons are the only ones: the map's
    // own make way.
    const Shot& ending = shots[5];
    EXPECT_TRUE(Near(ending.At(200, 300), 34, 22, 12, 3));
    EXPECT_TRUE(Near(ending.At(300, 420), 34, 22, 12, 3));
    EXPECT_GT(ButtonFace(ending, 252, 450, 492, 506), 500) << "the ending's Play again";
    EXPECT_EQ(ButtonFace(ending, 0, 606, 1024, 768), 0) << "a button under the ending";
}

}  // namespace
