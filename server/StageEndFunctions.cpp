/*
 * Settles the end of a stage or reverse battle. Each handler reads the outcome, matches it to the
 * player's open battle, finds the table row and has the end verified; after that it hands over to
 * Settle, which does the recording and granting. Both kinds of row are reduced to a StageLikeRow,
 * so one settlement serves both modes. Settle closes the battle, records the play, grants the
 * rewards or counts the loss, stores the result and builds the reply from the state after those
 * writes.
 */
#include "server/StageEndFunctions.h"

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
#include "server/StageProgress.h"
#include "server/StageRankings.h"

namespace server {
namespace {

using nlohmann::json;

constexpr int64_t kFailOfferSeconds = 24 * 3600;

// What settlement needs of either kind of row. For a reverse battle the id, first-clear reward and
// reward group are the reverse row's own, while `stage` is the stage row it refers to. The pointer
// is borrowed from the tables and must not be null.
struct StageLikeRow {
    BattleMode mode;
    int rowId;
    const StageProto* stage;          // gold range, experience, stage number and difficulty
    RewardItemType firstClearType;
    int firstClearId, firstClearCount, rewardGroup;
};

// Counts a loss in a row; true when it opens the fail offer (then the count starts again).
bool CountLoss(PlayerStore& player, BattleMode mode, int64_t now) {
    const int condition = DataManager::GameSettings().FailGiftChestCondition;
    const int64_t losses = UserDataInt(player, "SuccessiveFailCount", 0) + 1;
    // With a condition of 3 the losses 1 and 2 are stored here; the third fails 3 < 3, falls
    // through and opens the offer. A condition of 0 or less never opens one, though the count
    // still rises.
    if (condition <= 0 || losses < condition) {
        player.SetUserData("SuccessiveFailCount", std::to_string(losses));
        return false;
    }
    player.SetUserData("SuccessiveFailCount", "0");
    json offers = UserDataJson(player, "HiddenStore");
    if (!offers.is_object()) offers = json::object();
    // Replaces just this mode's entry, so an offer of the other mode stays. An older entry of the
    // same mode gets a new end time and counts as not bought again.
    offers[mode == BattleMode::Stage ? "Stage" : "Reverse"] = {{"Time", FormatIsoUtc(now + kFailOfferSeconds)},
                                                               {"IsBuy", false}};
    player.SetUserData("HiddenStore", offers.dump());
    return true;
}

CloudResult Settle(CloudContext& ctx, const StageLikeRow& row, bool clear, int stars) {
    PlayerStore& player = ctx.Player();
    // The battle is closed before anything is granted, because a repeated end must find no open
    // battle to match.
    CloseOpenBattle(player);
    const char* recordsKey = row.mode == BattleMode::Stage ? "CurrentStageList" : "CurrentReverseList";
    json records = StageRecords(player, recordsKey);
    // `best` is the star count before this play; the first-clear reward and the talismans both
    // depend on it. A loss passes 0, which adds a try and leaves the stars as they were.
    const int best = RecordPlay(records, row.rowId, *row.stage, clear ? stars : 0);
    if (clear) OpenNextRecord(records, row.mode, *row.stage);
    player.SetUserData(recordsKey, records.dump());

    BattleGrant grant;
    // A loss gains no experience, so the reply then carries these present values.
    ExperienceGain experience{false, player.Statistic("PlayerExp").value_or(0), player.Statistic("PlayerLevel").value_or(1)};
    int talismans = 0;
    bool failGift = false;
    QuestProgress progress(player);
    if (clear) {
        GrantBattleReward(player, RewardItemType::Gold, 0,
                          DrawAmount(row.stage->GetGoldMin, row.stage->GetGoldMax, ctx.Random()), grant);
        // A clear stores at least one star, so a best of 0 means the row was never cleared,
        // however many tries were lost.
        if (best == 0) GrantBattleReward(player, row.firstClearType, row.firstClearId, row.firstClearCount, grant);
        RollRewardGroup(player, row.rewardGroup, row.stage->Level, ctx.Random(), grant);
        experience = AddExperience(player, row.stage->GetExp);
        // Only the rise pays: from 1 star to 3 gives 2 talismans, while 2 stars after a best of 3
        // would be -1 and is held at 0.
        talismans = std::max(0, stars - best);
        if (talismans > 0)
            player.SetUserData("TalismanCount", std::to_string(UserDataInt(player, "TalismanCount", 0) + talismans));
        player.SetUserData("SuccessiveFailCount", "0");
        RaiseStageStatistic(player, row.mode, row.stage->Level, row.stage->Stage);
        progress.Count(row.mode == BattleMode::Stage ? ProgressEvent::StageCleared : ProgressEvent::ReverseCleared);
        // Counted after all the grants, which share one `grant`, so the total is not just the gold
        // drawn from the stage's range.
        progress.Count(ProgressEvent::GoldGained, grant.granted.getGold);
        progress.Count(ProgressEvent::TalismansGained, talismans);
        int64_t pieces = 0;
        for (const auto& [card, count] : grant.granted.getCards) pieces += count;
        progress.Count(ProgressEvent::CardPiecesGained, pieces);
    } else {
        failGift = CountLoss(player, row.mode, ctx.NowSeconds());
    }

    // Must follow the grants, since the stored result is made from what they collected.
    StoreLastBattleResult(player, ResultOf(row.mode, row.rowId, clear, grant));

    json reply = {{"GetGold", grant.granted.getGold},
                  {"GetFreeCash", grant.granted.getFreeCash},
                  {"GetHeart", grant.granted.getHeart},
                  {"GetCards", IntMapJson(grant.granted.getCards)},
                  {"Cards", grant.granted.cards},
                  {"Chests", IntMapJson(grant.chests)},
                  {"GetTalismanCount", talismans},
                  {"TalismanCount", UserDataInt(player, "TalismanCount", 0)},
                  {"Gold", player.Currency("GO")},
                  {"FreeCash", player.Currency("FC")},
                  {"Heart", player.Currency("HE")},
                  {"Stages", records},
                  {"FailGift", failGift},
                  {"FirstFail", row.mode == BattleMode::Stage && !clear && !player.UserData("IsFirstFail")},
                  {"IsLevelUp", experience.levelUp},
                  {"Exp", experience.exp},
                  {"Level", experience.level},
                  {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)}};
    // Judged before AddTo, so that what the judging changes can still go into this reply.
    progress.JudgeStoredRecords();   // stage records, and maybe the level, changed
    progress.AddTo(reply);   // the game writes each of the three records only when it is sent
    return CloudResult::Reply(std::move(reply));
}

// The outcome the body reports: a clear with 1 to 3 stars, or a loss with 0.
std::optional<std::pair<bool, int>> Outcome(const json& args) {
    auto clear = args::Bool(args, "clear");
    auto stars = args::Int(args, "starCount");
    if (!clear || !stars) return std::nullopt;
    // Stars must agree with the outcome: a clear with 0 stars and a loss with 2 are both refused.
    // The range is checked on the wide integer, before the cast to int below.
    if (*clear ? (*stars < 1 || *stars > 3) : *stars != 0) return std::nullopt;
    return std::pair{*clear, static_cast<int>(*stars)};
}

CloudResult EndBattle(CloudContext& ctx, const json& args) {
    auto stageId = args::Int(args, "stageId");
    auto outcome = Outcome(args);
    auto battle = stageId ? MatchingOpenBattle(ctx.Player(), BattleMode::Stage, static_cast<int>(*stageId)) : std::nullopt;
    if (!outcome || !battle) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const StageProto* stage = DataManager::AllStages().Find(static_cast<int>(*stageId));
    if (!stage) {
        // Logged because an open battle exists for this id, so the gap is in the tables and not in
        // the request.
        engine::Log::Error("EndBattle: no stage row " + std::to_string(*stageId));
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    // Comes before Settle, so a refused end grants nothing and leaves the records alone.
    if (auto refused = RefuseUnverifiedEnd(ctx, *battle, args, "EndBattle")) return *refused;
    return Settle(ctx,
                  {BattleMode::Stage, stage->ID, stage, stage->FirstClearItemType, stage->FirstClearItemID,
                   stage->FirstClearItemCount, stage->RewardGroupID},
                  outcome->first, outcome->second);
}

CloudResult EndReverseBattle(CloudContext& ctx, const json& args) {
    auto reverseId = args::Int(args, "reverseId");
    auto outcome = Outcome(args);
    auto battle =
        reverseId ? MatchingOpenBattle(ctx.Player(), BattleMode::Reverse, static_cast<int>(*reverseId)) : std::nullopt;
    if (!outcome || !battle) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const ReverseProto* reverse = DataManager::AllReverses().Find(static_cast<int>(*reverseId));
    // A missing reverse row and a reverse row without its stage both end as a null `stage`, so one
    // check covers them.
    const StageProto* stage = reverse ? reverse->StageProto() : nullptr;
    if (!stage) {
        engine::Log::Error("EndReverseBattle: no reverse or stage row for " + std::to_string(*reverseId));
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    if (auto refused = RefuseUnverifiedEnd(ctx, *battle, args, "EndReverseBattle")) return *refused;
    return Settle(ctx,
                  {BattleMode::Reverse, reverse->ID, stage, reverse->FirstClearItemType, reverse->FirstClearItemID,
                   reverse->FirstClearItemCount, reverse->RewardGroupID},
                  outcome->first, outcome->second);
}

}  // namespace

void RegisterStageEndFunctions(BackendServer& server) {
    server.RegisterCloudFunction("EndBattle", EndBattle);
    server.RegisterCloudFunction("EndReverseBattle", EndReverseBattle);
}

}  // namespace server
