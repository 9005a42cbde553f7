// The monster manager's queries: an animal's attack targets, the skills' cell, reach and hit-point
// picks, and the splash box. Sorts are stable (equal keys keep live-list order).
#include <cmath>

#include "battle/BattleGeometry.h"
#include "battle/UnitRosters.h"
#include "engine/Rounding.h"
#include "units/AnimalUnit.h"
#include "units/MonsterController.h"
#include "units/MonsterManager.h"
#include "units/TargetOrder.h"

namespace {
// Counts steps along x and y between the two cells, with z left out: cells (0, 0) and (2, 1) are 3
// apart. Both positions are turned into cells first, so where a unit stands within its cell makes
// no difference.
int CellDistance(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3Int ca = ExtensionComponents::ChangeVector3Int(a), cb = ExtensionComponents::ChangeVector3Int(b);
    return std::abs(ca.x - cb.x) + std::abs(ca.y - cb.y);
}
}  // namespace

BattleUnit* MonsterManager::AliveMonsterAt(std::size_t index) const { return AliveAt(index); }

// An index past the end of the live list gives null instead of reading beyond it, and a listed
// reference may itself give null, so callers test the result.
MonsterController* MonsterManager::AliveAt(std::size_t index) const {
    return index < mList_AliveMonster.size() ? mList_AliveMonster[index].Get() : nullptr;
}

void MonsterManager::GetPossibleAttackMonster(const AnimalUnit& animal, int targetCount, bool isPrioritySlow,
                                              std::vector<UnitHandle<BattleUnit>>& out) {
    out.clear();
    // The scratch list is a member so that its memory is reused from one call to the next; it must
    // be emptied here, or candidates of the previous animal would be ranked again.
    mScratch.clear();
    const AnimalProto& row = animal.ProtoData();
    engine::Vector3 from = animal.Position();
    for (std::size_t i = 0; i < mList_AliveMonster.size(); ++i) {
        MonsterController* monster = mList_AliveMonster[i].Get();
        // A monster can be dead and still be listed, so death is tested apart from the null
        // reference.
        if (!monster || monster->IsDead()) continue;
        // Every animal asks this of every monster each frame: the kind test first, the position once.
        if (!ExtensionComponents::CheckEnemyMoveType(row.AttackType, monster->Data().ProtoData.MoveType)) continue;
        const engine::Vector3 at = monster->Position();
        if (!ExtensionComponents::IsCanAttackPossible(from, at, static_cast<float>(row.AttackRange))) continue;
        float distance = static_cast<float>(CellDistance(from, at));
        // With slow priority the first key is 1 for a slowed or frozen monster and 0 for the
        // others; the descending sort puts the zeros at the end, where they are kept. Otherwise
        // the key is the current hit points.
        float first = isPrioritySlow ? (monster->IsMoveSlow() || monster->IsFreeze() ? 1.0f : 0.0f) : monster->CurrentHp();
        mScratch.push_back({first, distance, i});
    }
    // Both keys descending; the last entries are kept.
    target_order::StableSort(mScratch, [](const Keyed& a, const Keyed& b) {
        // With hit points 30, 10 and 20 and a count of 2, the order becomes 30, 20, 10 and the
        // monsters with 20 and 10 stay, the weakest last. When both keys are equal, the monster
        // later in the live list ends up nearer the end and is preferred.
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    target_order::KeepLast(mScratch, targetCount);
    for (const Keyed& k : mScratch) out.emplace_back(mList_AliveMonster[k.index].Get());
}

std::vector<BattleUnit*> MonsterManager::GetMonsterListWithRange(const std::vector<engine::Vector3>& positions) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveMonster) {
        MonsterController* monster = ref.Get();
        if (!monster) continue;
        engine::Vector3 p = monster->Position();
        // x and y are rounded to whole cells, halves to the even number (2.5 gives 2, 3.5 gives
        // 4), while z is passed on unrounded.
        engine::Vector3 cell{static_cast<float>(engine::RoundToEven(p.x)), static_cast<float>(engine::RoundToEven(p.y)), p.z};
        for (const auto& position : positions)
            if (position == cell) {
                found.push_back(monster);
                // Leaving at the first match lists a monster once even if the same position was
                // handed in twice.
                break;
            }
    }
    return found;
}

std::vector<BattleUnit*> MonsterManager::GetMonsterListWithSkillReach(int reach, int limitCount) {
    std::vector<BattleUnit*> found;
    // Measured from the side's shaman.
    std::optional<engine::Vector3> shaman = ShamanPosition();
    // Without a shaman there is nothing to measure from, so the answer is empty.
    if (!shaman) return found;
    std::vector<Keyed> keyed;
    for (std::size_t i = 0; i < mList_AliveMonster.size(); ++i) {
        MonsterController* monster = mList_AliveMonster[i].Get();
        if (!monster) continue;
        int distance = CellDistance(monster->Position(), *shaman);
        // The reach is inclusive: at reach 3 a monster 3 steps away still counts.
        if (distance <= reach) keyed.push_back({static_cast<float>(distance), 0, i});
    }
    target_order::StableSort(keyed, [](const Keyed& a, const Keyed& b) { return a.first < b.first; });
    target_order::KeepFirst(keyed, limitCount);
    for (const Keyed& k : keyed) found.push_back(mList_AliveMonster[k.index].Get());
    return found;
}

std::vector<BattleUnit*> MonsterManager::GetMonsterForHp(int targetCount, bool isDescending) {
    std::vector<Keyed> keyed;
    for (std::size_t i = 0; i < mList_AliveMonster.size(); ++i)
        if (MonsterController* monster = mList_AliveMonster[i].Get()) keyed.push_back({monster->CurrentHp(), 0, i});
    target_order::StableSort(keyed, [](const Keyed& a, const Keyed& b) { return a.first < b.first; });
    // Since the end of the list is kept, the flag works the other way round from what it suggests.
    // For hit points 10, 20, 30 and a count of 2, false keeps 20 and 30, the strongest; true
    // reverses to 30, 20, 10 and keeps 20 and 10, the weakest. The reversal also turns ties
    // around, so the earlier monster in the live list is then preferred.
    if (isDescending) std::reverse(keyed.begin(), keyed.end());
    target_order::KeepLast(keyed, targetCount);
    std::vector<BattleUnit*> found;
    for (const Keyed& k : keyed) found.push_back(mList_AliveMonster[k.index].Get());
    return found;
}

std::vector<BattleUnit*> MonsterManager::GetMonsterOnSplash(float minX, float maxX, float minY, float maxY) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveMonster) {
        MonsterController* monster = ref.Get();
        if (!monster) continue;
        engine::Vector3 p = monster->Position();
        // The box is compared with the exact position, not the cell, and its edges belong to it.
        if (minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY) found.push_back(monster);
    }
    return found;
}

// Gives one entry per listed monster in live-list order, so a cell shared by two monsters appears
// twice.
std::vector<engine::Vector3Int> MonsterManager::GetAliveAnimalPos() const {
    std::vector<engine::Vector3Int> cells;
    for (auto& ref : mList_AliveMonster)
        if (MonsterController* monster = ref.Get()) cells.push_back(ExtensionComponents::ChangeVector3Int(monster->Position()));
    return cells;
}
