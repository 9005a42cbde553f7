/*
 * Pays extra rewards out of the stored result of the last battle, which serves as both the proof
 * and the counter. Each handler loads that result, refuses unless its mode and outcome fit, and
 * records the use before replying. Doubling and chest opening meet in the result's opening count:
 * a double adds one, and each chest call takes one away. Quest progress is gathered in one object
 * per call and merged into the reply last.
 */
#include "server/ResultRewardFunctions.h"

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/ChestOpening.h"
#include "server/GameArgs.h"
#include "server/IntMaps.h"
#include "server/OpenBattle.h"
#include "server/PlayerGrants.h"
#include "server/QuestProgress.h"

namespace server {
namespace {

using nlohmann::json;

CloudResult GetRewardDouble(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    auto result = LastBattleResult(player);
    // The null test must stay first, since the later tests read through the result. Daily dungeon
    // results fail the mode test and so cannot be doubled.
    if (!result || !result->clear || result->doubled ||
        (result->mode != BattleMode::Stage && result->mode != BattleMode::Reverse))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // One outcome goes through all the grants below, so the reply's "Get" members show only this
    // second helping, not what the battle first gave.
    GrantOutcome again;
    GrantReward(player, RewardItemType::Gold, 0, static_cast<int>(result->gold), again);
    GrantReward(player, RewardItemType::Gem, 0, static_cast<int>(result->gems), again);
    GrantReward(player, RewardItemType::Heart, 0, static_cast<int>(result->hearts), again);
    // Pieces are summed, not cards: 3 pieces of one card and 2 of another count as 5 for the quest
    // event.
    int64_t pieces = 0;
    for (const auto& [card, count] : result->cards) {
        GrantCardPieces(player, card, count, again);
        pieces += count;
    }
    // The mark is saved with the result, so a second call is refused by the test at the top. The
    // extra opening is added only when there are chests, because an opening without any would be
    // refused anyway.
    result->doubled = true;
    if (!result->chests.empty()) result->openings += 1;
    StoreLastBattleResult(player, *result);

    QuestProgress progress(player);
    progress.Count(ProgressEvent::GoldGained, again.getGold);
    progress.Count(ProgressEvent::CardPiecesGained, pieces);
    json reply = {{"GetGold", again.getGold},
                  {"Gold", player.Currency("GO")},
                  {"GetFreeCash", again.getFreeCash},
                  {"FreeCash", player.Currency("FC")},
                  {"GetHeart", again.getHeart},
                  {"Heart", player.Currency("HE")},
                  {"GetCards", IntMapJson(again.getCards)},
                  {"Cards", again.cards},
                  {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)}};
    progress.AddTo(reply, {.achievements = true});
    return CloudResult::Reply(std::move(reply));
}

// One opening of the last result's chests, when that result is of this mode and row.
CloudResult OpenResultChest(CloudContext& ctx, BattleMode mode, const json& args, const char* idName) {
    auto rowId = args::Int(args, idName);
    PlayerStore& player = ctx.Player();
    auto result = LastBattleResult(player);
    // The id sent by the client only has to match the stored row; it never selects the chests. A
    // missing id is refused as well.
    if (!rowId || !result || result->mode != mode || result->rowId != *rowId || !result->clear ||
        result->openings <= 0 || result->chests.empty())
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // The lowered count is stored before the chests are opened. With 2 openings left, two calls
    // succeed and the third is refused; each opens the result's whole chest list.
    result->openings -= 1;
    StoreLastBattleResult(player, *result);
    QuestProgress progress(player);
    // The same progress object is passed to the opening and then to the reply, so whatever the
    // opening counts on it is reported.
    auto chest = OpenChests(ctx, progress, result->chests);
    if (!chest) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json reply = json::object();
    reply["Chest"] = std::move(*chest);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult OpenStageChest(CloudContext& ctx, const json& args) {
    return OpenResultChest(ctx, BattleMode::Stage, args, "stageId");
}
CloudResult OpenReverseChest(CloudContext& ctx, const json& args) {
    return OpenResultChest(ctx, BattleMode::Reverse, args, "reverseId");
}
CloudResult OpenDailyDungeonChest(CloudContext& ctx, const json& args) {
    return OpenResultChest(ctx, BattleMode::DailyDungeon, args, "dailyDungeonId");
}

CloudResult OpenFirstFailChest(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    auto result = LastBattleResult(player);
    // The flag works by being stored at all, whatever its text. A loss in another mode does not
    // qualify, nor does a stage loss followed by a different battle result.
    if (player.UserData("IsFirstFail") || !result || result->mode != BattleMode::Stage || result->clear)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const std::vector<int>& chests = DataManager::GameSettings().SuccessiveFailRewardIds;
    // This test comes before the flag is set, so an empty setting does not use up the account's
    // single chance, and before front(), which is undefined on an empty vector.
    if (chests.empty()) {
        engine::Log::Error("OpenFirstFailChest: the settings name no SuccessiveFailRewardIds");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    player.SetUserData("IsFirstFail", "1");
    QuestProgress progress(player);
    auto chest = OpenChests(ctx, progress, chests.front());
    if (!chest) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json reply = json::object();
    reply["Chest"] = std::move(*chest);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterResultRewardFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetRewardDouble", GetRewardDouble);
    server.RegisterCloudFunction("OpenStageChest", OpenStageChest);
    server.RegisterCloudFunction("OpenReverseChest", OpenReverseChest);
    server.RegisterCloudFunction("OpenDailyDungeonChest", OpenDailyDungeonChest);
    server.RegisterCloudFunction("OpenFirstFailChest", OpenFirstFailChest);
}

}  // namespace server
