/*
 * Runs the opponent's animals from summon to removal. A summon reserves its cell, takes a pooled
 * animal or builds a figure, waits for the arrival effect, and then joins the live list that the
 * targeting and board queries read. Removal takes the animal off that list, files it in the pool
 * and returns a summon to the shaman. The finished flag ties these together: summons suspended in
 * a wait check it when they resume, so none joins the board once FinishBattle has run.
 */
#include "units/EnemyAnimalManager.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleGeometry.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/EffectManager.h"
#include "battle/TileMapManager.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "units/BattleFigures.h"
#include "units/EnemyShamanController.h"
#include "units/MonsterManager.h"
#include "units/PVPEnemyAnimalController.h"
#include "units/TargetOrder.h"
#include "units/UnitTrace.h"

namespace {
engine::Vector3 World(engine::Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}
}  // namespace

// ---- life of the manager ------------------------------------------------------------------------

void EnemyAnimalManager::Awake() {
    CanvasBehaviour::Awake();
    Instance = engine::Ref<EnemyAnimalManager>(this);
    BattleRosters::SetEnemyAnimals(this, this);
    EventManager::Register<&EnemyAnimalManager::OnFinishBattle>(this, GAME_EVENT::FINISH_BATTLE);
    // If no pool object is found the reference stays empty, and new figures are made without a
    // parent.
    if (auto* pool = engine::GameObject::Find(MonsterManager::MONSTER_POOL)) mSummonPool = engine::Ref<engine::GameObject>(pool);
}

void EnemyAnimalManager::OnDestroy() {
    // The comparison keeps a manager destroyed late from clearing the reference to a newer one.
    if (Instance.Get() == this) Instance.Reset();
    CanvasBehaviour::OnDestroy();
}

void EnemyAnimalManager::OnFinishBattle(std::shared_ptr<Event_CommonEventArg> /*record*/) { FinishBattle(); }

// The flag makes a second call harmless and is raised before the kills, so code reached from them
// already sees the battle as finished. Instance is dropped after the kills, so it can still be
// reached while they run.
void EnemyAnimalManager::FinishBattle() {
    if (mFinished) return;
    mFinished = true;
    KillAll();
    mPendingCells.clear();
    if (Instance.Get() == this) Instance.Reset();
    BattleRosters::SetEnemyAnimals(nullptr, nullptr);
}

// Does nothing when the shaman is already gone.
void EnemyAnimalManager::GiveSummonBack() const {
    if (auto* shaman = EnemyShamanController::Instance.Get()) shaman->SetSummonCount(shaman->SummonCount() + 1);
}

// ---- summoning, removal and the pool ------------------------------------------------------------

engine::Routine EnemyAnimalManager::CoWaitLoadAnimal(CardData card, engine::Vector3 position) {
    const engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(position);
    const AnimalProto* row = card.AnimalProto();
    if (mFinished) co_return;
    // Nothing has been reserved yet at this point, so the summon is given back without releasing a
    // cell.
    if (!row) {
        engine::Log::Error("EnemyAnimalManager: the opponent's card " + std::to_string(card.ID) +
                           " has no animal row; its summon is dropped");
        GiveSummonBack();
        co_return;
    }
    // Name and id are copied out before the first wait, so the row pointer is not needed after the
    // coroutine has been suspended.
    const std::string figureName = row->ResourcesName;
    const int rowId = row->ID;
    ++mPendingSummons;
    // From here until leave() runs, GetAliveAnimalPos reports the cell as taken although no animal
    // stands on it.
    mPendingCells.push_back(cell);
    // Whatever way this summon ends, its cell is free again and it is no longer on its way.
    auto leave = [this, cell] {
        --mPendingSummons;
        // Removes one entry, so two summons heading for the same cell each release their own. The
        // search may find nothing, because FinishBattle empties the list while summons are still
        // waiting.
        if (auto it = std::find(mPendingCells.begin(), mPendingCells.end(), cell); it != mPendingCells.end())
            mPendingCells.erase(it);
    };

    // Kept as a reference and not as a bare pointer, because the object can be destroyed during
    // the waits below; it is fetched again after them.
    engine::Ref<PVPEnemyAnimalController> held(TakePooled(rowId));
    if (!held.Get()) {
        auto made = std::make_shared<engine::GameObjectPtr>();
        co_await CoMakeFigure(figureName, mSummonPool, made);
        if (!*made) {
            leave();
            engine::Log::Error("EnemyAnimalManager: no figure '" + figureName + "'; the opponent's summon of card " +
                               std::to_string(card.ID) + " is dropped");
            // After the finish a failed summon is no longer refunded.
            if (!mFinished) GiveSummonBack();
            co_return;
        }
        engine::GameObject& object = **made;
        // The components and the side are set once, when the figure is made; a pooled animal skips
        // this block and both kinds go on together below.
        held = engine::Ref<PVPEnemyAnimalController>(object.AddComponent<PVPEnemyAnimalController>());
        SetFigureSide(object, engine::FigureSide::Opponent);
        if (!object.GetComponent<BattleSummonSkillCalculate>()) object.AddComponent<BattleSummonSkillCalculate>();
        object.SetActive(false);
    }
    if (auto* animal = held.Get()) {
        animal->transform().SetPosition(World(cell));
        animal->transform().localScale = {1, 1, 1};
        animal->SetupBornType();
    }
    // Both branches put a wait before the landing, so a missing effect manager does not make the
    // animal arrive at once.
    if (auto* effects = EffectManager::Instance.Get())
        co_await effects->CreateOrGetEffect("FX_Clean_Ground", World(cell), 0.5f, true);
    else
        co_await engine::WaitForSeconds(0.5f);
    // No wait lies between this release and the push onto the live list, so other code does not
    // get to see the cell as free in between.
    leave();
    PVPEnemyAnimalController* animal = held.Get();
    if (!animal) co_return;
    if (mFinished) {  // arrived on a finished board: back to the pool, not onto the board
        animal->gameObject().SetActive(false);
        co_return;
    }
    mList_AliveAnimal.push_back(held);
    // A fresh serial for each landing, so a pooled animal that returns can be told from its
    // earlier life in the traces.
    animal->SetSerial(++mNextSerial);
    unit_trace::Line([&] {
        return "opponent summon " + std::to_string(rowId) + "#" + std::to_string(animal->Serial()) + " at " +
               unit_trace::Cell(cell);
    });
    animal->SetupData(card);
    animal->OnOffColliderWithSkill(false, nullptr);
}

void EnemyAnimalManager::ReturnToPool(PVPEnemyAnimalController* animal) { FilePooled(animal); }

// The trace and the effect read the animal's position, so they come before it is filed in the
// pool. Null is ignored and refunds nothing.
void EnemyAnimalManager::RemoveAnimal(PVPEnemyAnimalController* animal) {
    if (!animal) return;
    unit_trace::Line([&] {
        return "opponent death " + std::to_string(animal->ProtoData().ID) + "#" + std::to_string(animal->Serial()) + " at " +
               unit_trace::Cell(ExtensionComponents::ChangeVector3Int(animal->Position()));
    });
    if (auto* effects = EffectManager::Instance.Get()) effects->CreateOrGetEffect("FX_Remove_Summon", animal->Position());
    std::erase(mList_AliveAnimal, engine::Ref<PVPEnemyAnimalController>(animal));
    ReturnToPool(animal);
    GiveSummonBack();
}

// ---- board ----------------------------------------------------------------------------------------

const std::vector<engine::Vector3Int>& EnemyAnimalManager::GetAliveAnimalPos() {
    AnimalRosterBase::GetAliveAnimalPos();
    mList_AlivePos.insert(mList_AlivePos.end(), mPendingCells.begin(), mPendingCells.end());
    return mList_AlivePos;
}

// Without a tile map the present order stays.
void EnemyAnimalManager::SetupOrderLayer() {
    if (auto* map = TileMapManager::Instance.Get()) OrderOn(map->Dic_EnemyTiles());
}

void EnemyAnimalManager::GetPossibleAttackAnimal(const AnimalUnit& attacker, int targetCount, bool isPrioritySlow,
                                                 std::vector<UnitHandle<BattleUnit>>& out) {
    // mKeyed is a member used as scratch space, which saves an allocation per query. Its entries
    // hold indices into the live list, valid because this method does not change that list.
    out.clear();
    mKeyed.clear();
    const AnimalProto& row = attacker.ProtoData();
    engine::Vector3 from = attacker.Position();
    engine::Vector3Int fromCell = ExtensionComponents::ChangeVector3Int(from);
    for (std::size_t i = 0; i < mList_AliveAnimal.size(); ++i) {
        PVPEnemyAnimalController* animal = mList_AliveAnimal[i].Get();
        if (!animal) continue;
        if (!ExtensionComponents::IsCanAttackPossible(from, animal->Position(), static_cast<float>(row.AttackRange))) continue;
        if (!ExtensionComponents::CheckEnemyMoveType(row.AttackType, animal->ProtoData().MoveType)) continue;
        engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(animal->Position());
        // Distance is counted in cells along the axes: from (0, 0) to (2, -1) it is 3.
        float distance = static_cast<float>(std::abs(cell.x - fromCell.x) + std::abs(cell.y - fromCell.y));
        // The best target must sort last. A slowed or frozen animal gets 1 and an unaffected one
        // 0, so descending order puts the unaffected at the end, just as it does with low hit
        // points.
        float first = isPrioritySlow ? (animal->IsMoveSlow() || animal->IsFreeze() ? 1.0f : 0.0f) : animal->CurrentHp();
        mKeyed.push_back({first, distance, i});
    }
    // Both keys descending; the last entries are kept.
    target_order::StableSort(mKeyed, [](const Keyed& a, const Keyed& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    // With hit points 30, 10 and 20 the sorted order is 30, 20, 10, and a count of 2 keeps 20 and
    // 10. The preferred target therefore comes last in out, not first.
    target_order::KeepLast(mKeyed, targetCount);
    for (const Keyed& k : mKeyed) out.emplace_back(mList_AliveAnimal[k.index].Get());
}
