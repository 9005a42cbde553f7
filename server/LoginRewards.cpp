/*
 * Grants a row of a login calendar and lets the special calendar's day be claimed a second time.
 * The repeat reads nothing from the request: the day and its row come from the player's own
 * records.
 */
#include "server/LoginRewards.h"

#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/DailyResetFunctions.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/RewardReply.h"

namespace server {

using nlohmann::json;

json GrantLoginReward(PlayerStore& player, QuestProgress& progress, const DailyRewardProto& row, int dayNumber) {
    GrantOutcome outcome;
    GrantReward(player, row.ItemType, row.ItemID, row.Count, outcome);
    progress.CountGrant(outcome);
    json reply = RewardReply(player, outcome);
    reply["DailyRewardNum"] = dayNumber;
    return reply;
}

namespace {

CloudResult SpecialDailyRewardDouble(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    const int64_t today = BackendDay(ctx.NowSeconds());
    const int64_t taken = player.Statistic("SpecialDailyReward").value_or(0);
    const auto& calendar = DataManager::SpecialDailyRewards();
    // Both days default to -1, so a player who was never granted a special day does not match
    // today. The count must also lie within the calendar, since it picks the row below.
    if (UserDataInt(player, kSpecialRewardDay, -1) != today || UserDataInt(player, kSpecialRewardDoubledDay, -1) == today ||
        taken < 1 || taken > static_cast<int64_t>(calendar.size()))
        return CloudResult::Error(GameError::ERR_ALREADY_GOT_GIFT);
    // With today stored here, another call on the same day is refused by the check above.
    player.SetUserData(kSpecialRewardDoubledDay, std::to_string(today));
    QuestProgress progress(player);
    // The count starts at 1 and the entries at 0: a count of 3 grants entry 2 and answers day 3.
    json reply = GrantLoginReward(player, progress, calendar.EntryAt(static_cast<size_t>(taken - 1)).second,
                                  static_cast<int>(taken));
    progress.AddTo(reply, {.achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterLoginRewardFunctions(BackendServer& server) {
    server.RegisterCloudFunction("SpecialDailyRewardDouble", SpecialDailyRewardDouble);
}

}  // namespace server
