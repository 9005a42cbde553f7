/*
 * Lets a player claim the reward of one finished growth quest, or a day's bonus once that day's
 * quests are all claimed. Both handlers check the unlocked day, earlier claims and progress before
 * they change anything, then mark the claim and pass the rewards to GrantGrowRewards, which grants
 * them and builds the reply. One QuestProgress per call carries the quest records from the check
 * to the reply.
 */
#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/QuestClaimFunctions.h"
#include "server/QuestProgress.h"
#include "server/QuestStates.h"
#include "server/RewardReply.h"

namespace server {

using nlohmann::json;

namespace {

// User data holding the claimed bonus days, as an object from day number to true, such as {"3":
// true}; the reply carries it under the same name.
constexpr const char* kBonusDays = "GrowQuestSpecialData";

struct Reward {
    RewardItemType type;
    int id, count;
};

// Grants the rewards and answers the growth-quest reply members.
json GrantGrowRewards(PlayerStore& player, QuestProgress& progress, std::initializer_list<Reward> rewards) {
    GrantOutcome outcome;
    bool skin = false;
    for (const Reward& r : rewards) {
        GrantReward(player, r.type, r.id, r.count, outcome);
        skin |= r.type == RewardItemType::Skin;
    }
    // Counted before AddTo, so that quest progress made by the grant itself can be in the reply.
    progress.CountGrant(outcome);
    json reply = RewardReply(player, outcome);
    if (skin) reply["SkinData"] = UserDataJson(player, "SkinID");
    reply[kBonusDays] = UserDataJson(player, kBonusDays);
    progress.AddTo(reply, {.growQuests = true});
    return reply;
}

// Without the statistic the player counts as being on day 1: quests of day 1 can be claimed, those
// of day 2 cannot.
int64_t UnlockedDays(const PlayerStore& player) { return player.Statistic("GrowQuestDay").value_or(1); }

const json* RecordOf(const json& quests, int id) {
    auto it = quests.is_object() ? quests.find(std::to_string(id)) : quests.end();
    return it != quests.end() && it->is_object() ? &*it : nullptr;
}

CloudResult GetGrowQuestItem(CloudContext& ctx, const json& args) {
    auto id = args::Int(args, "id");
    const GrowQuestProto* row = id ? DataManager::GrowQuests().Find(static_cast<int>(*id)) : nullptr;
    PlayerStore& player = ctx.Player();
    if (!row || row->Day > UnlockedDays(player)) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    QuestProgress progress(player);
    progress.JudgeStoredRecords();   // state quests by the records as they stand now
    const json* record = RecordOf(progress.Read(QuestRecord::GrowQuests), row->ID);
    if (!record) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Tested before the target, so a repeated claim answers ERR_ALREADY_BUY whatever the points
    // are. A record without "Clear" counts as unclaimed, one without "Point" as 0.
    if (record->value("Clear", false)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    if (record->value("Point", int64_t{0}) < GrowQuestTarget(*row)) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    progress.Edit(QuestRecord::GrowQuests)[std::to_string(row->ID)]["Clear"] = true;
    return CloudResult::Reply(GrantGrowRewards(player, progress, {{row->RewardType, row->RewardID, row->RewardValue}}));
}

CloudResult GetGrowQuestSpecialItem(CloudContext& ctx, const json& args) {
    auto day = args::Int(args, "day");
    const GrowQuestSpecialProto* bonus = nullptr;
    if (day)
        for (const auto& [key, row] : DataManager::GrowQuestSpeicals())
            if (row.BonusDay == *day) {
                bonus = &row;
                break;
            }
    PlayerStore& player = ctx.Player();
    if (!bonus || bonus->BonusDay > UnlockedDays(player)) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json taken = UserDataJson(player, kBonusDays);
    // Anything but an object reads as no day claimed yet, and the write below replaces it.
    if (!taken.is_object()) taken = json::object();
    const std::string dayKey = std::to_string(bonus->BonusDay);
    if (taken.value(dayKey, false)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    QuestProgress progress(player);
    const json& quests = progress.Read(QuestRecord::GrowQuests);
    for (const auto& [key, row] : DataManager::GrowQuests()) {
        // Reaching a quest's target is not enough: GetGrowQuestItem must have set "Clear" by
        // paying out its reward. A quest of the day without a record blocks the bonus too.
        const json* record = row.Day == bonus->BonusDay ? RecordOf(quests, row.ID) : nullptr;
        if (row.Day == bonus->BonusDay && (!record || !record->value("Clear", false)))
            return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }

    taken[dayKey] = true;
    // Stored before GrantGrowRewards, which reads this user data back for the reply; written
    // later, the reply would lack the new day.
    player.SetUserDataJson(kBonusDays, taken);
    return CloudResult::Reply(GrantGrowRewards(player, progress,
                                               {{bonus->RewardType_01, bonus->RewardID_01, bonus->RewardCount_01},
                                                {bonus->RewardType_02, bonus->RewardID_02, bonus->RewardCount_02}}));
}

}  // namespace

void RegisterGrowQuestFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetGrowQuestItem", GetGrowQuestItem);
    server.RegisterCloudFunction("GetGrowQuestSpecialItem", GetGrowQuestSpecialItem);
}

}  // namespace server
