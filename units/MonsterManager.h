// The battle scene's registry of the monsters on the player's board. It spawns them for the waves,
// reusing hidden monsters from a pool per monster row, keeps the live list in spawn order, answers
// the targeting questions of the animals and the skills, stops and restarts every monster, removes
// the dead and, in reverse-type battles, brings killed monsters back on their cell after a delay.
// At the finish it clears the board. One per battle scene (Instance).
//
// MonsterCount counts the monsters still loading too, so a wave is never taken for cleared while
// one is on its way; a level off the row's stat lists is read at the nearest one they hold, and a
// spawn whose row lacks stat lists or figure is logged and dropped. Loads and
// respawns that complete after the finish go back to the pool. A respawn due while play is halted
// waits for play to resume; only the finish drops it.
//
// The manager is its monsters' side: which animals they strike, which shaman they walk to and
// hurt, how their stats are read. EnemyMonsterManager is the opponent's board of a versus battle
// and answers these questions for it (EnemyMonsterManager.h).
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/MonsterData.h"
#include "battle/UnitControls.h"
#include "data/TableSet.h"
#include "engine/Vector.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/CanvasBehaviour.h"
#include "framework/EventRecords.h"

class AnimalUnit;
class MonsterController;

class MonsterManager : public CanvasBehaviour, public MonsterSpawner {
public:
    static inline engine::Ref<MonsterManager> Instance;
    static constexpr const char* MONSTER_POOL = "MonsterPool";

    void Awake() override;
    void OnDestroy() override;

    // ---- the flows' face ----
    void CreateOrGetMonster(const MonsterProto& row, int level, engine::Vector3 position, MonsterType type,
                            int increaseValue) override;
    // The finished board counts nothing, whatever is still loading (it goes to the pool).
    int MonsterCount() const override {
        return static_cast<int>(mList_AliveMonster.size()) + (mFinished ? 0 : mPendingSpawns);
    }
    void StopMonsters() override;
    void RestartMonsters() override;

    // ---- the board's face ----
    BattleUnit* AliveMonsterAt(std::size_t index) const override;
    void OnOffAnimalColliders(bool isOn, const CardData* card) override;
    std::vector<BattleUnit*> GetMonsterListWithRange(const std::vector<engine::Vector3>& positions) override;
    std::vector<BattleUnit*> GetMonsterOnSplash(float minX, float maxX, float minY, float maxY) override;
    std::vector<BattleUnit*> GetMonsterForHp(int targetCount, bool isDescending) override;

    // ---- the units' questions ----
    // An animal's targets: those with the fewest hit points in its range, the nearest among
    // equals; with isPrioritySlow the nearest monsters not yet slowed or frozen, then the others.
    void GetPossibleAttackMonster(const AnimalUnit& animal, int targetCount, bool isPrioritySlow,
                                  std::vector<UnitHandle<BattleUnit>>& out);
    std::vector<BattleUnit*> GetMonsterListWithSkillReach(int reach, int limitCount);
    // The cells of the living monsters (despite its name).
    std::vector<engine::Vector3Int> GetAliveAnimalPos() const;

    void RemoveMonster(MonsterController* monster);
    void ReturnToPool(MonsterController* monster);
    void FinishBattle();

    int AliveCount() const { return static_cast<int>(mList_AliveMonster.size()); }
    MonsterController* AliveAt(std::size_t index) const;
    int PendingSpawns() const { return mPendingSpawns; }
    float RespawnDelay() const { return mRespawnDelay; }

    engine::Routine CoLoadCharacters(MonsterData data, engine::Vector3 position, MonsterType type);
    engine::Routine CoWaitReturnToPool(engine::Ref<MonsterController> monster, engine::Vector3 deathPos);
    engine::Routine CoAutoUpdateMonsters(MonsterData data, engine::Vector3 deathPos, MonsterType type);

    // ---- the side's answers, for its monsters ----
    // A monster's targets: the nearest animals of the side it may strike, farthest of them first.
    virtual void FindTargets(const MonsterController& monster, int targetCount, std::vector<UnitHandle<AnimalUnit>>& out);
    // The shaman the side's monsters walk to, and the blow of one that reached it.
    virtual std::optional<engine::Vector3> ShamanPosition() const;
    virtual void StrikeShaman(float damage);
    virtual bool ShakesCamera(MonsterType type) const { return type == MonsterType::Boss; }
    // Put before the side's trace lines ("" for the player's, "opponent " for the opponent's).
    virtual std::string TracePrefix() const { return {}; }

protected:
    // Becomes the battle's manager of its side (Instance and the board's roster entry), or stops being it.
    virtual void Install();
    virtual void Uninstall();
    // The stats of a spawn, false when the row has no stat lists.
    virtual bool ReadStats(const MonsterProto& row, int level, int increaseValue, MonsterData& data) const;
    // The level the row's hp and atk lists are read at: `level`, or the nearest level they hold
    // (warned once per row), as the stat formulas read it; none when the row has no lists.
    static std::optional<int> ListLevel(const Table<UnitStatCurve>& lists, int rowId, int level);
    virtual MonsterController* AddMonster(engine::GameObject& made);
    // A killed monster of type Monster counts for the battle screen (DIE_MONSTER).
    virtual bool CountsKills() const { return true; }
    // Killed monsters come back in reverse-type battles.
    virtual bool Respawns() const;

private:
    void OnFinishBattle(std::shared_ptr<Event_CommonEventArg> record);
    // Places a monster on its cell, sets it up and lists it.
    void Place(MonsterController* monster, const MonsterData& data, engine::Vector3 position, MonsterType type);
    MonsterController* TakePooled(int rowId);

    std::vector<engine::Ref<MonsterController>> mList_AliveMonster;
    std::map<int, std::deque<engine::Ref<MonsterController>>> mDic_ProtoIDMonster;
    float mRespawnDelay = 0;
    engine::Ref<engine::GameObject> mMonsterPool;
    int mPendingSpawns = 0;
    bool mFinished = false;
    int mNextSerial = 0;
    struct Keyed {
        float first, second;
        std::size_t index;  // in the live list
    };
    std::vector<Keyed> mScratch;
};
