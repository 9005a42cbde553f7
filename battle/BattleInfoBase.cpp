/*
 * Prepares what a battle starts with: the deck, the synergies it earns, the items and the stage's
 * counts. The base constructor looks up the deck last selected and hands it to SetTeam, which
 * works the synergies out again; StageBattleInfo then adds the figures of its stage. The item
 * queries read the game's shared next battle, not the object they are called on, while RemoveItem
 * changes the object's own list.
 */
#include "battle/BattleInfoBase.h"

#include <algorithm>
#include <string>

#include "backend/UserManager.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"

// Finds the tier whose threshold is reached while the next one is not; the thresholds are expected
// in rising order. With thresholds 1, 10, 20 and a cap of 20, level 5 gives 0, level 12 gives 1
// and level 20 gives 2. No thresholds, or a level below the first, gives 0.
int SynergyBuffIndex(int minLevel, const std::vector<int>& conditions, int cardMaxLevel) {
    const int n = static_cast<int>(conditions.size());
    if (n == 0 || minLevel < conditions[0]) return 0;
    int result = 0;
    for (int j = 0; j < n; ++j) {
        if (conditions[j] >= cardMaxLevel) {
            // Only a fallback: a lower tier that matches has already returned by the time a
            // threshold at the cap is met.
            result = n - 1;
            continue;
        }
        // A last threshold below the cap bounds itself, so it never matches: only one at the cap
        // gives the last tier.
        const int upper = j + 1 < n ? conditions[j + 1] : conditions[j];
        if (conditions[j] <= minLevel && minLevel < upper) return j;
    }
    return result;
}

// The weakest card decides: levels 7, 3 and 5 are ranked as level 3.
int SynergyTier(const SynergyProto& row, const std::map<int, CardData>& cards) {
    int minLevel = 0;
    for (std::size_t i = 0; i < row.CardIDs.size(); ++i) {
        auto held = cards.find(row.CardIDs[i]);
        // A card the owner does not hold has no level to tier by.
        if (held == cards.end()) return 0;
        // The first card sets the minimum outright, since the starting 0 would otherwise win
        // against every real level.
        minLevel = i == 0 ? held->second.Level : std::min(minLevel, held->second.Level);
    }
    const auto& settings = DataManager::GameSettings();
    return SynergyBuffIndex(minLevel, settings.SynergyLevelConditions, settings.CardMaxLevel);
}

// Keeps a synergy when every card it names is both in the deck and held by the owner. The result
// follows the table's order, not the deck's.
std::vector<SynergyProto> ChooseSynergies(const std::vector<int>& deck, const std::map<int, CardData>& cards) {
    std::vector<SynergyProto> chosen;
    for (const auto& [id, row] : DataManager::Synergies()) {
        if (row.CardIDs.empty()) continue;  // a row naming no card is no synergy of any deck
        // A card the owner does not hold: the synergy is not applied.
        const bool whole = std::all_of(row.CardIDs.begin(), row.CardIDs.end(), [&](int card) {
            return std::find(deck.begin(), deck.end(), card) != deck.end() && cards.count(card) > 0;
        });
        if (!whole) continue;
        // The tier depends on this owner's cards, so it is written to a copy and the table's row
        // stays as it is.
        SynergyProto copy = row;
        copy.CurrentBuffIndex = SynergyTier(row, cards);
        chosen.push_back(std::move(copy));
    }
    return chosen;
}

TileColor StageTileColor(Chapter chapter) {
    switch (chapter) {
        case Chapter::Cemetery:
        case Chapter::CoolCemetery:
        case Chapter::Jewel:
        case Chapter::Volcano: return TILE_COLOR_GREEN;
        case Chapter::Desert:
        case Chapter::SnowDesert: return TILE_COLOR_SAND;
        // A chapter without a colour of its own gets a default-made TileColor.
        default: return {};
    }
}

BattleInfoBase::BattleInfoBase() {
    auto* model = UserManager::Instance.Get();
    auto* game = GameInstanceManager::Instance.Get();
    // Without a user model the team and the synergies stay empty.
    if (!model) return;
    int teamIndex = game ? game->GameSave.LastedSelectTeamIndex : 0;
    auto deck = model->Decks.find(teamIndex);
    // An index that has no deck counts as an empty team, which earns no synergy.
    SetTeam(deck != model->Decks.end() ? deck->second : std::vector<int>{});
}

void BattleInfoBase::SetTeam(std::vector<int> team) {
    SettingTeam = std::move(team);
    // Cleared before the lookup, so that without a user model the previous team's synergies do not
    // linger.
    ApplySynergies.clear();
    if (auto* model = UserManager::Instance.Get()) ApplySynergies = ChooseSynergies(SettingTeam, model->HasCard);
}

namespace {
const BattleInfoBase* NextBattle() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->NextBattleInfo.get() : nullptr;
}
}  // namespace

bool BattleInfoBase::IsCheckStageItems(ItemType type) { return GetStageItems(type) != nullptr; }

// Returns the first item of that type, or null when there is none or no next battle is set. The
// pointer leads into that battle's ApplyItems, so use it before the list changes.
const ItemProto* BattleInfoBase::GetStageItems(ItemType type) {
    const BattleInfoBase* next = NextBattle();
    if (!next) return nullptr;
    for (const auto& item : next->ApplyItems)
        if (item.Type == type) return &item;
    return nullptr;
}

// Takes away one item per call: with two of the same type, the second stays. A type that is not
// there changes nothing.
void BattleInfoBase::RemoveItem(ItemType type) {
    auto it = std::find_if(ApplyItems.begin(), ApplyItems.end(), [type](const ItemProto& i) { return i.Type == type; });
    if (it != ApplyItems.end()) ApplyItems.erase(it);
}

// Sums ClearCount over the stage's groups, so groups of 10, 15 and 20 give 45; a boss is not
// added. An unknown group is logged and counts as 0.
StageBattleInfo::StageBattleInfo(const StageProto& stage) {
    Type = StageType::Stage;
    Id = stage.ID;
    StageData = std::make_shared<const StageProto>(stage);
    SummonCount = stage.CreateCount;
    for (int groupId : stage.MonsterGroupID) {
        if (const auto* group = DataManager::MonsterGroups().Find(groupId))
            MaxMonsterCount += group->ClearCount;
        else
            engine::Log::Error("StageBattleInfo: stage " + std::to_string(stage.ID) + " names no monster group " +
                               std::to_string(groupId));
    }
    CreateTileColor = StageTileColor(stage.Chapter);
}

// Waves count from 1, so wave 1 reads index 0. The result is null without stage data, for a wave
// out of range, or for a group the table does not have.
const MonsterGroupProto* StageBattleInfo::MonsterGroup(int wave) const {
    if (!StageData || wave < 1 || wave > static_cast<int>(StageData->MonsterGroupID.size())) return nullptr;
    return DataManager::MonsterGroups().Find(StageData->MonsterGroupID[static_cast<std::size_t>(wave - 1)]);
}

void StageBattleInfo::InitForContinue() {
    auto* manager = BattleManager::Instance.Get();
    // Without a battle manager the count starts at wave 1, which covers the whole stage.
    InitForContinue(manager ? manager->CurrentWave() : 1);
}

// Counts again from the current wave on, that wave included: with groups of 10, 15 and 20,
// continuing at wave 2 gives 35. A wave below 1 is taken as 1, and one past the last group gives
// 0. SummonCount returns to the stage's full value.
void StageBattleInfo::InitForContinue(int currentWave) {
    MaxMonsterCount = 0;
    const int groups = StageData ? static_cast<int>(StageData->MonsterGroupID.size()) : 0;
    for (int wave = std::max(currentWave, 1); wave <= groups; ++wave)
        if (const auto* group = MonsterGroup(wave)) MaxMonsterCount += group->ClearCount;
    SummonCount = StageData ? StageData->CreateCount : 0;
}
