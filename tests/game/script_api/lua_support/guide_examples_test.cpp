// The examples of the script authors' guides, docs/scripting.md and
// docs/locations.md, run as they stand against the sample game. The blocks
// that add to the sample are added to a copy of it and its pack is made again
// from the copy; the built game then plays, headless on the virtual clock,
// what the guides' walkthroughs build (the shop from the main menu and back,
// the cellar from the map to its own all-found dialog), while every location
// example and every episode example is loaded as the episode loads. Nothing
// may be missing: the log holds no warning, and no resource, sound or effect
// that could not be found. (The marks of the blocks: guide_blocks.h.)
#include "game/run/menu_run.h"
#include "guide_blocks.h"
#include "guide_pictures.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// What the guides' walkthroughs add that the play clicks.
const char* const kShopButton = "main_to_shop";  // on the main menu
const char* const kShopScreen = "g_shop_screen";
const char* const kShopBack = "shop_back";
const char* const kCellar = "g_loc_cellar";
const char* const kCellarOk = "cellar_done_ok";  // the OK of its all-found dialog

std::vector<guide::Block> GuideBlocks() {
    std::vector<guide::Block> blocks;
    for (const char* name : {"docs/scripting.md", "docs/locations.md"}) {
        for (const guide::Block& block : guide::ReadBlocks(std::string(LARKSPUR_SOURCE_DIR) + "/" + name, name)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

// Why a block cannot run as it is marked; "" when it can, or is text.
std::string Unrunnable(const guide::Block& b) {
    if (b.language == "text") return b.how.empty() ? "" : "a text block does not run";
    if (b.language == "res") return b.how == "end-of" && !b.target.empty() ? "" : "a resource block needs end-of=PATH";
    if (b.language != "lua") return "no language that runs (lua, res), nor text for a block that does not";
    if (b.how == "location" || b.how == "episode") return b.target.empty() ? "" : b.how + " takes no target";
    if ((b.how == "file" || b.how == "end-of") && !b.target.empty()) return "";
    if (b.how == "in" && b.target.find(':') != std::string::npos) return "";
    return "it says neither file=PATH, end-of=PATH, in=PATH:TABLE, location nor episode";
}

// The names of the sprites that a resource block defines.
std::vector<std::string> SpriteNames(const std::string& text) {
    std::vector<std::string> names;
    static const std::regex sprite(R"((?:^|\n)\s*Sprite\s+(\w+))");
    for (std::sregex_iterator it(text.begin(), text.end(), sprite), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
}

// A copy of the sample game, without its splash: its scripts and resource
// scripts copied, the rest of it linked, and no pack until Pack.
class GuideGame {
public:
    GuideGame() {
        menu_run::WithoutSplash(game_);
        const std::string data = Root() + "/assets/data";
        fs::remove(data);
        fs::remove(Root() + "/assets.dat");
        fs::create_directories(data);
        for (const auto& entry : fs::directory_iterator(fs::path(LARKSPUR_SOURCE_DIR) / "assets/data")) {
            const fs::path to = fs::path(data) / entry.path().filename();
            const std::string name = entry.path().filename();
            if (name == "scripts" || name == "res") {
                fs::copy(entry.path(), to, fs::copy_options::recursive);
            } else {
                fs::create_directory_symlink(entry.path(), to);
            }
        }
    }

    const testing_support::GameFolder& Game() const { return game_; }
    std::string Root() const { return game_.ProgramDir(); }

    // Adds a block of kind file, end-of or in to the copy.
    void Add(const guide::Block& b) {
        const std::size_t colon = b.how == "in" ? b.target.rfind(':') : std::string::npos;
        const std::string file = Root() + "/" + b.target.substr(0, colon);
        if (b.how == "file") {
            EXPECT_FALSE(Exists(file)) << b.where << ": the sample has " << b.target << " already";
            WriteFile(file, b.text);
            return;
        }
        ASSERT_TRUE(Exists(file)) << b.where << ": the sample has no " << b.target;
        std::string text = ReadFile(file);
        if (b.how == "end-of") {
            WriteFile(file, text + "\n" + b.text);
            return;
        }
        // Entries go before the brace that closes the table.
        const std::string table = b.target.substr(colon + 1);
        const std::size_t start = ("\n" + text).find("\n" + table + " = {");
        ASSERT_NE(start, std::string::npos) << b.where << ": " << b.target << ": no table " << table;
        std::size_t at = text.find('{', start);
        for (int depth = 0; at < text.size(); ++at) {
            if (text[at] == '{') ++depth;
            if (text[at] == '}' && --depth == 0) break;
        }
        ASSERT_LT(at, text.size()) << b.where << ": " << b.target << ": the table does not end";
        text.insert(text.rfind('\n', at) + 1, b.text);
        WriteFile(file, text);
    }

    // The episode's loader runs, before the episode's own: each location
    // example as a location of its own (beside a coin, since a location holds
    // an item), loaded and dropped; each episode example; and a look-up of
    // every sprite the resource blocks define. Each says so in the log.
    void AddExamplesToTheEpisode(const std::vector<guide::Block>& blocks) {
        std::string loader =
            "\n-- The guides' examples, loaded with the episode.\n"
            "local guideLoadEpisode = LoadNextEpisodeScreens\n"
            "function LoadNextEpisodeScreens(id)\n"
            "\thge.switch_resources(\"assets/data/res/episode_1.res\")\n"
            "\thge.load_interactive_items_common(g_interactive_items_common)\n"
            "\thge.load_interactive_items(g_interactive_items)\n";
        std::string episode;
        for (const guide::Block& b : blocks) {
            const std::string said = "\thge.log(\"guide example\", \"" + b.where + "\", ";
            if (b.how == "location") {
                const std::string table = "g_guide_" + std::regex_replace(b.where, std::regex("[^A-Za-z0-9]"), "_");
                const std::string file = "assets/data/scripts/guide/" + table + ".lua";
                WriteFile(Root() + "/" + file, "dofile(\"assets/data/scripts/episode_1/episode.lua\")\n" + table +
                                                   " = EpisodeLocation(\"ep1_attic_back\", {\n"
                                                   "coins = { { id = \"guide_coin\", sprite = \"ep1_coin\", "
                                                   "position = { 500, 100 } } },\n" +
                                                   b.text + "})\n");
                loader += "\thge.load_screen(\"" + file + "\", \"" + table + "\", \"location\")\n" + said +
                          "\"loaded\")\n\thge.delete_screen_by_id(\"" + table + "\")\n";
            } else if (b.how == "episode") {
                episode += "\tdo\n" + b.text + "\tend\n" + said + "\"ran\")\n";
            } else if (b.language == "res") {
                for (const std::string& name : SpriteNames(b.text)) loader += "\thge.sprite_get_rect(\"" + name + "\")\n";
            }
        }
        const std::string file = Root() + "/assets/data/scripts/episode_1/episode.lua";
        WriteFile(file, ReadFile(file) + loader + episode + "\tguideLoadEpisode(id)\nend\n");
    }

    // Makes the copy's pack, as the build makes the sample's.
    void Pack() const {
        const auto packed = testing_support::RunProcess(
            "/bin/bash", {std::string(LARKSPUR_SOURCE_DIR) + "/tools/assets/make_pack.sh", Root(), Root() + "/assets.dat"},
            {}, 120);
        EXPECT_EQ(packed.exit_code, 0) << packed.output;
    }

private:
    testing_support::GameFolder game_;
};

// The copy's scripts, run in a Lua state of their own with an `hge` that
// does nothing (but load_screen, which runs the screen's file), tell where
// the play clicks: the shop's buttons, Play, the cellar on the map and its
// dialog's OK ("<name> x y"), and the cellar's items in the order of play
// ("<when> <kind> <picture> x y rotation scale"): the coins and the pieces
// to find, each panel item to take and the usable item it is for, and the
// pieces that wait for a usable item.
const char* const kProbe = R"lua(
local root, shopButton, shopScreen, shopBack, cellar, cellarOk = ...
local run = dofile
function dofile(path)
	if string.sub(path, 1, 7) == "assets/" then path = root .. "/" .. path end
	return run(path)
end
hge = setmetatable({ load_screen = function(file) dofile(file) end },
                   { __index = function() return function() end end })
g_user_data, g_hotkey_actions = {}, {}
local out = {}
local function emit(...) out[#out + 1] = table.concat({ ... }, " ") end

local function find(controls, id, x, y)
	for _, control in ipairs(controls or {}) do
		local r = control.rect or { 0, 0, 0, 0 }
		if control.id == id then return x + r[1] + r[3] / 2, y + r[2] + r[4] / 2 end
		local cx, cy = find(control.controls, id, x + r[1], y + r[2])
		if cx ~= nil then return cx, cy end
	end
end
local function control(name, screen, id)
	local x, y = find(_G[screen] and _G[screen].controls, id, 0, 0)
	if x == nil then error("no control '" .. id .. "' on " .. screen) end
	emit(name, x, y)
end

dofile("assets/data/scripts/screen_main.lua")
control("shop", "g_main_screen", shopButton)
g_menu_button_actions[shopButton]()
control("shop_back", shopScreen, shopBack)
control("play", "g_main_screen", "main_to_episode")
g_menu_button_actions.main_to_episode()
LoadNextEpisodeScreens("g_episode_1_selector")
for index, id in ipairs(EPISODE_1_LOCATIONS) do
	if id == cellar then control("room", "g_episode_1_selector", "ep1_room_" .. index) end
end
control("ok", cellar, cellarOk)

local location = _G[cellar]
local function picture(when, kind, name, position, rotation, scale)
	position = position or { 0, 0 }
	emit(when, kind, name, position[1], position[2], rotation or 0, scale or 1)
end
for _, coin in ipairs(location.coins or {}) do
	picture("find", coin.sprite and "sprite" or "animation", coin.sprite or coin.animation, coin.position,
	        coin.rotation, coin.scale)
end
for _, item in ipairs(location.search_items or {}) do
	for _, piece in ipairs(item.pieces) do
		local when = piece.usable_item_id and "last" or "find"
		if piece.cut_sprite then
			picture(when, "sprite", piece.cut_sprite, piece.position)
		else
			picture(when, "sprite", piece.full_sprite, piece.position, piece.rotation, piece.scale)
		end
	end
end
local common = g_interactive_items_common
local slots = common.position_columns_pairs
for _, usable in ipairs(location.usable_items or {}) do
	for index, item in ipairs(g_interactive_items) do
		if item.id == usable.interact_on_id then
			local slot = slots[(index - 1) % #slots + 1]
			local row = math.floor((index - 1) / #slots)
			picture("take", "sprite", item.founded_sprite, { slot[1], slot[2] + row * (common.position_vertical_step or 64) })
		end
	end
	local at, offset = usable.position or { 0, 0 }, usable.highlight_pos or { 0, 0 }
	picture("use", "highlight", usable.highlight, { at[1] + offset[1], at[2] + offset[2] })
end
return table.concat(out, "\n")
)lua";

std::vector<std::vector<std::string>> Probe(const std::string& root) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::string text;
    if (luaL_loadstring(L, kProbe) == 0) {
        for (const char* arg : {root.c_str(), kShopButton, kShopScreen, kShopBack, kCellar, kCellarOk}) {
            lua_pushstring(L, arg);
        }
        if (lua_pcall(L, 6, 1, 0) == 0) text = lua_tostring(L, -1);
    }
    if (text.empty()) ADD_FAILURE() << "the guides' scripts: " << (lua_isstring(L, -1) ? lua_tostring(L, -1) : "?");
    lua_close(L);
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        lines.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    return lines;
}

// The input of the play: the shop and back, Play, the cellar on the map, its
// items, its dialog's OK; `end` is the time after the last event.
std::string PlayInput(const GuideGame& game, const std::vector<std::vector<std::string>>& probe, double* end) {
    guide::Pictures pictures;
    std::map<std::string, std::string> textures;
    for (const char* script : {"assets/data/res/static.res", "assets/data/res/episode_1.res"}) {
        guide::ReadPictures(game.Root(), script, &pictures, &textures);
    }
    guide::OpaquePoints points(game.Root(), game.Root() + "/../engine.log");
    std::map<std::string, std::string> at;                // a control's middle, by its name in the probe
    std::map<std::string, std::vector<std::string>> items;  // the points of the items, by when they are clicked
    for (const auto& line : probe) {
        if (line.size() == 3) at[line[0]] = line[1] + " " + line[2];
        if (line.size() != 7) continue;
        const auto picture = pictures.find(line[2]);
        float x = 0, y = 0;
        if (picture == pictures.end() || !points.Find(picture->second, &x, &y)) {
            ADD_FAILURE() << "no opaque point of '" << line[2] << "' to click";
            continue;
        }
        // A sprite of an item is drawn from its corner, an animation and a
        // highlight from their hot spots; turned and scaled about that point.
        if (line[1] != "sprite") x -= picture->second.hotX, y -= picture->second.hotY;
        const float turn = std::stof(line[5]) * 3.14159265f / 180.0f, scale = std::stof(line[6]);
        const float cx = std::stof(line[3]) + (x * std::cos(turn) - y * std::sin(turn)) * scale;
        const float cy = std::stof(line[4]) + (x * std::sin(turn) + y * std::cos(turn)) * scale;
        items[line[0]].push_back(std::to_string(cx) + " " + std::to_string(cy));
    }
    std::ostringstream in;
    double t = 1.7;
    in << t << " click " << at["shop"] << "\n";
    in << (t += 2.0) << " click " << at["shop_back"] << "\n";
    in << (t += 2.0) << " click " << at["play"] << "\n";
    in << (t += 3.0) << " click " << at["room"] << "\n";
    t += 2.5;
    for (const std::string& point : items["find"]) in << (t += 0.5) << " click " << point << "\n";
    // The found pieces land, their item leaves the strip and the twin it
    // releases flies into the panel.
    t += 8.0;
    for (std::size_t i = 0; i < items["take"].size() && i < items["use"].size(); ++i) {
        in << t << " click " << items["take"][i] << "\n";
        in << (t += 0.1) << " move 512 300\n";
        in << (t += 0.9) << " click " << items["use"][i] << "\n";
        t += 3.0;
    }
    for (const std::string& point : items["last"]) in << (t += 0.5) << " click " << point << "\n";
    in << (t += 3.0) << " click " << at["ok"] << "\n";
    *end = t + 3.0;
    return in.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GuideExamples, EveryBlockOfTheGuidesSaysHowItRuns) {
    const std::vector<guide::Block> blocks = GuideBlocks();
    EXPECT_GT(blocks.size(), 10u);
    for (const guide::Block& block : blocks) EXPECT_EQ(Unrunnable(block), "") << block.where;
}

// The scripting guide lists the resources that the static scripts define
// for any screen: every one of them, by its kind, and nothing else.
TEST(GuideExamples, TheListOfTheSamplesStaticResourcesIsTheSamples) {
    std::set<std::string> defined;  // "kind name"
    static const std::regex head(R"((?:^|\n)[ \t]*(\w+)[ \t]+(\w+)\s*(?::\s*\w+\s*)?\{)");
    for (const char* script : {"static.res", "static_menu.res", "static_audio.res"}) {
        const std::string text = std::regex_replace(
            ReadFile(std::string(LARKSPUR_SOURCE_DIR) + "/assets/data/res/" + script), std::regex(";[^\n]*"), "");
        for (std::sregex_iterator it(text.begin(), text.end(), head), end; it != end; ++it) {
            if ((*it)[1] != "Texture") defined.insert((*it)[1].str() + " " + (*it)[2].str());
        }
    }
    std::set<std::string> listed;
    static const std::regex row(
        R"(^\| (Sprite|Animation|Particle|Distortion|Font|Sound|Stream|Music|StringTable|Resource|Target) \| ([^|]+)\|)");
    static const std::regex name("`(\\w+)`");
    std::istringstream guide(ReadFile(std::string(LARKSPUR_SOURCE_DIR) + "/docs/scripting.md"));
    for (std::string line; std::getline(guide, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const std::string kind = m[1], names = m[2];
        for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it) {
            listed.insert(kind + " " + (*it)[1].str());
        }
    }
    for (const std::string& resource : listed) {
        EXPECT_EQ(defined.count(resource), 1u) << "the guide lists " << resource << ", which the sample lacks";
    }
    for (const std::string& resource : defined) {
        EXPECT_EQ(listed.count(resource), 1u) << "the guide does not list " << resource;
    }
}

TEST(GuideExamples, TheShopAndTheCellarWorkAsTheGuidesBuildThemAndEveryExampleLoads) {
    const std::vector<guide::Block> blocks = GuideBlocks();
    GuideGame game;
    for (const guide::Block& block : blocks) {
        if (block.how == "file" || block.how == "end-of" || block.how == "in") game.Add(block);
    }
    game.AddExamplesToTheEpisode(blocks);
    game.Pack();
    const auto probe = Probe(game.Root());
    ASSERT_FALSE(::testing::Test::HasFailure());
    double end = 0;
    const std::string input = PlayInput(game, probe, &end);
    WriteFile(game.Game().DataHome() + "/input.txt", input);
    const auto result =
        game.Game().Run(end, {{"LARKSPUR_INPUT_SCRIPT", game.Game().DataHome() + "/input.txt"}}, 300);
    const std::string log = ReadFile(game.Game().PlayerDir() + "game.log");
    ASSERT_EQ(result.exit_code, 0) << result.output << "\n" << log;

    // Nothing is missing: no warning, no resource or file not found.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        for (const char* fault : {"WARNING", "Warning", "can't", "Unsupported", "missed"}) {
            EXPECT_FALSE(Has(line, fault)) << line;
        }
    }
    // Every example of a location and of the episode loads with the episode.
    for (const guide::Block& block : blocks) {
        const std::string said = block.how == "location" ? " loaded" : block.how == "episode" ? " ran" : "";
        if (!said.empty()) {
            EXPECT_TRUE(Has(log, "guide example " + block.where + said)) << log;
        }
    }
    // The shop comes from the main menu and goes back; the cellar is on the
    // map, is played to its own dialog, whose OK goes back to the map, and
    // the map counts it as searched.
    const std::string shop = std::string("menu screen ") + kShopScreen + " entered";
    ASSERT_TRUE(Has(log, shop)) << input << log;
    EXPECT_TRUE(Has(log.substr(log.find(shop)), "menu screen g_main_screen entered")) << log;
    EXPECT_TRUE(Has(log, std::string("episode screen ") + kCellar + " entered")) << input << log;
    EXPECT_TRUE(Has(log, std::string("menu click ") + kCellarOk)) << input << log;
    EXPECT_TRUE(Has(log, std::string("episode map ") + kCellar + " All found")) << input << log;
}

}  // namespace
