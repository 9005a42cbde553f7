// What the board asks of the four unit managers (the player's animals, the opponent's animals, the
// monsters of either path): their live units in order, the cells live animals stand on, switching
// unit colliders for skill aiming, and the area queries of skills and splashes. The managers live
// in units/ and derive from these faces; each installs itself here when it is created and clears
// itself when it goes (a cleared or freed manager answers as absent: null).
//
// Lists are in the manager's live-list order. Queries return new lists; AlivePos returns the
// manager's own scratch list, valid until the next call.
#pragma once
#include <cstddef>
#include <vector>

#include "battle/BattleUnit.h"
#include "data/TableEnums.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

class CardData;

// AnimalManager and EnemyAnimalManager.
class AnimalRoster {
public:
    virtual ~AnimalRoster() = default;
    // mList_AliveAnimal: the live animals in the order their summoning completed.
    virtual std::size_t AnimalCount() const = 0;
    virtual BattleUnit* AliveAnimalAt(std::size_t index) const = 0;
    // mList_AlivePos, rebuilt: the cell of every live animal, in live-list order.
    virtual const std::vector<engine::Vector3Int>& GetAliveAnimalPos() = 0;
    // Every live animal's collider on or off, told the selected card (null: none).
    virtual void OnOffAnimalColliders(bool isOn, const CardData* card) = 0;
    // Live animals whose position, x and y rounded to the even neighbour, is one of `positions`.
    virtual std::vector<BattleUnit*> GetAnimalListWithRange(const std::vector<engine::Vector3>& positions) = 0;
    // Live animals inside the rectangle, borders included.
    virtual std::vector<BattleUnit*> GetAnimalOnSplash(float minX, float maxX, float minY, float maxY) = 0;
    virtual std::vector<BattleUnit*> GetAnimalForHp(int targetCount, bool isDescending) = 0;
    virtual std::vector<BattleUnit*> GetAnimalsWithType(ClassType type) = 0;
    virtual std::vector<BattleUnit*> GetAnimalListClosedConditionPos(engine::Vector3 conditionPos, int targetCount,
                                                                     bool isFirstTargetAttacker) = 0;
    // The player's manager only; the opponent's answers null.
    virtual BattleUnit* GetLowHpAnimal() { return nullptr; }
};

// MonsterManager and EnemyMonsterManager.
class MonsterRoster {
public:
    virtual ~MonsterRoster() = default;
    virtual int MonsterCount() const = 0;
    virtual BattleUnit* AliveMonsterAt(std::size_t index) const = 0;
    virtual void OnOffAnimalColliders(bool isOn, const CardData* card) = 0;
    virtual std::vector<BattleUnit*> GetMonsterListWithRange(const std::vector<engine::Vector3>& positions) = 0;
    virtual std::vector<BattleUnit*> GetMonsterOnSplash(float minX, float maxX, float minY, float maxY) = 0;
    virtual std::vector<BattleUnit*> GetMonsterForHp(int targetCount, bool isDescending) = 0;
};

// Where the board finds the managers and the player's shaman of the running battle.
class BattleRosters {
public:
    // `owner` is the manager's component: the entry answers null once it is destroyed.
    static void SetAnimals(AnimalRoster* roster, engine::Component* owner);
    static void SetEnemyAnimals(AnimalRoster* roster, engine::Component* owner);
    static void SetMonsters(MonsterRoster* roster, engine::Component* owner);
    static void SetEnemyMonsters(MonsterRoster* roster, engine::Component* owner);
    // Set by whoever places the player's shaman (the battle manager).
    static void SetPlayerShaman(BattleShaman* shaman);

    static AnimalRoster* Animals();
    static AnimalRoster* EnemyAnimals();
    static MonsterRoster* Monsters();
    static MonsterRoster* EnemyMonsters();
    static BattleShaman* PlayerShaman();

    // Forgets every entry (tests).
    static void Reset();
};
