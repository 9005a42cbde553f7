/*
 * Settles several clears of a stage or reverse stage in one call, without a battle. The two
 * handlers check the arguments, find the table row and reduce it to a SweptRow; Sweep then does
 * the shared work. Sweep makes its checks and takes the hearts before the first grant, draws the
 * rewards clear by clear into one GrantOutcome, and reports the sums to the quests and the reply.
 */
#include "server/AutoClearFunctions.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/BattleRewards.h"
#include "server/GameArgs.h"
#include "server/IntMaps.h"
#include "server/QuestProgress.h"
#include "server/StageProgress.h"

namespace server {
namespace {

using nlohmann::json;

// Holds what differs between the two kinds of clear. rowId is the key inside the player's record
// named by recordsKey; for a reverse stage it is the reverse row's id, while stage points to the
// stage row behind it.
struct SweptRow {
    int rowId;
    const StageProto* stage;   // gold range, experience, hearts and difficulty
    int rewardGroup;
    const char* recordsKey;
};

CloudResult Sweep(CloudContext& ctx, const SweptRow& row, int64_t count) {
    PlayerStore& player = ctx.Player();
    const GameSettingProto& settings = DataManager::GameSettings();
    const json records = StageRecords(player, row.recordsKey);
    const std::string key = std::to_string(row.rowId);
    // A row without a record counts as not cleared, and fewer stars than the maximum are refused
    // in the same way.
    if (!records.contains(key) || !records[key].is_object() ||
        records[key].value("starCount", 0) < settings.MaxStarCount)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // The range is checked before count is used in the product below, so a zero, negative or huge
    // count cannot distort the price.
    if (count < 1 || count > settings.SweepMaxCount) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // The whole price is taken at once: 3 clears at 5 hearts cost 15, and a player holding 14 is
    // refused rather than given two clears. The cast makes the product 64 bits wide.
    const int64_t hearts = static_cast<int64_t>(row.stage->HeartConsumeCount) * count;
    if (!player.TrySpendCurrency("HE", hearts)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_HEART);

    GrantOutcome granted;
    int64_t exp = 0;
    // Each clear makes its own draws, so three clears can give three different gold amounts and
    // drops. All of them add to the same outcome.
    for (int64_t i = 0; i < count; ++i) {
        GrantReward(player, RewardItemType::Gold, 0, DrawAmount(row.stage->GetGoldMin, row.stage->GetGoldMax, ctx.Random()),
                    granted);
        exp += row.stage->GetExp;
        for (const RewardDrop& drop : DrawRewardGroup(row.rewardGroup, row.stage->Level, ctx.Random()))
            GrantReward(player, drop.type, drop.itemId, drop.count, granted);
    }
    // The experience is added once as a sum, so the reply carries a single final level and one
    // level-up flag for all the clears.
    const ExperienceGain experience = AddExperience(player, exp);

    QuestProgress progress(player);
    progress.Count(ProgressEvent::HeartsSpent, hearts);
    progress.Count(ProgressEvent::AutoCleared, count);
    progress.Count(ProgressEvent::GoldGained, granted.getGold);
    // The counter takes card pieces, not different cards, so the amounts are summed over all
    // cards.
    int64_t pieces = 0;
    for (const auto& [card, n] : granted.getCards) pieces += n;
    progress.Count(ProgressEvent::CardPiecesGained, pieces);
    progress.JudgeStoredRecords();   // new cards and the level may reach a state quest

    json reply = {{"GetGold", granted.getGold},
                  {"Gold", player.Currency("GO")},
                  {"Heart", player.Currency("HE")},
                  {"GetCards", IntMapJson(granted.getCards)},
                  {"Cards", granted.cards},
                  {"Chests", IntMapJson(granted.chests)},
                  {"GetExp", exp},
                  {"Exp", experience.exp},
                  {"Level", experience.level},
                  {"IsLevelUp", experience.levelUp},
                  {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)}};
    progress.AddTo(reply, {.daily = true, .growQuests = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult StageAutoClear(CloudContext& ctx, const json& args) {
    auto stageId = args::Int(args, "stageId");
    auto count = args::Int(args, "count");
    if (!stageId || !count) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const StageProto* stage = DataManager::AllStages().Find(static_cast<int>(*stageId));
    if (!stage) return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    // For a plain stage the row that keys the record also supplies the reward group and the costs.
    return Sweep(ctx, {stage->ID, stage, stage->RewardGroupID, "CurrentStageList"}, *count);
}

CloudResult ReverseAutoClear(CloudContext& ctx, const json& args) {
    auto reverseId = args::Int(args, "reverseId");
    auto count = args::Int(args, "count");
    if (!reverseId || !count) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const ReverseProto* reverse = DataManager::AllReverses().Find(static_cast<int>(*reverseId));
    if (!reverse) return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    const StageProto* stage = reverse->StageProto();
    // The reverse row exists but its stage row does not, which is a gap in the tables and not a
    // player's mistake, so it is logged before the refusal.
    if (!stage) {
        engine::Log::Error("ReverseAutoClear: reverse row " + std::to_string(reverse->ID) + " has no stage row");
        return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    }
    // Stars and drops come from the reverse row, while hearts, gold range, experience and
    // difficulty come from its stage row.
    return Sweep(ctx, {reverse->ID, stage, reverse->RewardGroupID, "CurrentReverseList"}, *count);
}

}  // namespace

void RegisterAutoClearFunctions(BackendServer& server) {
    server.RegisterCloudFunction("StageAutoClear", StageAutoClear);
    server.RegisterCloudFunction("ReverseAutoClear", ReverseAutoClear);
}

}  // namespace server
