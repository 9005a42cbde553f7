/*
 * Gives out the rewards of the infinite wave mode: a milestone's normal or pay reward, the gem
 * purchase that opens the pay rewards, and the reward for the day's clears. Each handler tests its
 * conditions before it grants anything, records that the reward was taken, and replies with the
 * resulting values so the client can update itself. They share the player's statistics: the
 * purchase sets InfiniteWaveRewardPay, which GetInfiniteWaveItem requires for a pay reward.
 */
#include "server/InfiniteWaveFunctions.h"

#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/NewAccount.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"
#include "server/RewardReply.h"

namespace server {

using nlohmann::json;

namespace {

CloudResult GetInfiniteWaveItem(CloudContext& ctx, const json& args) {
    auto rewardId = args::Int(args, "rewardId");
    auto isPay = args::Bool(args, "isPay");
    // A missing argument and an unknown id both end as a null row and give the same error; past
    // that test both optionals hold values.
    const InfiniteWaveProtoData* row =
        rewardId && isPay ? DataManager::InfiniteWaves().Find(static_cast<int>(*rewardId)) : nullptr;
    if (!row) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    // A statistic never written counts as 0, and reaching ConditionWave exactly is enough.
    if (player.Statistic("InfiniteWave").value_or(0) < row->ConditionWave)
        return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    if (*isPay && player.Statistic("InfiniteWaveRewardPay").value_or(0) == 0)
        return CloudResult::Error(GameError::ERR_INFINITEWAVE_PAY_REWARD_BUY);
    // A milestone added to the table after the player's last daily update has no record yet.
    json records = CompleteInfiniteWaveInfo(UserDataJson(player, "InfiniteWaveInfo"));
    // A reference into records, so the flag set through it is in both the stored data and the
    // reply.
    json& record = records[std::to_string(row->ID)];
    // The two flags are separate, so each milestone gives its normal and its pay reward once each,
    // in either order.
    const char* taken = *isPay ? "isPayBuy" : "isNormalBuy";
    if (record.value(taken, false)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);

    record[taken] = true;
    player.SetUserDataJson("InfiniteWaveInfo", records);
    QuestProgress progress(player);
    GrantOutcome outcome;
    if (*isPay)
        GrantReward(player, row->PassRewardType, row->PassRewardID, row->PassRewardValue, outcome);
    else
        GrantReward(player, row->NormalRewardType, row->NormalRewardID, row->NormalRewardValue, outcome);
    // Progress counts pieces, not different cards: 3 of one and 5 of another add 8.
    int64_t pieces = 0;
    for (const auto& [card, count] : outcome.getCards) pieces += count;
    progress.Count(ProgressEvent::CardPiecesGained, pieces);
    progress.Count(ProgressEvent::GoldGained, outcome.getGold);
    json reply = RewardReply(player, outcome);
    reply["InfiniteWave"] = records;
    progress.AddTo(reply, {.daily = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult BuyInfiniteWavePayReward(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    if (player.Statistic("InfiniteWaveRewardPay").value_or(0) != 0) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    if (!player.TrySpendGems(DataManager::GameSettings().InfiniteWavePayRewardPrice))
        return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);
    // Set only once the gems are spent; from then on a second purchase stops at the first test.
    player.SetStatistic("InfiniteWaveRewardPay", 1);
    return CloudResult::Reply(
        {{"PayCash", player.Currency("PC")}, {"FreeCash", player.Currency("FC")}, {"InfiniteWaveRewardPay", 1}});
}

// The statistic carries three states: above zero it is the number of clears to reward, zero means
// none yet, and below zero the reward has been taken.
CloudResult GetTodayInfiniteWaveReward(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    const int64_t count = player.Statistic("TodayInfiniteWaveClearCount").value_or(0);
    if (count == 0) return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    if (count < 0) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    // Each clear adds one gem to the base amount: a setting of 10 and 3 clears give 13.
    const int64_t gems = DataManager::GameSettings().TodayInfiniteWaveReward + count;
    player.AddCurrency("FC", gems);
    player.SetStatistic("TodayInfiniteWaveClearCount", -1);
    QuestProgress progress(player);
    progress.Count(ProgressEvent::TodayInfiniteWaveRewardTaken);
    json reply = {{"TodayInfiniteWaveClearCount", -1}, {"FreeCash", player.Currency("FC")}, {"GetFreeCash", gems}};
    progress.AddTo(reply, {.growQuests = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterInfiniteWaveFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetInfiniteWaveItem", GetInfiniteWaveItem);
    server.RegisterCloudFunction("BuyInfiniteWavePayReward", BuyInfiniteWavePayReward);
    server.RegisterCloudFunction("GetTodayInfiniteWaveReward", GetTodayInfiniteWaveReward);
}

}  // namespace server
