/*
 * Starts a daily-dungeon or endless-wave battle: checks that the player may play, takes the hearts
 * and records the open battle that the mode's end will look for. The checks that only read come
 * first and the heart payment is the last condition, so no refusal follows once hearts are spent.
 * Quest counts come after the battle is opened, and the reply carries the hearts left.
 */
#include "server/ModeStartFunctions.h"

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/OpenBattle.h"
#include "server/PlayerGrants.h"
#include "server/PlayerWeekday.h"
#include "server/QuestProgress.h"
#include "server/SeasonWindow.h"

namespace server {

using nlohmann::json;

namespace {

// A player without the statistic counts as level 1.
int64_t AccountLevel(PlayerStore& player) { return player.Statistic("PlayerLevel").value_or(1); }

CloudResult StartDailyDungeonBattle(CloudContext& ctx, const json& args) {
    auto dungeonId = args::Int(args, "dailyDungeonId");
    if (!dungeonId) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const DailyDungeonProto* dungeon = DataManager::DailyDungeons().Find(static_cast<int>(*dungeonId));
    PlayerStore& player = ctx.Player();
    if (!dungeon || AccountLevel(player) < DataManager::GameSettings().DailyDungeonOpenLevel)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (static_cast<int>(dungeon->Day) != PlayerWeekday(player, ctx.NowSeconds()))
        return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    // Without a stored count the player has the full number of plays from the settings, the same
    // default the battle's end answers.
    const int64_t plays =
        UserDataInt(player, "DailyDungeonRemainCount", DataManager::GameSettings().DailyDungeonPlayCount);
    if (plays <= 0) return CloudResult::Error(GameError::ERR_DAILYDUNGEON_COUNT_ZERO);
    if (!player.TrySpendCurrency("HE", dungeon->HeartConsumeCount))
        return CloudResult::Error(GameError::ERR_NOT_ENOUGH_HEART);
    // The play is taken at the start, 3 left becoming 2, and the end does not give it back: a loss
    // costs a play just as a clear does.
    player.SetUserData("DailyDungeonRemainCount", std::to_string(plays - 1));
    json reply = json::object();
    // The end must name this same row id, or its lookup of the open battle fails.
    OpenNewBattle(ctx, {BattleMode::DailyDungeon, dungeon->ID, {}, ctx.NowSeconds(), std::nullopt, false}, nullptr, reply);
    QuestProgress progress(player);
    progress.Count(ProgressEvent::HeartsSpent, dungeon->HeartConsumeCount);
    progress.Count(ProgressEvent::DailyDungeonStarted);
    reply["Heart"] = player.Currency("HE");
    progress.AddTo(reply, {.daily = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult StartInfiniteWaveBattle(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    const GameSettingProto& settings = DataManager::GameSettings();
    if (AccountLevel(player) < settings.InfiniteWaveOpenLevel) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Checked before the payment, so a start refused during the season's reset window costs no
    // hearts.
    if (InSeasonResetWindow(ctx.Db(), ctx.Config(), "InfiniteWave", ctx.NowSeconds()))
        return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    if (!player.TrySpendCurrency("HE", settings.InfiniteHeartCount)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_HEART);
    json reply = json::object();
    // The end looks the battle up by mode and row 0, and the start time stored here bounds the
    // wave it may report: 30 seconds later, at most 1 + 30 / 3 = 11.
    OpenNewBattle(ctx, {BattleMode::InfiniteWave, 0, {}, ctx.NowSeconds(), std::nullopt, false}, nullptr, reply);
    QuestProgress progress(player);
    progress.Count(ProgressEvent::HeartsSpent, settings.InfiniteHeartCount);
    progress.Count(ProgressEvent::InfiniteWaveStarted);
    reply["Heart"] = player.Currency("HE");
    // What was counted above reaches the player with the battle's end, which answers the daily and
    // pass records.
    progress.AddTo(reply);
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterModeStartFunctions(BackendServer& server) {
    server.RegisterCloudFunction("StartDailyDungeonBattle", StartDailyDungeonBattle);
    server.RegisterCloudFunction("StartInfiniteWaveBattle", StartInfiniteWaveBattle);
}

}  // namespace server
