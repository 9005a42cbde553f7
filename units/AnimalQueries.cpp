// The player's animal manager's own queries (the shared ones are AnimalRosterBase's): the reach of
// the player's shaman, the lowest Tanker, counts by card and class, and the opened unit.
#include <cmath>
#include <limits>

#include <algorithm>

#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/UnitRosters.h"
#include "engine/Rounding.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/MonsterController.h"
#include "units/TargetOrder.h"

namespace {
// Counts grid steps along x and y with no diagonal shortcut: from cell (1,2) to (4,0) is 3 + 2 =
// 5, and a diagonal neighbour is 2 away.
int CellDistance(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3Int ca = ExtensionComponents::ChangeVector3Int(a), cb = ExtensionComponents::ChangeVector3Int(b);
    return std::abs(ca.x - cb.x) + std::abs(ca.y - cb.y);
}
bool Ascending(const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) { return a.first < b.first; }
}  // namespace

// Without a player's shaman there is no centre to measure from, so the list comes back empty.
// Animals of every state are considered, those with no row included.
std::vector<BattleUnit*> AnimalManager::GetAnimalListWithSkillReach(int reach, int limitCount) {
    std::vector<BattleUnit*> found;
    auto* shaman = BattleRosters::PlayerShaman();
    if (!shaman) return found;
    std::vector<std::pair<float, std::size_t>> keyed;
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        AnimalController* animal = mList_AliveAnimal[i].Get();
        if (!animal) continue;
        int distance = CellDistance(animal->Position(), shaman->Position());
        if (distance <= reach) keyed.emplace_back(static_cast<float>(distance), i);
    }
    // Nearest first, then the cut: distances 3, 1, 1 with a limit of 2 keep the second and third
    // animals, in that order.
    target_order::StableSort(keyed, Ascending);
    target_order::KeepFirst(keyed, limitCount);
    for (auto& [key, i] : keyed) found.push_back(mList_AliveAnimal[i].Get());
    return found;
}

// Compares the absolute hp, not the share of the maximum, so a Tanker at 50 of 500 loses to one at
// 40 of 40. Null when no live Tanker has a row.
BattleUnit* AnimalManager::GetLowHpAnimal() {
    AnimalController* lowest = nullptr;
    float hp = std::numeric_limits<float>::max();
    for (auto& ref : mList_AliveAnimal) {
        AnimalController* animal = ref.Get();
        if (!animal || !animal->HasRow() || animal->ProtoData().ClassType != ClassType::Tanker) continue;
        // The strict comparison leaves a tie with the animal summoned earlier.
        if (animal->CurrentHp() < hp) {
            hp = animal->CurrentHp();
            lowest = animal;
        }
    }
    return lowest;
}

// HasRow is asked before ProtoData is read, and an animal without a row is not counted; the class
// query below does the same.
int AnimalManager::GetSameAnimalCount(int cardId) const {
    int count = 0;
    for (auto& ref : mList_AliveAnimal)
        if (AnimalController* animal = ref.Get(); animal && animal->HasRow() && animal->ProtoData().ID == cardId) ++count;
    return count;
}

bool AnimalManager::IsAliveAnimalsWithType(ClassType type) const {
    for (auto& ref : mList_AliveAnimal)
        if (AnimalController* animal = ref.Get(); animal && animal->HasRow() && animal->ProtoData().ClassType == type) return true;
    return false;
}

bool AnimalManager::IsClickSummon() const {
    for (auto& ref : mList_AliveAnimal)
        if (AnimalController* animal = ref.Get(); animal && animal->IsClick()) return true;
    return false;
}

// Handles the first opened animal in list order and returns, so one call closes at most one and
// raises the event once. With none open, nothing is touched and no event goes out.
void AnimalManager::InitClickSummons() {
    for (auto& ref : mList_AliveAnimal) {
        AnimalController* animal = ref.Get();
        if (!animal || !animal->IsClick()) continue;
        if (auto* battle = BattleManager::Instance.Get()) battle->SetupQuickly();
        animal->OnOffHUDButtons(false);
        EventManager::performNewCommonEventArg(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES, std::string_view{});
        return;
    }
}
