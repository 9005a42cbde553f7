/*
 * Handles the claim of one side of a season-pass step. The handler checks the request against the
 * pass table and the player's record, marks the side taken, grants the reward and answers with the
 * records that changed. All refusals come before the first write.
 */
#include "server/ShamanPassFunctions.h"

#include <optional>
#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"
#include "server/RewardReply.h"

namespace server {

using nlohmann::json;

namespace {

// The first step in table order whose free reward is untaken; the last step when all are.
std::optional<int> CurrentStep(const json& record) {
    std::optional<int> last;
    for (const auto& [id, row] : DataManager::ShamanPasses()) {
        last = id;
        auto step = record.find(std::to_string(id));
        // A missing or malformed record counts as untaken, so the search stops at that step.
        if (step == record.end() || !step->is_object() || !step->value("isNormalBuy", false)) return id;
    }
    return last;
}

CloudResult GetShamanPassItem(CloudContext& ctx, const json& args) {
    auto passId = args::Int(args, "passId");
    auto isPass = args::Bool(args, "isPass");
    const ShamanPassProto* row = passId ? DataManager::ShamanPasses().Find(static_cast<int>(*passId)) : nullptr;
    if (!row || !isPass) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    // The claim works on the progress module's record, so what the reward then counts lands on it.
    QuestProgress progress(player);
    const json& record = progress.Read(QuestRecord::ShamanPass);
    const std::string key = std::to_string(row->ID);
    const json& step = record.at(key);   // every row has its record
    const char* taken = *isPass ? "isPassBuy" : "isNormalBuy";
    if (step.value(taken, false)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    // The paid side asks for a statistic of exactly 1; an absent one reads as 0.
    if (*isPass && player.Statistic("ShamanPass").value_or(0) != 1)
        return CloudResult::Error(GameError::ERR_SHAMANPASS_BUY);
    // Missing progress counts as 0. Progress equal to Count is enough.
    if (step.value("progress", int64_t{0}) < row->Count) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    auto current = CurrentStep(record);
    // With step 3 current, the free side opens for 3 alone and the paid side for 1 to 3. The paid
    // test compares ids, so it relies on ids rising in table order.
    const bool inReach = *isPass ? current && row->ID <= *current : current && row->ID == *current;
    if (!inReach) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    progress.Edit(QuestRecord::ShamanPass)[key][taken] = true;
    const RewardItemType type = *isPass ? row->PassRewardType : row->NormalRewardType;
    GrantOutcome outcome;
    GrantReward(player, type, *isPass ? row->PassRewardID : row->NormalRewardID,
                *isPass ? row->PassRewardValue : row->NormalRewardValue, outcome);
    // The grant itself can move quest and pass progress, so it is counted before AddTo puts the
    // records in the reply.
    progress.CountGrant(outcome);
    json reply = RewardReply(player, outcome);
    if (type == RewardItemType::Skin) reply["SkinData"] = UserDataJson(player, "SkinID");
    progress.AddTo(reply, {.daily = true, .achievements = true, .pass = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterShamanPassFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetShamanPassItem", GetShamanPassItem);
}

}  // namespace server
