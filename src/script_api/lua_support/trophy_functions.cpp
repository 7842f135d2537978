// The table "hge": the hall-of-fame record and its send to the server.
#include "common/common.h"
#include "lua_support/args.h"
#include "lua_support/trophy_objects.h"
#include "script_api/lua_support/hge_table.h"
#include "trophies/password_digest.h"
#include "trophies/server_reply.h"

#include <iterator>

// Constructed in this order and destroyed in the reverse one: the sender may
// still write to the logger while it waits for its worker.

namespace hge_api {

int set_time_out_for_server(lua_State* L) {
    const int seconds = ArgRounded(L, 1);
    if (seconds > 0) g_serverTimeOut = seconds;
    return 0;
}

int hall_of_fame_data_clear(lua_State*) {
    g_hallOfFameData.Clear();
    return 0;
}

int hall_of_fame_data_init_login(lua_State* L) {
    g_hallOfFameData.InitLogin(ArgText(L, 1), MakePasswordDigest(ArgText(L, 2)), ArgText(L, 3), ArgText(L, 4));
    return 0;
}

// A cost that is no number raises the record's standard runtime error, which
// reaches the script as an error that pcall can catch.
int hall_of_fame_data_add_trophy(lua_State* L) {
    g_hallOfFameData.AddTrophy(ArgText(L, 1), ArgText(L, 2), ArgText(L, 3), ArgText(L, 4), ArgText(L, 5),
                               ArgText(L, 6));
    return 0;
}

int async_send_data_to_server(lua_State* L) {
    g_trophySender.SendAsync(g_hallOfFameData, ArgText(L, 1), ArgText(L, 2), &g_trophyLogger,
                             static_cast<float>(g_serverTimeOut));
    return 0;
}

int is_server_respond(lua_State* L) {
    if (g_trophySender.GetState() != TrophySender::kFinished) {
        lua_pushboolean(L, false);
        lua_pushstring(L, "");
        lua_pushstring(L, "");
        return 3;
    }
    // The sender holds only the known codes: it reports any other answer of
    // a server as a system error, so no answer ends the game.
    const char* name = ResultCodeName(g_trophySender.GetResultCode());
    // Why the send ended so goes to the log once, as the scripts learn of
    // its end: the reason holds neither the request nor the reply.
    const std::string reason = g_trophySender.TakeResultReason();
    if (!reason.empty() && g_hge != nullptr) {
        g_hge->System_Log("trophy send: %s: %s", name != nullptr ? name : "?", reason.c_str());
    }
    lua_pushboolean(L, true);
    lua_pushstring(L, name);
    lua_pushstring(L, g_trophySender.GetResultUrl().c_str());
    return 3;
}

// This area's functions of the table "hge", each with its index in the table's order.
constexpr HgeFunction kTrophyEntries[] = {
    HGE_FUNCTION(1, set_time_out_for_server),
    HGE_FUNCTION(2, hall_of_fame_data_clear),
    HGE_FUNCTION(3, hall_of_fame_data_init_login),
    HGE_FUNCTION(4, hall_of_fame_data_add_trophy),
    HGE_FUNCTION(5, async_send_data_to_server),
    HGE_FUNCTION(6, is_server_respond),
};

}  // namespace hge_api

HgeArea hge_trophy_area() { return {hge_api::kTrophyEntries, std::size(hge_api::kTrophyEntries)}; }
