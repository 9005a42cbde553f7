/*
 * Spawns the monsters of one side, keeps the list of the living and pools the dead by row id. A
 * spawn reads its stats, then takes a pooled monster or loads a figure; both ways meet in Place,
 * which sets the monster up before it joins the live list. RemoveMonster takes a dead one off that
 * list, and half a second later it is queued for reuse and, in reverse-type battles, may be
 * scheduled to return. While the finished flag is up, spawns and returns to the queue are dropped.
 */
#include "units/MonsterManager.h"

#include <algorithm>
#include <set>

#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/BattleMonsterSkillCalculate.h"
#include "battle/EffectManager.h"
#include "battle/StatusHelper.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "engine/BundleTemplates.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/BattleFigures.h"
#include "units/AnimalManager.h"
#include "units/MonsterController.h"
#include "units/UnitTrace.h"

bool MonsterManager::Respawns() const {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

// ---- life of the manager ------------------------------------------------------------------------

void MonsterManager::Awake() {
    CanvasBehaviour::Awake();
    Install();
    EventManager::Register<&MonsterManager::OnFinishBattle>(this, GAME_EVENT::FINISH_BATTLE);
    if (auto* pool = engine::GameObject::Find(MONSTER_POOL)) mMonsterPool = engine::Ref<engine::GameObject>(pool);
}

void MonsterManager::Install() {
    Instance = engine::Ref<MonsterManager>(this);
    BattleRosters::SetMonsters(this, this);
    // The respawn-delay item is used up by this battle whatever its mode.
    mRespawnDelay = 0;
    auto* game = GameInstanceManager::Instance.Get();
    // The value has to be read before the item is removed. The first RespawnDelay item sets the
    // delay; further ones are not added to it.
    if (BattleInfoBase* info = game ? game->NextBattleInfo.get() : nullptr) {
        for (const ItemProto& item : info->ApplyItems)
            if (item.Type == ItemType::RespawnDelay) {
                mRespawnDelay = item.Value;
                break;
            }
        info->RemoveItem(ItemType::RespawnDelay);
    }
}

void MonsterManager::Uninstall() {
    // Another manager may have installed itself since; only the one still registered clears the
    // instance.
    if (Instance.Get() == this) Instance.Reset();
}

void MonsterManager::OnDestroy() {
    Uninstall();
    CanvasBehaviour::OnDestroy();
}

// ---- the player's side ----------------------------------------------------------------------------

void MonsterManager::FindTargets(const MonsterController& monster, int targetCount, std::vector<UnitHandle<AnimalUnit>>& out) {
    if (auto* animals = AnimalManager::Instance.Get()) animals->GetPossibleAttackAnimal(monster, targetCount, out);
}

std::optional<engine::Vector3> MonsterManager::ShamanPosition() const {
    // Without a shaman the answer is empty, and IsCanAttackSummoner then returns false.
    if (auto* shaman = BattleRosters::PlayerShaman()) return shaman->Position();
    return std::nullopt;
}

void MonsterManager::StrikeShaman(float damage) {
    if (auto* shaman = BattleRosters::PlayerShaman()) shaman->HitDamage(damage);
}

MonsterController* MonsterManager::AddMonster(engine::GameObject& made) {
    SetFigureSide(made, engine::FigureSide::Opponent);
    return made.AddComponent<MonsterController>();
}

void MonsterManager::OnFinishBattle(std::shared_ptr<Event_CommonEventArg> /*record*/) { FinishBattle(); }

void MonsterManager::FinishBattle() {
    if (mFinished) return;
    // The flag goes up before the deaths below: each starts a return routine, which sees the flag
    // after its wait and neither queues the monster nor schedules a respawn.
    mFinished = true;
    // A copy: each death takes its monster out of the live list.
    auto alive = mList_AliveMonster;
    for (auto& ref : alive)
        if (auto* monster = ref.Get()) monster->OnDead();
    mList_AliveMonster.clear();
    mDic_ProtoIDMonster.clear();
}

// ---- spawning -----------------------------------------------------------------------------------

std::optional<int> MonsterManager::ListLevel(const Table<UnitStatCurve>& lists, int rowId, int level) {
    const UnitStatCurve* curve = lists.Find(rowId);
    if (!curve) return std::nullopt;
    // Levels count from 1, and the shorter list sets the limit. With 10 hp and 8 atk entries,
    // level 8 is used as it is, 12 becomes 8 and 0 becomes 1. Only a missing row or an empty list
    // gives no level.
    const int held = static_cast<int>(std::min(curve->hp.size(), curve->atk.size()));
    if (held <= 0) return std::nullopt;
    if (level >= 1 && level <= held) return level;
    // A stage asking a level off the list still spawns its monster: a dropped spawn would clear
    // the wave at once.
    static std::set<int> warned;
    // The insert succeeds only the first time a row is seen, so a wave of the same monster warns
    // once.
    if (warned.insert(rowId).second)
        engine::Log::Warning("MonsterManager: level " + std::to_string(level) + " is outside the stat lists of monster " +
                             std::to_string(rowId) + "; the nearest level is used");
    return std::clamp(level, 1, held);
}

bool MonsterManager::ReadStats(const MonsterProto& row, int level, int increaseValue, MonsterData& data) const {
    auto* game = GameInstanceManager::Instance.Get();
    BattleInfoBase* info = game ? game->NextBattleInfo.get() : nullptr;
    // PVP stages read their own stat table, so the same row and level can give other numbers
    // there.
    const auto& lists = info && info->Type == StageType::PVP ? DataManager::PVPMonsterStats() : DataManager::MonsterStats();
    auto listed = ListLevel(lists, row.ID, level);
    // On false the caller's data is left untouched and must not be used.
    if (!listed) return false;
    data = StatusHelper::GetMonsterApplyStats(row, *listed, increaseValue);
    return true;
}

MonsterController* MonsterManager::TakePooled(int rowId) {
    auto found = mDic_ProtoIDMonster.find(rowId);
    if (found == mDic_ProtoIDMonster.end()) return nullptr;
    while (!found->second.empty()) {
        MonsterController* monster = found->second.front().Get();
        // Taking the entry out keeps one monster from being handed to two spawns. Entries whose
        // object is gone are discarded on the way to the first live one.
        found->second.pop_front();
        if (monster) return monster;
    }
    return nullptr;
}

void MonsterManager::CreateOrGetMonster(const MonsterProto& row, int level, engine::Vector3 position, MonsterType type,
                                        int increaseValue) {
    if (mFinished) return;
    MonsterData data;
    if (!ReadStats(row, level, increaseValue, data)) {
        engine::Log::Error("MonsterManager: monster " + std::to_string(row.ID) + " has no stat lists; the spawn of level " +
                           std::to_string(level) + " is dropped");
        return;
    }
    if (MonsterController* pooled = TakePooled(row.ID)) {
        Place(pooled, data, position, type);
        return;
    }
    // A pooled monster is on the board when this method returns, but a loaded one comes later; the
    // counter covers the spawns in between.
    ++mPendingSpawns;
    StartCoroutine(CoLoadCharacters(std::move(data), position, type));
}

// The data is taken by value because the routine outlives the call that started it; a reference
// could dangle after the load.
engine::Routine MonsterManager::CoLoadCharacters(MonsterData data, engine::Vector3 position, MonsterType type) {
    std::string figureName = data.ProtoData.ResourcesName;
    auto request = engine::BundleTemplates::LoadAsync(FigureCatalogue::BUNDLE, figureName);
    co_await request;
    // Counted down before any early exit, so a missing figure or a finished board does not leave a
    // spawn pending.
    --mPendingSpawns;
    if (!request->asset) {
        engine::Log::Error("MonsterManager: no figure '" + figureName + "'; the spawn of monster " +
                           std::to_string(data.ProtoData.ID) + " is dropped");
        co_return;
    }
    auto made = engine::Instantiate(request->asset, mMonsterPool.Get());
    made->SetName(figureName);
    auto* monster = AddMonster(*made);
    if (mFinished) {  // loaded onto a finished board: into the pool, not onto the board
        made->SetActive(false);
        co_return;
    }
    Place(monster, data, position, type);
}

void MonsterManager::Place(MonsterController* monster, const MonsterData& data, engine::Vector3 position, MonsterType type) {
    monster->transform().SetPosition(position);
    monster->transform().localScale = {1, 1, 1};
    // The row's scale goes to the first child alone, while the root is put back to 1, so a reused
    // monster does not build on an earlier scale.
    if (monster->transform().ChildCount() > 0) {
        float s = data.ProtoData.Scale;
        monster->transform().GetChild(0)->localScale = {s, s, s};
    }
    // Position, serial and manager are set before SetupData, because that call starts the loop,
    // which asks the manager for targets and names the monster by its serial in the trace.
    monster->SetSerial(++mNextSerial);
    monster->SetManager(this);
    monster->SetupData(data, type);
    bool skillCard = false;
    const CardData* selected = nullptr;
    // A monster spawned while a card is selected missed the call that switched the others'
    // colliders, so it is given the current selection here.
    if (auto* battle = BattleManager::Instance.Get()) {
        skillCard = battle->IsSelectedMonsterSkillCard();
        selected = battle->LastSelectedCard();
    }
    monster->OnOffColliderWithSkill(skillCard, selected);
    mList_AliveMonster.emplace_back(monster);
    unit_trace::Line([&] {
        return TracePrefix() + "spawn " + std::to_string(data.ProtoData.ID) + "#" + std::to_string(monster->Serial()) + " lv" +
               std::to_string(data.Level) + " at " + unit_trace::Cell(ExtensionComponents::ChangeVector3Int(position));
    });
}

// ---- removal, the pool and the reverse respawn -----------------------------------------------------

void MonsterManager::RemoveMonster(MonsterController* monster) {
    if (!monster) return;
    engine::Vector3 at = monster->Position();
    unit_trace::Line([&] {
        return TracePrefix() + "death " + std::to_string(monster->Data().ProtoData.ID) + "#" + std::to_string(monster->Serial()) + " at " +
               unit_trace::Cell(ExtensionComponents::ChangeVector3Int(at));
    });
    if (auto* effects = EffectManager::Instance.Get()) effects->CreateOrGetEffect("FX_Remove_Monster", at);
    std::erase(mList_AliveMonster, engine::Ref<MonsterController>(monster));
    StartCoroutine(CoWaitReturnToPool(engine::Ref<MonsterController>(monster), at));
    // Only the plain Monster type raises the kill event; other types die without it.
    if (CountsKills() && monster->Type() == MonsterType::Monster) EventManager::performNewCommonEvent(GAME_EVENT::DIE_MONSTER);
}

void MonsterManager::ReturnToPool(MonsterController* monster) {
    // Follows the same path as a death but without the trace, the effect, the kill event or the
    // removal from the live list. In a reverse-type battle it can schedule a respawn as well.
    if (monster) StartCoroutine(CoWaitReturnToPool(engine::Ref<MonsterController>(monster), monster->Position()));
}

engine::Routine MonsterManager::CoWaitReturnToPool(engine::Ref<MonsterController> monster, engine::Vector3 deathPos) {
    if (auto* m = monster.Get()) m->gameObject().SetActive(false);
    co_await engine::WaitForSeconds(0.5f);
    // The object may have been destroyed during the wait, so the reference is resolved again.
    MonsterController* m = monster.Get();
    if (!m || mFinished) co_return;
    int rowId = m->Data().ProtoData.ID;
    auto& queue = mDic_ProtoIDMonster[rowId];
    // The same monster can arrive here twice, through RemoveMonster and ReturnToPool. Queued
    // twice, it would be handed to two spawns at once.
    if (std::find(queue.begin(), queue.end(), monster) == queue.end()) queue.push_back(monster);
    auto* battle = BattleManager::Instance.Get();
    // The routine gets its own copy of the stats, since the pooled monster may start another life
    // before the respawn is due.
    if (Respawns() && battle && battle->IsPlayBattle())
        StartCoroutine(CoAutoUpdateMonsters(m->Data(), deathPos, m->Type()));
}

engine::Routine MonsterManager::CoAutoUpdateMonsters(MonsterData data, engine::Vector3 deathPos, MonsterType type) {
    // The item's delay is added to the row's: a RevivalTime of 10 with a delay of 5 waits 15
    // seconds.
    co_await engine::WaitForSeconds(data.ProtoData.RevivalTime + mRespawnDelay);
    // Due while play is halted (a banner, a tutorial lesson): it waits; only the finish drops it.
    auto halted = [this] {
        auto* battle = BattleManager::Instance.Get();
        return !mFinished && battle && !battle->IsPlayBattle();
    };
    co_await engine::WaitWhile(halted);
    // The wait above also ends when the board is finished or the battle manager is gone, so both
    // are ruled out before spawning.
    if (mFinished || !BattleManager::Instance.Get()) co_return;
    // The cell it died on: the pooled object may be someone else's by now.
    CreateOrGetMonster(data.ProtoData, data.Level, deathPos, type, 1);
    if (auto* effects = EffectManager::Instance.Get())
        co_await effects->CreateOrGetEffect("FX_Clean_Ground Enemy", deathPos, 1.0f, true);
}

// ---- halt and resume ---------------------------------------------------------------------------

void MonsterManager::StopMonsters() {
    // Only the living are halted. Respawn routines run on the manager itself and hold back through
    // their own check of the play state.
    for (auto& ref : mList_AliveMonster)
        if (auto* monster = ref.Get()) monster->StopForTutorial();
}

void MonsterManager::RestartMonsters() {
    // A restarted monster may reach the end of its path and die, which erases it from the live
    // list; walking a copy keeps the iteration valid.
    for (auto& ref : std::vector(mList_AliveMonster))
        if (auto* monster = ref.Get()) monster->Restart();
}

void MonsterManager::OnOffAnimalColliders(bool isOn, const CardData* card) {
    // The switch applies to the living monsters; those spawned later get the same call in Place.
    for (auto& ref : mList_AliveMonster)
        if (auto* monster = ref.Get()) monster->OnOffColliderWithSkill(isOn, card);
}
