// What the battle flows ask of the units beyond the board's queries (UnitRosters.h): the monster
// managers spawn, stop and restart; the player's animal manager stops, restarts, restores a
// continued board and counts animals of one card; the shamans give their stars, cheer, die and, for
// the opponent, play. The kinds live in units/ and derive from these faces; each manager installs
// itself here when it is created, and the battle manager adds the shamans through the two Add
// hooks. An entry answers null once its component is gone, and the flows go on without it (a
// battle without monster managers spawns nothing and counts no monster).
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "data/UnitRows.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"

class StageBattleInfo;

// The kind a monster is spawned as; the values are fixed.
enum class MonsterType { Monster = 0, Boss = 1, EnemyMonster = 2, EnemyBoss = 3 };

// MonsterManager (the player's path) and EnemyMonsterManager (the opponent's).
class MonsterSpawner {
public:
    virtual ~MonsterSpawner() = default;
    // Spawns a monster of the row at that level on the position, its stats from the side's stat
    // formulas; a pooled one at once, else one that joins the live list once loaded.
    virtual void CreateOrGetMonster(const MonsterProto& row, int level, engine::Vector3 position, MonsterType type,
                                    int increaseValue) = 0;
    // Live monsters, those still loading included: a board is not clear while one is on its way.
    virtual int MonsterCount() const = 0;
    virtual void StopMonsters() = 0;
    virtual void RestartMonsters() = 0;
};

// AnimalManager (the player's animals).
class AnimalControl {
public:
    virtual ~AnimalControl() = default;
    virtual void StopAnimals() = 0;
    virtual void RestartAnimals() = 0;
    // Summons each listed animal again at its position; the handle ends when all are placed.
    virtual engine::Coroutine SetAnimalsOnContinueGame(std::vector<std::pair<engine::Vector3, int>> animalInfo) = 0;
    // Writes the live animals' positions and cards into the record's continue snapshot.
    virtual void SetupContinueInfo(StageBattleInfo& info) = 0;
    // Live animals made from the card with that id.
    virtual int GetSameAnimalCount(int cardId) const = 0;
};

// ShamanController: the player's shaman.
class ShamanControl {
public:
    virtual ~ShamanControl() = default;
    // 3 at 80 % of its health or more, 2 at 50 % or more, else 1.
    virtual int GetStars() const = 0;
    virtual void WinBattle() = 0;
    // Starts the shaman's defeat (the continue offer, or the mode's losing end).
    virtual void OnDead() = 0;
};

// EnemyShamanController: the opponent's shaman of a versus battle.
class EnemyShamanControl {
public:
    virtual ~EnemyShamanControl() = default;
    // Starts the opponent's AI; it plays while the battle runs.
    virtual engine::Coroutine PlayEnemyAction() = 0;
};

// An interface held with the component that provides it: null once that component is gone.
template <typename Face>
class UnitControlSlot {
public:
    void Set(Face* face, engine::Component* owner) {
        mFace = owner ? face : nullptr;
        mOwner = engine::Ref<engine::Component>(owner);
    }
    // Clears the slot when `owner` holds it (a manager going away after a newer one came).
    void Clear(const engine::Component* owner) {
        if (mOwner.Get() == owner) Set(nullptr, nullptr);
    }
    Face* Get() const { return mOwner.Get() ? mFace : nullptr; }
    engine::Component* Owner() const { return mOwner.Get(); }

private:
    Face* mFace = nullptr;
    engine::Ref<engine::Component> mOwner;
};

struct UnitControls {
    static inline UnitControlSlot<MonsterSpawner> Monsters;
    static inline UnitControlSlot<MonsterSpawner> EnemyMonsters;
    static inline UnitControlSlot<AnimalControl> Animals;

    // The kinds' components added to a figure the battle manager placed, with their faces; an
    // unset hook (a build without units) leaves the figure bare.
    template <typename Face>
    struct Added {
        Face* face = nullptr;
        engine::Component* component = nullptr;
    };
    static inline std::function<Added<ShamanControl>(engine::GameObject& figure)> AddShaman;
    static inline std::function<Added<EnemyShamanControl>(engine::GameObject& figure)> AddEnemyShaman;

    static void Reset() {
        Monsters = {};
        EnemyMonsters = {};
        Animals = {};
        AddShaman = nullptr;
        AddEnemyShaman = nullptr;
    }
};
