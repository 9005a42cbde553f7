#include "battle/BattleInfoBase.h"

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/GameInstanceManager.h"

BattleInfoBase::BattleInfoBase() {
    auto* model = UserManager::Instance.Get();
    auto* game = GameInstanceManager::Instance.Get();
    if (!model) return;
    int teamIndex = game ? game->GameSave.LastedSelectTeamIndex : 0;
    if (auto deck = model->Decks.find(teamIndex); deck != model->Decks.end()) SettingTeam = deck->second;
}

namespace {
TileColor StageTileColor(Chapter chapter) {
    switch (chapter) {
        case Chapter::Cemetery:
        case Chapter::CoolCemetery:
        case Chapter::Jewel:
        case Chapter::Volcano: return {2, 223, 194, 255};
        case Chapter::Desert:
        case Chapter::SnowDesert: return {34, 139, 145, 255};
        default: return {};
    }
}
}  // namespace

StageBattleInfo::StageBattleInfo(const StageProto& stage) {
    Type = StageType::Stage;
    Id = stage.ID;
    StageData = std::make_shared<const StageProto>(stage);
    SummonCount = stage.CreateCount;
    for (int groupId : stage.MonsterGroupID)
        if (const auto* group = DataManager::MonsterGroups().Find(groupId)) MaxMonsterCount += group->ClearCount;
    CreateTileColor = StageTileColor(stage.Chapter);
}
