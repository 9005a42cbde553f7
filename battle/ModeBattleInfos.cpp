/*
 * Each constructor turns the table rows of one battle mode into the common battle fields: type,
 * clear counts, summon count and tile colour. For the reverse and daily dungeon modes,
 * SetupBattleInfo follows once the first-wave cells are known and sets their goals to zero. The
 * GameInstanceManager queries at the end tell the mode from the dynamic type of NextBattleInfo.
 */
#include "battle/ModeBattleInfos.h"

#include <numeric>
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"

namespace {
// Clearing first lets a setup be repeated without keeping goals of an earlier map.
void ResetGoals(GoalInfo& goals, const std::vector<engine::Vector3Int>& cells) {
    goals.Clear();
    for (const auto& cell : cells) goals.Add(cell, 0);
}
}  // namespace

ReverseBattleInfo::ReverseBattleInfo(const ReverseProto& reverse) {
    Type = StageType::Reverse;
    Id = reverse.ID;
    ReverseData = std::make_shared<const ReverseProto>(reverse);
    if (const StageProto* stage = reverse.StageProto()) {
        StageData = std::make_shared<const StageProto>(*stage);
        CreateTileColor = StageTileColor(stage->Chapter);
    } else {
        // A missing stage row is logged and construction goes on, leaving StageData and the tile
        // colour as they were.
        engine::Log::Error("ReverseBattleInfo: reverse row " + std::to_string(reverse.ID) + " has no stage row " +
                           std::to_string(reverse.StageID));
    }
    if (const auto* group = DataManager::ReverseMonsterGroups().Find(reverse.MonsterGroup))
        ClearCounts.assign(group->ClearCount.begin(), group->ClearCount.end());
    else
        engine::Log::Error("ReverseBattleInfo: reverse row " + std::to_string(reverse.ID) +
                           " names no reverse monster group " + std::to_string(reverse.MonsterGroup));
    // The counts are read as running totals, so the last one is the goal: 10, 25, 40 gives 40.
    TotalClearCount = ClearCounts.empty() ? 0 : ClearCounts.back();
    SummonCount = 0;
}

void ReverseBattleInfo::SetupBattleInfo(const std::vector<engine::Vector3Int>& wave1Cells) {
    ResetGoals(Dic_GoalInfo, wave1Cells);
}

DailyDungeonBattleInfo::DailyDungeonBattleInfo(const DailyDungeonProto& dungeon) {
    Type = StageType::DailyDungeon;
    Id = dungeon.ID;
    ProtoData = std::make_shared<const DailyDungeonProto>(dungeon);
    // A dungeon without tiles to create is played as a reverse battle, and this choice decides how
    // its counts are read below.
    IsReverse = dungeon.TileCount <= 0;
    ClearCounts.assign(dungeon.ClearCount.begin(), dungeon.ClearCount.end());
    if (IsReverse)
        TotalClearCount = ClearCounts.empty() ? 0 : ClearCounts.back();
    else
        TotalClearCount = std::accumulate(ClearCounts.begin(), ClearCounts.end(), 0);
    // For counts 10, 25, 40 a normal dungeon totals 75, where a reverse one has 40.
    SummonCount = dungeon.TileCount;
    int day = static_cast<int>(dungeon.Day);
    if (day >= 0 && day <= 6) CreateTileColor = TILE_COLOR_GREEN;
}

void DailyDungeonBattleInfo::SetupBattleInfo(const std::vector<engine::Vector3Int>& wave1Cells) {
    // A map without first-wave cells would divide by zero.
    OnceClearCount = wave1Cells.empty() ? 0 : TotalClearCount / static_cast<int>(wave1Cells.size());
    ResetGoals(Dic_GoalInfo, wave1Cells);
}

InfiniteWaveBattleInfo::InfiniteWaveBattleInfo() {
    Type = StageType::InfiniteWave;
    IsTrialSpeed = false;
    SetupCreateTileCount(false);
    CreateTileColor = TILE_COLOR_GREEN;
}

void InfiniteWaveBattleInfo::SetupCreateTileCount(bool isHalf) {
    int count = DataManager::GameSettings().InfiniteWaveCreateTileCount;
    // Computed from the setting rather than from the current value, so repeated calls do not halve
    // twice. A setting of 5 gives 2.
    SummonCount = isHalf ? count / 2 : count;
}

PVPBattleInfo::PVPBattleInfo(const ::EnemyUserData& enemy, std::vector<int> enemyDeck)
    : EnemyUserData(enemy), EnemyDeck(std::move(enemyDeck)) {
    Type = StageType::PVP;
    for (const auto& [id, row] : DataManager::PVP_Stages()) StageProtoData.push_back(row);
    for (const auto& [id, row] : DataManager::PVP_Monsters()) MonsterProtoData.push_back(row);
    // The lobby deck's synergies do not apply to the versus deck: choose them again for it.
    std::vector<int> team;
    if (auto* model = UserManager::Instance.Get())
        if (auto deck = model->Decks.find(model->PvPDeckIndex); deck != model->Decks.end()) team = deck->second;
    // Without a user model or a deck under the versus index, an empty team is set.
    SetTeam(std::move(team));
    SummonCount = DataManager::GameSettings().PVPSummonCount;
    // Uses the member deck, as the parameter has been moved from. The record is this object's own
    // copy, so the caller's stays unchanged.
    EnemyUserData.ApplySynergies = ChooseSynergies(EnemyDeck, EnemyUserData.HasCard);
}

bool GameInstanceManager::IsDailyDungeonReverse() const {
    // The cast gives null both for another mode and for no next battle, so either answers false.
    const auto* dungeon = dynamic_cast<const DailyDungeonBattleInfo*>(NextBattleInfo.get());
    return dungeon && dungeon->IsReverse;
}

bool GameInstanceManager::IsReverseBattleInfo() const {
    // True for the reverse mode itself and for a daily dungeon played in reverse.
    return dynamic_cast<const ReverseBattleInfo*>(NextBattleInfo.get()) != nullptr || IsDailyDungeonReverse();
}
