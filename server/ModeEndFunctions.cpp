/*
 * Ends a daily-dungeon or endless-wave battle and stores what it earned. Each handler looks up the
 * open battle its mode's start recorded, checks the request against it, and closes it once no
 * refusal can follow. Rewards, statistics and quest counts are written after that, and the reply
 * is built last from the updated records.
 */
#include "server/ModeEndFunctions.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/BattleEndCheck.h"
#include "server/BattleRewards.h"
#include "server/GameArgs.h"
#include "server/IntMaps.h"
#include "server/OpenBattle.h"
#include "server/QuestProgress.h"

namespace server {
namespace {

using nlohmann::json;

CloudResult EndDailyDungeonBattle(CloudContext& ctx, const json& args) {
    auto dungeonId = args::Int(args, "dailyDungeonId");
    auto clear = args::Bool(args, "clear");
    PlayerStore& player = ctx.Player();
    auto battle =
        dungeonId ? MatchingOpenBattle(player, BattleMode::DailyDungeon, static_cast<int>(*dungeonId)) : std::nullopt;
    // This tests that `clear` was sent, not that it is true: a lost battle sends false and passes.
    if (!clear || !battle) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const DailyDungeonProto* dungeon = DataManager::DailyDungeons().Find(static_cast<int>(*dungeonId));
    if (!dungeon) {
        engine::Log::Error("EndDailyDungeonBattle: no daily-dungeon row " + std::to_string(*dungeonId));
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    if (auto refused = RefuseUnverifiedEnd(ctx, *battle, args, "EndDailyDungeonBattle")) return *refused;
    // Closed after the last check, so a refused end can be sent again, and a second end after this
    // one finds no matching battle and cannot grant twice.
    CloseOpenBattle(player);
    BattleGrant grant;
    QuestProgress progress(player);
    // A loss skips the reward and the counting, but its battle is closed and its result stored all
    // the same.
    if (*clear) {
        GrantBattleReward(player, dungeon->RewardItemType, dungeon->RewardItemID, dungeon->RewardItemCount, grant);
        progress.Count(ProgressEvent::DailyDungeonCleared);
        progress.Count(ProgressEvent::GoldGained, grant.granted.getGold);
    }
    StoreLastBattleResult(player, ResultOf(BattleMode::DailyDungeon, dungeon->ID, *clear, grant));

    // The totals are read after the grant and so include it. The plays left are only read here,
    // because the start has already taken this one.
    json reply = {{"GetGold", grant.granted.getGold},
                  {"Gold", player.Currency("GO")},
                  {"GetFreeCash", grant.granted.getFreeCash},
                  {"FreeCash", player.Currency("FC")},
                  {"Chests", IntMapJson(grant.chests)},
                  {"RemainCount", UserDataInt(player, "DailyDungeonRemainCount",
                                              DataManager::GameSettings().DailyDungeonPlayCount)}};
    progress.AddTo(reply, {.achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult EndInfiniteWaveBattle(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    // An endless wave has no table row; 0 takes its place, as it does where the start opens the
    // battle.
    auto battle = MatchingOpenBattle(player, BattleMode::InfiniteWave, 0);
    auto wave = args::Int(args, "wave", 0);
    if (!battle || !wave) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // A clock that has gone back counts as no time passed, which still allows wave 1.
    const int64_t elapsed = std::max<int64_t>(0, ctx.NowSeconds() - battle->startedAt);
    // After 10 seconds the highest wave accepted is 1 + 10 / 3 = 4; wave 5 needs 12 seconds.
    if (*wave > 1 + elapsed / kMinSecondsPerWave) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (auto refused = RefuseUnverifiedEnd(ctx, *battle, args, "EndInfiniteWaveBattle")) return *refused;
    CloseOpenBattle(player);
    if (*wave > player.Statistic("InfiniteWave").value_or(0)) player.SetStatistic("InfiniteWave", *wave);
    const int64_t today = player.Statistic("TodayInfiniteWaveClearCount").value_or(0);
    // Today's count is the highest wave, not a sum: 5 and then 7 stores 7, and a later 3 changes
    // nothing. Without the first test a wave would overwrite the -1 of a reward already taken, and
    // it could be claimed again.
    if (today >= 0 && today < *wave) player.SetStatistic("TodayInfiniteWaveClearCount", *wave);
    json reply = {{"InfiniteWave", *wave}};
    QuestProgress progress(player);
    // The start's answer carries neither record, so the end answers what the start counted.
    progress.AddTo(reply, {.daily = true, .pass = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterModeEndFunctions(BackendServer& server) {
    server.RegisterCloudFunction("EndDailyDungeonBattle", EndDailyDungeonBattle);
    server.RegisterCloudFunction("EndInfiniteWaveBattle", EndInfiniteWaveBattle);
}

}  // namespace server
