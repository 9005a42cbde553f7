#include "server/BattleStartFunctions.h"

#include <map>
#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"

namespace server {
namespace {

using nlohmann::json;

// The player's stage records: {rowId: {"stageNum","tryCount","starCount","level"}}.
json StoredJson(CloudContext& ctx, const char* key) {
    auto text = ctx.Player().UserData(key);
    if (!text) return json::object();
    json value = json::parse(*text, nullptr, false);
    return value.is_discarded() ? json() : value;
}

bool ClearedOnLevel(const json& records, int level, int stageNum) {
    if (!records.is_object()) return false;
    for (const auto& [id, record] : records.items()) {
        if (!record.is_object()) continue;
        if (record.value("level", -1) != level || record.value("starCount", 0) <= 0) continue;
        if (stageNum < 0 || record.value("stageNum", -1) == stageNum) return true;
    }
    return false;
}

bool IsUnlocked(const StageProto& stage, const json& records) {
    int level = static_cast<int>(stage.Level);
    if (stage.Stage <= 1) return level == 0 || ClearedOnLevel(records, level - 1, -1);
    return ClearedOnLevel(records, level, stage.Stage - 1) || ClearedOnLevel(records, level, stage.Stage);
}

CloudResult StartStageBattle(CloudContext& ctx, const json& args) {
    auto stageId = args::Int(args, "stageId");
    if (!DataManager::HasData() || !stageId) return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    const StageProto* stage = DataManager::AllStages().Find(static_cast<int>(*stageId));
    if (!stage || !IsUnlocked(*stage, StoredJson(ctx, "CurrentStageList")))
        return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);

    json reply = json::object();
    auto items = args::IntList(args, "itemList");
    if (!items) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (!items->empty()) {
        json held = StoredJson(ctx, "StageItem");
        if (!held.is_object()) held = json::object();
        for (int item : *items) {
            std::string key = std::to_string(item);
            int64_t count = held.contains(key) && held[key].is_number_integer() ? held[key].get<int64_t>() : 0;
            if (count <= 0) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
            held[key] = count - 1;
        }
        ctx.Player().SetUserData("StageItem", held.dump());
        reply["StageItem"] = held;
    }

    if (!ctx.Player().TrySpendCurrency("HE", stage->HeartConsumeCount))
        return CloudResult::Error(GameError::ERR_NOT_ENOUGH_HEART);
    reply["Heart"] = ctx.Player().Currency("HE");
    json quests = StoredJson(ctx, "DailyQuest");
    if (quests.is_object() && !quests.empty()) reply["DailyQuest"] = quests;
    return CloudResult::Reply(reply);
}

}  // namespace

void RegisterBattleStartFunctions(BackendServer& server) { server.RegisterCloudFunction("StartStageBattle", StartStageBattle); }

}  // namespace server
