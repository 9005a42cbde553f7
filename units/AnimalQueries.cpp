// The animal manager's queries: what monsters, healers, skills and splashes ask about the player's
// animals. Sorts are stable (equal keys keep alive-list order); each query keeps the last or the
// first n of its sorted list as it says.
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
int CellDistance(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3Int ca = ExtensionComponents::ChangeVector3Int(a), cb = ExtensionComponents::ChangeVector3Int(b);
    return std::abs(ca.x - cb.x) + std::abs(ca.y - cb.y);
}
bool Descending(const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) { return a.first > b.first; }
bool Ascending(const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) { return a.first < b.first; }
}  // namespace

BattleUnit* AnimalManager::AliveAnimalAt(std::size_t index) const { return AliveSummonAt(index); }

AnimalController* AnimalManager::AliveSummonAt(std::size_t index) const {
    return index < mList_AliveAnimal.size() ? mList_AliveAnimal[index].Get() : nullptr;
}

const std::vector<engine::Vector3Int>& AnimalManager::GetAliveAnimalPos() {
    mList_AlivePos.clear();
    for (auto& ref : mList_AliveAnimal)
        if (auto* animal = ref.Get()) mList_AlivePos.push_back(ExtensionComponents::ChangeVector3Int(animal->Position()));
    return mList_AlivePos;
}

void AnimalManager::GetPossibleAttackAnimal(const MonsterController& monster, int targetCount,
                                            std::vector<UnitHandle<AnimalController>>& out) {
    out.clear();
    mScratch.clear();
    bool reverse = IsReverse();
    const MonsterData& data = monster.Data();
    engine::Vector3 from = monster.Position();
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        AnimalController* animal = mList_AliveAnimal[i].Get();
        if (!animal || !animal->HasRow()) continue;
        BattleActiveType state = animal->MonsterActiveType();
        if (state == BattleActiveType::Born || state == BattleActiveType::Dead) continue;
        if (!reverse && animal->ProtoData().ClassType != ClassType::Tanker) continue;
        if (!ExtensionComponents::IsCanAttackPossible(from, animal->Position(), data.AttackRange)) continue;
        if (!ExtensionComponents::CheckEnemyMoveType(data.ProtoData.AttackType, animal->ProtoData().MoveType)) continue;
        mScratch.emplace_back(static_cast<float>(CellDistance(from, animal->Position())), i);
    }
    target_order::StableSort(mScratch, Descending);
    target_order::KeepLast(mScratch, targetCount);
    for (auto& [key, i] : mScratch) out.emplace_back(mList_AliveAnimal[i].Get());
}

void AnimalManager::GetPossibleHealAnimal(const AnimalController& healer, int maxCount,
                                          std::vector<UnitHandle<AnimalController>>& out) {
    out.clear();
    mScratch.clear();
    engine::Vector3 from = healer.Position();
    float reach = static_cast<float>(healer.ProtoData().AttackRange);
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        AnimalController* animal = mList_AliveAnimal[i].Get();
        if (!animal || !animal->HasRow() || animal->MonsterActiveType() == BattleActiveType::Born) continue;
        if (!ExtensionComponents::IsCanAttackPossible(from, animal->Position(), reach)) continue;
        if (animal->CurrentHp() >= animal->MaxHp()) continue;
        float base = animal->ProtoData().MaxHP;
        float ratio = base != 0 ? animal->CurrentHp() / base : 0;
        mScratch.emplace_back(ratio, i);
    }
    target_order::StableSort(mScratch, Descending);
    target_order::KeepLast(mScratch, maxCount);
    for (auto& [key, i] : mScratch) out.emplace_back(mList_AliveAnimal[i].Get());
}

std::vector<BattleUnit*> AnimalManager::GetAnimalListWithRange(const std::vector<engine::Vector3>& positions) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveAnimal) {
        AnimalController* animal = ref.Get();
        if (!animal) continue;
        engine::Vector3 p = animal->Position();
        engine::Vector3 cell{static_cast<float>(engine::RoundToEven(p.x)), static_cast<float>(engine::RoundToEven(p.y)), p.z};
        for (const auto& position : positions)
            if (position == cell) {
                found.push_back(animal);
                break;
            }
    }
    return found;
}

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
    target_order::StableSort(keyed, Ascending);
    target_order::KeepFirst(keyed, limitCount);
    for (auto& [key, i] : keyed) found.push_back(mList_AliveAnimal[i].Get());
    return found;
}

std::vector<BattleUnit*> AnimalManager::GetAnimalListClosedConditionPos(engine::Vector3 conditionPos, int targetCount,
                                                                        bool isFirstTargetAttacker) {
    std::vector<std::pair<float, std::size_t>> keyed;
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        AnimalController* animal = mList_AliveAnimal[i].Get();
        if (!animal) continue;
        BattleActiveType state = animal->MonsterActiveType();
        if (state == BattleActiveType::Born || state == BattleActiveType::Dead) continue;
        keyed.emplace_back(static_cast<float>(CellDistance(animal->Position(), conditionPos)), i);
    }
    target_order::StableSort(keyed, Ascending);
    if (isFirstTargetAttacker) {
        auto attackerFirst = [this](const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) {
            auto isAttacker = [this](std::size_t i) {
                AnimalController* animal = mList_AliveAnimal[i].Get();
                return animal && animal->HasRow() && animal->ProtoData().ClassType == ClassType::Attacker && !animal->IsDead();
            };
            return isAttacker(a.second) && !isAttacker(b.second);
        };
        target_order::StableSort(keyed, attackerFirst);
    }
    target_order::KeepFirst(keyed, targetCount);
    std::vector<BattleUnit*> found;
    for (auto& [key, i] : keyed) found.push_back(mList_AliveAnimal[i].Get());
    return found;
}

std::vector<BattleUnit*> AnimalManager::GetAnimalForHp(int targetCount, bool isDescending) {
    std::vector<std::pair<float, std::size_t>> keyed;
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i)
        if (AnimalController* animal = mList_AliveAnimal[i].Get()) keyed.emplace_back(animal->CurrentHp(), i);
    target_order::StableSort(keyed, Ascending);
    if (isDescending) std::reverse(keyed.begin(), keyed.end());
    target_order::KeepLast(keyed, targetCount);
    std::vector<BattleUnit*> found;
    for (auto& [key, i] : keyed) found.push_back(mList_AliveAnimal[i].Get());
    return found;
}

std::vector<BattleUnit*> AnimalManager::GetAnimalsWithType(ClassType type) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveAnimal)
        if (AnimalController* animal = ref.Get(); animal && animal->HasRow() && animal->ProtoData().ClassType == type)
            found.push_back(animal);
    return found;
}

std::vector<BattleUnit*> AnimalManager::GetAnimalOnSplash(float minX, float maxX, float minY, float maxY) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveAnimal) {
        AnimalController* animal = ref.Get();
        if (!animal) continue;
        engine::Vector3 p = animal->Position();
        if (minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY) found.push_back(animal);
    }
    return found;
}

BattleUnit* AnimalManager::GetLowHpAnimal() {
    AnimalController* lowest = nullptr;
    float hp = std::numeric_limits<float>::max();
    for (auto& ref : mList_AliveAnimal) {
        AnimalController* animal = ref.Get();
        if (!animal || !animal->HasRow() || animal->ProtoData().ClassType != ClassType::Tanker) continue;
        if (animal->CurrentHp() < hp) {
            hp = animal->CurrentHp();
            lowest = animal;
        }
    }
    return lowest;
}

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
