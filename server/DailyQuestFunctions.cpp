/*
 * Runs the daily quest calls: claiming a finished quest, paying gems to refill an emptied slot,
 * and opening the chest that quest points unlock. All three read the daily record through
 * QuestProgress, change a copy and write it back through Edit before adding the moved records to
 * the reply. Claiming leaves a slot with quest id -1, which the refill looks for, and raises the
 * total that the chest call checks.
 */
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/ChestOpening.h"
#include "server/DailyResetFunctions.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/QuestClaimFunctions.h"
#include "server/QuestProgress.h"
#include "server/RewardReply.h"

namespace server {

using nlohmann::json;

namespace {

// Quests claimed today ({"day": backend day, "ids": [...]}), so a refill never deals one again.
constexpr const char* kClaimedToday = "DailyQuestClaimed";

// A record from another day reads as empty, so yesterday's claims expire without being cleared. A
// missing or malformed id list also counts as no claims.
std::set<int> ClaimedToday(const PlayerStore& player, int64_t today) {
    json record = UserDataJson(player, kClaimedToday);
    std::set<int> ids;
    if (!record.is_object() || record.value("day", int64_t{-1}) != today || !record["ids"].is_array()) return ids;
    for (const json& id : record["ids"])
        if (id.is_number_integer()) ids.insert(id.get<int>());
    return ids;
}

// The pointer leads into `quest` itself, so a change made through it is part of what the caller
// later writes back. Null means the record has no usable slot list.
json* Slots(json& quest) {
    if (!quest.is_object() || !quest.contains("info") || !quest["info"].is_array()) return nullptr;
    return &quest["info"];
}

// An id of -1 marks an empty slot; an entry that isn't an object counts as empty too.
int QuestIdOf(const json& slot) { return slot.is_object() ? slot.value("questId", -1) : -1; }

// Pays out a quest that sits in a slot with enough points. The slot is emptied at once, so a
// second claim of the same quest finds no slot and is refused.
CloudResult GetDailyQuest(CloudContext& ctx, const json& args) {
    auto questId = args::Int(args, "questId");
    const DailyQuestProto* row = questId ? DataManager::DailyQuests().Find(static_cast<int>(*questId)) : nullptr;
    if (!row) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    QuestProgress progress(player);
    json quest = progress.Read(QuestRecord::Daily);
    json* slots = Slots(quest);
    if (!slots) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    auto slot = std::find_if(slots->begin(), slots->end(), [&](const json& s) { return QuestIdOf(s) == row->ID; });
    if (slot == slots->end() || slot->value("point", int64_t{0}) < row->Count)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    *slot = {{"questId", -1}, {"point", 0}};
    quest["totalPoint"] = quest.value("totalPoint", int64_t{0}) + row->RewardPoint;
    // Written back before the grant is counted: storing this copy afterwards could overwrite
    // progress counted in between.
    progress.Edit(QuestRecord::Daily) = quest;
    const int64_t today = BackendDay(ctx.NowSeconds());
    std::set<int> claimed = ClaimedToday(player, today);
    claimed.insert(row->ID);
    // ClaimedToday returned only today's ids, so this write also drops those of earlier days.
    player.SetUserDataJson(kClaimedToday, {{"day", today}, {"ids", claimed}});

    GrantOutcome outcome;
    GrantReward(player, row->RewardType, row->RewardID, row->RewardValue, outcome);
    progress.CountGrant(outcome);
    json reply = RewardReply(player, outcome);
    reply["ResultGold"] = player.Currency("GO");
    reply["ResultFreeCash"] = player.Currency("FC");
    if (row->RewardType == RewardItemType::Skin) reply["SkinData"] = UserDataJson(player, "SkinID");
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

// Fills the first empty slot for gems with a random quest that is neither in a slot nor claimed
// today.
CloudResult UpdateDailyQuest(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    QuestProgress progress(player);
    json quest = progress.Read(QuestRecord::Daily);
    json* slots = Slots(quest);
    if (!slots) return CloudResult::Error(GameError::ERR_QUEST_LIST_IS_FULL);
    auto empty = std::find_if(slots->begin(), slots->end(), [](const json& s) { return QuestIdOf(s) == -1; });
    if (empty == slots->end()) return CloudResult::Error(GameError::ERR_QUEST_LIST_IS_FULL);
    if (!player.TrySpendGems(DataManager::GameSettings().DailyQuestUpdatePay))
        return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);

    // Without the claimed ids, a quest just finished could be dealt and rewarded again on the same
    // day.
    std::set<int> excluded = ClaimedToday(player, BackendDay(ctx.NowSeconds()));
    for (const json& s : *slots) excluded.insert(QuestIdOf(s));
    std::vector<int> candidates;
    for (const auto& [id, row] : DataManager::DailyQuests())
        if (!excluded.count(id)) candidates.push_back(id);
    // The gems are already spent at this point; returning an error rolls the payment back.
    if (candidates.empty()) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Both bounds are inclusive, so 4 candidates give an index from 0 to 3. The empty check has to
    // come first, since size() - 1 would wrap around at zero.
    const size_t pick = std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(ctx.Random());
    *empty = {{"questId", candidates[pick]}, {"point", 0}};
    progress.Edit(QuestRecord::Daily) = quest;

    json reply = {{"FreeCash", player.Currency("FC")}, {"PayCash", player.Currency("PC")}};
    progress.AddTo(reply, {.daily = true});
    return CloudResult::Reply(std::move(reply));
}

// The quest chest after `current`: the next higher QuestPoint (ties by id); 0 after the last.
int NextQuestChest(const ChestProto& current) {
    const ChestProto* next = nullptr;
    auto after = [&](const ChestProto& a, const ChestProto& b) {
        return a.QuestPoint != b.QuestPoint ? a.QuestPoint > b.QuestPoint : a.ID > b.ID;
    };
    // Keeps the nearest chest that comes after `current`. With points 20 (id 1), 50 (id 2), 50 (id
    // 3) and 100 (id 4), the order is 1, 2, 3, 4 and then 0.
    for (const auto& [id, chest] : DataManager::Chests())
        if (chest.QuestPoint > 0 && after(chest, current) && (!next || after(*next, chest))) next = &chest;
    return next ? next->ID : 0;
}

CloudResult OpenDailyQuestChest(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    QuestProgress progress(player);
    json quest = progress.Read(QuestRecord::Daily);
    const ChestProto* chest = quest.is_object() ? DataManager::Chests().Find(quest.value("chestId", 0)) : nullptr;
    if (!chest || chest->QuestPoint <= 0) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Points are compared but not spent. With chests at 20 and 50 points, a total of 50 opens
    // both, one call after the other.
    if (quest.value("totalPoint", int64_t{0}) < chest->QuestPoint) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_POINT);

    quest["chestId"] = NextQuestChest(*chest);
    // The step to the next chest is stored before OpenChests works with the same progress object.
    // If the opening fails, the error return rolls this step back.
    progress.Edit(QuestRecord::Daily) = quest;
    auto opened = OpenChests(ctx, progress, chest->ID);
    if (!opened) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    progress.Count(ProgressEvent::DailyQuestChestOpened);
    json reply = json::object();
    reply["Chest"] = std::move(*opened);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterDailyQuestFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetDailyQuest", GetDailyQuest);
    server.RegisterCloudFunction("UpdateDailyQuest", UpdateDailyQuest);
    server.RegisterCloudFunction("OpenDailyQuestChest", OpenDailyQuestChest);
}

}  // namespace server
