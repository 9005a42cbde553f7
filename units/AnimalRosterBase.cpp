/*
 * Answers questions about the animals on one side's board by walking the alive list, filtering it,
 * and ranking what is left by distance or hp. The ranked queries store a key with an index into
 * the alive list, sort, cut to the wanted count, and only then turn indices back into units, so
 * the list must not change in between. The two per-frame queries share one scratch list, so
 * neither may run inside the other. A figure leaves the pool when it is taken and is hidden when
 * it is filed.
 */
#include "units/AnimalRosterBase.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleGeometry.h"
#include "battle/UnitControls.h"
#include "engine/MeshRenderer.h"
#include "engine/Rounding.h"
#include "units/AnimalController.h"
#include "units/BoardDrawOrder.h"
#include "units/MonsterController.h"
#include "units/PVPEnemyAnimalController.h"
#include "units/TargetOrder.h"

namespace {
int CellDistance(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3Int ca = ExtensionComponents::ChangeVector3Int(a), cb = ExtensionComponents::ChangeVector3Int(b);
    return std::abs(ca.x - cb.x) + std::abs(ca.y - cb.y);
}
bool Descending(const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) { return a.first > b.first; }
bool Ascending(const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) { return a.first < b.first; }
}  // namespace

// The conversion to BattleUnit needs the complete animal type, which the header only
// forward-declares.
template <class TAnimal, class TFace>
BattleUnit* AnimalRosterBase<TAnimal, TFace>::AliveAnimalAt(std::size_t index) const { return AliveSummonAt(index); }

// Null means either an index past the end or an entry whose object is gone. Callers looping up to
// AnimalCount must therefore still check each result.
template <class TAnimal, class TFace>
TAnimal* AnimalRosterBase<TAnimal, TFace>::AliveSummonAt(std::size_t index) const {
    return index < mList_AliveAnimal.size() ? mList_AliveAnimal[index].Get() : nullptr;
}

// ---- the pool and the whole board -------------------------------------------------------------------

template <class TAnimal, class TFace>
TAnimal* AnimalRosterBase<TAnimal, TFace>::TakePooled(int rowId) {
    // A lookup with find, since operator[] would add an empty queue for each row asked about.
    auto found = mDic_ProtoIDAnimal.find(rowId);
    if (found == mDic_ProtoIDAnimal.end()) return nullptr;
    while (!found->second.empty()) {
        TAnimal* animal = found->second.front().Get();
        // Popped before the check, so a freed entry is discarded for good and a live figure cannot
        // be handed out a second time.
        found->second.pop_front();
        if (animal) return animal;
    }
    return nullptr;
}

template <class TAnimal, class TFace>
void AnimalRosterBase<TAnimal, TFace>::FilePooled(TAnimal* animal) {
    // The row id is the pool's key, so an animal without a row is neither filed nor hidden here.
    if (!animal || !animal->HasRow()) return;
    auto& queue = mDic_ProtoIDAnimal[animal->ProtoData().ID];
    engine::Ref<TAnimal> ref(animal);
    if (std::find(queue.begin(), queue.end(), ref) == queue.end()) queue.push_back(ref);
    // Hides the figure even when it was already queued. The alive list is not touched; taking the
    // animal out of it is up to the caller.
    animal->gameObject().SetActive(false);
}

template <class TAnimal, class TFace>
void AnimalRosterBase<TAnimal, TFace>::StopAll() {
    for (auto& ref : mList_AliveAnimal)
        if (auto* animal = ref.Get()) animal->StopRoutines();
}

template <class TAnimal, class TFace>
void AnimalRosterBase<TAnimal, TFace>::KillAll() {
    auto alive = mList_AliveAnimal;
    for (auto& ref : alive)
        if (auto* animal = ref.Get(); animal && animal->HasRow()) animal->OnDead();
    // Emptied after the deaths, so animals without a row, which were not killed, leave the list
    // too, along with whatever the deaths put in the pool. The count of pending summons stays as
    // it is.
    mList_AlivePos.clear();
    mList_AliveAnimal.clear();
    mDic_ProtoIDAnimal.clear();
}

template <class TAnimal, class TFace>
void AnimalRosterBase<TAnimal, TFace>::OrderOn(const TileDictionary& tiles) {
    for (auto& ref : mList_AliveAnimal) {
        TAnimal* animal = ref.Get();
        engine::MeshRenderer* mesh = animal ? animal->Mesh() : nullptr;
        if (mesh) BoardDrawOrder(tiles, animal->Position().y, mesh->sortingOrder);
    }
}

template <class TAnimal, class TFace>
void AnimalRosterBase<TAnimal, TFace>::OnOffAnimalColliders(bool isOn, const CardData* card) {
    for (auto& ref : mList_AliveAnimal)
        if (auto* animal = ref.Get()) animal->OnOffColliderWithSkill(isOn, card);
}

// ---- queries ----------------------------------------------------------------------------------------

template <class TAnimal, class TFace>
const std::vector<engine::Vector3Int>& AnimalRosterBase<TAnimal, TFace>::GetAliveAnimalPos() {
    mList_AlivePos.clear();
    for (auto& ref : mList_AliveAnimal)
        if (auto* animal = ref.Get()) mList_AlivePos.push_back(ExtensionComponents::ChangeVector3Int(animal->Position()));
    return mList_AlivePos;
}

template <class TAnimal, class TFace>
void AnimalRosterBase<TAnimal, TFace>::GetPossibleAttackAnimal(const MonsterController& monster, int targetCount,
                                               std::vector<UnitHandle<AnimalUnit>>& out) {
    out.clear();
    mScratch.clear();
    bool everyClass = MonstersStrikeEveryClass();
    const MonsterData& data = monster.Data();
    engine::Vector3 from = monster.Position();
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        TAnimal* animal = mList_AliveAnimal[i].Get();
        if (!animal || !animal->HasRow()) continue;
        BattleActiveType state = animal->MonsterActiveType();
        // An animal still being born or already dead is no target.
        if (state == BattleActiveType::Born || state == BattleActiveType::Dead) continue;
        if (!everyClass && animal->ProtoData().ClassType != ClassType::Tanker) continue;
        if (!ExtensionComponents::IsCanAttackPossible(from, animal->Position(), data.AttackRange)) continue;
        if (!ExtensionComponents::CheckEnemyMoveType(data.ProtoData.AttackType, animal->ProtoData().MoveType)) continue;
        mScratch.emplace_back(static_cast<float>(CellDistance(from, animal->Position())), i);
    }
    // Descending order puts the nearest at the back, where the cut keeps them: distances 4, 1, 3
    // with a targetCount of 2 sort to 4, 3, 1 and leave 3, 1. On a tie at the cut the later
    // summoned animal stays.
    target_order::StableSort(mScratch, Descending);
    target_order::KeepLast(mScratch, targetCount);
    for (auto& [key, i] : mScratch) out.emplace_back(mList_AliveAnimal[i].Get());
}

template <class TAnimal, class TFace>
void AnimalRosterBase<TAnimal, TFace>::GetPossibleHealAnimal(const AnimalUnit& healer, int maxCount, std::vector<UnitHandle<AnimalUnit>>& out) {
    out.clear();
    mScratch.clear();
    engine::Vector3 from = healer.Position();
    float reach = static_cast<float>(healer.ProtoData().AttackRange);
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        TAnimal* animal = mList_AliveAnimal[i].Get();
        if (!animal || !animal->HasRow() || animal->MonsterActiveType() == BattleActiveType::Born) continue;
        if (animal->CurrentHp() >= animal->MaxHp()) continue;  // before the reach test: most stand unhurt
        if (!ExtensionComponents::IsCanAttackPossible(from, animal->Position(), reach)) continue;
        // The key is the share of the row's base MaxHP, while the hurt test above uses the
        // animal's own MaxHp(). A base of zero gives 0 instead of a division by zero, which ranks
        // the animal as most hurt.
        float base = animal->ProtoData().MaxHP;
        float ratio = base != 0 ? animal->CurrentHp() / base : 0;
        mScratch.emplace_back(ratio, i);
    }
    // Shares 0.9, 0.2, 0.5 with a maxCount of 2 sort to 0.9, 0.5, 0.2 and leave 0.5, 0.2.
    target_order::StableSort(mScratch, Descending);
    target_order::KeepLast(mScratch, maxCount);
    for (auto& [key, i] : mScratch) out.emplace_back(mList_AliveAnimal[i].Get());
}

template <class TAnimal, class TFace>
std::vector<BattleUnit*> AnimalRosterBase<TAnimal, TFace>::GetAnimalListWithRange(const std::vector<engine::Vector3>& positions) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveAnimal) {
        TAnimal* animal = ref.Get();
        if (!animal) continue;
        engine::Vector3 p = animal->Position();
        // Only x and y are rounded to the cell; z is compared as it stands, so the positions
        // passed in must be whole cells at the animals' own z.
        engine::Vector3 cell{static_cast<float>(engine::RoundToEven(p.x)), static_cast<float>(engine::RoundToEven(p.y)), p.z};
        if (std::find(positions.begin(), positions.end(), cell) != positions.end()) found.push_back(animal);
    }
    return found;
}

template <class TAnimal, class TFace>
std::vector<BattleUnit*> AnimalRosterBase<TAnimal, TFace>::GetAnimalListClosedConditionPos(engine::Vector3 conditionPos, int targetCount,
                                                                            bool isFirstTargetAttacker) {
    std::vector<std::pair<float, std::size_t>> keyed;
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        TAnimal* animal = mList_AliveAnimal[i].Get();
        if (!animal) continue;
        BattleActiveType state = animal->MonsterActiveType();
        if (state == BattleActiveType::Born || state == BattleActiveType::Dead) continue;
        keyed.emplace_back(static_cast<float>(CellDistance(animal->Position(), conditionPos)), i);
    }
    target_order::StableSort(keyed, Ascending);
    // A second stable sort on top of the first moves living Attackers to the front and keeps the
    // distance order inside both groups. A Tanker at 1 and Attackers at 3 and 2 become Attacker 2,
    // Attacker 3, Tanker 1, so a targetCount of 2 takes both Attackers although the Tanker is
    // nearer.
    if (isFirstTargetAttacker) {
        auto isAttacker = [this](std::size_t i) {
            TAnimal* animal = mList_AliveAnimal[i].Get();
            return animal && animal->HasRow() && animal->ProtoData().ClassType == ClassType::Attacker && !animal->IsDead();
        };
        // True only for an Attacker against a non-Attacker; two of a kind must compare as equal,
        // or the sort would lose its valid ordering.
        target_order::StableSort(keyed, [&isAttacker](const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) {
            return isAttacker(a.second) && !isAttacker(b.second);
        });
    }
    target_order::KeepFirst(keyed, targetCount);
    std::vector<BattleUnit*> found;
    for (auto& [key, i] : keyed) found.push_back(mList_AliveAnimal[i].Get());
    return found;
}

// The cut keeps the back of the list, so isDescending picks the lowest hp and its opposite the
// highest. With hp 30, 10, 20 and a targetCount of 2, true gives 20, 10 and false gives 20, 30.
template <class TAnimal, class TFace>
std::vector<BattleUnit*> AnimalRosterBase<TAnimal, TFace>::GetAnimalForHp(int targetCount, bool isDescending) {
    std::vector<std::pair<float, std::size_t>> keyed;
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i)
        if (TAnimal* animal = mList_AliveAnimal[i].Get()) keyed.emplace_back(animal->CurrentHp(), i);
    target_order::StableSort(keyed, Ascending);
    // Reversing also flips ties, so among equal hp the later summoned animal comes first.
    if (isDescending) std::reverse(keyed.begin(), keyed.end());
    target_order::KeepLast(keyed, targetCount);
    std::vector<BattleUnit*> found;
    for (auto& [key, i] : keyed) found.push_back(mList_AliveAnimal[i].Get());
    return found;
}

template <class TAnimal, class TFace>
std::vector<BattleUnit*> AnimalRosterBase<TAnimal, TFace>::GetAnimalsWithType(ClassType type) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveAnimal)
        if (TAnimal* animal = ref.Get(); animal && animal->HasRow() && animal->ProtoData().ClassType == type)
            found.push_back(animal);
    return found;
}

// Tests the exact position, not the cell, with all four edges included and z ignored. A minimum
// above its maximum matches nothing.
template <class TAnimal, class TFace>
std::vector<BattleUnit*> AnimalRosterBase<TAnimal, TFace>::GetAnimalOnSplash(float minX, float maxX, float minY, float maxY) {
    std::vector<BattleUnit*> found;
    for (auto& ref : mList_AliveAnimal) {
        TAnimal* animal = ref.Get();
        if (!animal) continue;
        engine::Vector3 p = animal->Position();
        if (minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY) found.push_back(animal);
    }
    return found;
}

// The member templates are defined in this source file, so other files can link only against the
// pairs instantiated here; a further kind of manager needs its own line.
template class AnimalRosterBase<AnimalController, AnimalControl>;
template class AnimalRosterBase<PVPEnemyAnimalController, AnimalRoster>;
