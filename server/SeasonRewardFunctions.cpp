/*
 * Pays a stored season record into the player's balances and closes it in the same call. The two
 * claims close it differently: one removes the record, the other keeps it with its flag turned on.
 * Both answer with current totals whether or not anything was paid.
 */
#include "server/SeasonRewardFunctions.h"

#include <algorithm>

#include "server/BackendServer.h"
#include "server/PlayerGrants.h"

namespace server {
namespace {

using nlohmann::json;

int64_t Amount(const json& record, const char* field) {
    // A missing, fractional or negative value becomes 0, so the callers skip the grant. The key is
    // checked first because reading an absent key of a const object is undefined.
    if (!record.is_object() || !record.contains(field) || !record[field].is_number_integer()) return 0;
    return std::max<int64_t>(0, record[field].get<int64_t>());
}

CloudResult GetInitPVPResultReward(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    const json pending = UserDataJson(player, "PVPRankReward");
    if (pending.is_object()) {
        if (int64_t gems = Amount(pending, "GemCount")) player.AddCurrency("FC", gems);
        if (int64_t bells = Amount(pending, "BellCount")) player.AddCurrency("HB", bells);
        player.RemoveUserData("PVPRankReward");
    }
    return CloudResult::Reply({{"FreeCash", player.Currency("FC")}, {"Bell", player.Currency("HB")}});
}

CloudResult GetInfiniteWaveResultReward(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    json pending = UserDataJson(player, "InfiniteWaveRankReward");
    // Only a real boolean false counts as pending; a missing flag, a 0 or the text "false" pays
    // nothing.
    if (pending.is_object() && pending.contains("isGet") && pending["isGet"] == false) {
        if (int64_t gems = Amount(pending, "count")) player.AddCurrency("FC", gems);
        // The flag is set even when the count was 0, so an empty reward is closed too.
        pending["isGet"] = true;
        player.SetUserData("InfiniteWaveRankReward", pending.dump());
    }
    return CloudResult::Reply({{"FreeCash", player.Currency("FC")}});
}

}  // namespace

void RegisterSeasonRewardFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetInitPVPResultReward", GetInitPVPResultReward);
    server.RegisterCloudFunction("GetInfiniteWaveResultReward", GetInfiniteWaveResultReward);
}

}  // namespace server
