/*
 * Claims the reward of one achievement row and opens the rows that follow it. The handler first
 * brings the stored records up to date, then checks the claim against them, marks the line
 * cleared, adds its successors and grants the reward. One QuestProgress object carries the state
 * through all these steps and finally adds the achievements to the reply.
 */
#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/QuestClaimFunctions.h"
#include "server/QuestProgress.h"
#include "server/RewardReply.h"

namespace server {

using nlohmann::json;

namespace {

CloudResult GetAchievementItem(CloudContext& ctx, const json& args) {
    auto clearId = args::Int(args, "clearID");
    const AchievementProto* row = clearId ? DataManager::Achievements().Find(static_cast<int>(*clearId)) : nullptr;
    if (!row) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    QuestProgress progress(player);
    progress.JudgeStoredRecords();   // state lines by the records as they stand now
    const std::string key = std::to_string(row->ID);
    const json& held = progress.Read(QuestRecord::Achievements);
    // A line missing from the player's record has not been opened yet, so its reward is refused
    // like an unreached one.
    if (!held.is_object() || !held.contains(key) || !held[key].is_object())
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (held[key].value("Clear", false)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    // Copied out as a number, since the successors below start from it after the record has been
    // edited.
    const int64_t point = held[key].value("Point", int64_t{0});
    if (point < row->Count) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    json& achievements = progress.Edit(QuestRecord::Achievements);
    achievements[key]["Clear"] = true;
    // The line goes on with the rows this one unlocks, from the progress reached so far.
    for (const auto& [id, next] : DataManager::Achievements())
        if (next.UnlockID == row->ID && !achievements.contains(std::to_string(id)))
            achievements[std::to_string(id)] = {{"ID", id}, {"Point", point}, {"Clear", false}};
    // Judged a second time because the lines just added were not there for the first pass.
    progress.JudgeStoredRecords();

    GrantOutcome outcome;
    GrantReward(player, row->RewardType, row->RewardID, row->RewardValue, outcome);
    // The reward itself can move quests on, so it is counted before AddTo writes the achievements
    // into the reply.
    progress.CountGrant(outcome);
    json reply = RewardReply(player, outcome);
    if (row->RewardType == RewardItemType::Skin) reply["SkinData"] = UserDataJson(player, "SkinID");
    progress.AddTo(reply, {.achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterAchievementFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetAchievementItem", GetAchievementItem);
}

}  // namespace server
