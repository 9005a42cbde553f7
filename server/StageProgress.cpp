#include "server/StageProgress.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

namespace {

bool Cleared(const json& record) { return record.is_object() && record.value("starCount", 0) > 0; }

// A record of the difficulty cleared; with stageNum >= 0 only that stage number counts.
bool ClearedOnLevel(const json& records, int level, int stageNum) {
    for (const auto& [id, record] : records.items()) {
        if (!Cleared(record) || record.value("level", -1) != level) continue;
        if (stageNum < 0 || record.value("stageNum", -1) == stageNum) return true;
    }
    return false;
}

bool InSequence(const StageProto& stage, const json& records) {
    int level = static_cast<int>(stage.Level);
    return stage.Stage <= 1 || ClearedOnLevel(records, level, stage.Stage - 1) ||
           ClearedOnLevel(records, level, stage.Stage);
}

const StageProto* StageRow(int stageNum, StageLevel level) {
    for (const auto& [id, row] : DataManager::AllStages())
        if (row.Stage == stageNum && row.Level == level) return &row;
    return nullptr;
}

}  // namespace

json StageRecords(const PlayerStore& player, const char* key) {
    json records = UserDataJson(player, key);
    return records.is_object() ? records : json::object();
}

bool IsStageUnlocked(const StageProto& stage, const json& records) {
    int level = static_cast<int>(stage.Level);
    if (stage.Stage <= 1) return level == 0 || ClearedOnLevel(records, level - 1, -1);
    return InSequence(stage, records);
}

bool IsReverseModeOpen(const json& stageRecords) {
    return ClearedOnLevel(stageRecords, static_cast<int>(StageLevel::Easy), DataManager::GameSettings().ReverseOpenStage);
}

bool IsReverseUnlocked(const StageProto& stage, const json& records) {
    if (!InSequence(stage, records)) return false;
    if (stage.Level != StageLevel::Normal && stage.Level != StageLevel::Hard) return true;
    const int below = static_cast<int>(stage.Level) - 1;
    const json* last = nullptr;   // the furthest record of the difficulty below
    for (const auto& [id, record] : records.items())
        if (record.is_object() && record.value("level", -1) == below &&
            (!last || record.value("stageNum", 0) > last->value("stageNum", 0)))
            last = &record;
    if (!last) return false;
    const int lastNum = last->value("stageNum", 0);
    const StageProto* easyRow = StageRow(lastNum, StageLevel::Easy);
    if (easyRow && static_cast<int>(easyRow->Chapter) >= 6 && Cleared(*last)) return true;
    if (lastNum > 150) return true;
    const StageProto* belowRow = StageRow(lastNum, static_cast<StageLevel>(below));
    return belowRow && static_cast<int>(stage.Chapter) < static_cast<int>(belowRow->Chapter);
}

int RecordPlay(json& records, int rowId, const StageProto& stage, int stars) {
    json& record = records[std::to_string(rowId)];
    if (!record.is_object()) record = json::object();
    const int best = record.value("starCount", 0);
    record["stageNum"] = stage.Stage;
    record["level"] = static_cast<int>(stage.Level);
    record["tryCount"] = record.value("tryCount", 0) + 1;
    record["starCount"] = std::max(best, stars);
    return best;
}

}  // namespace server
