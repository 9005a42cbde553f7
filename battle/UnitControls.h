// What the battle flows ask of the units beyond the board's faces (UnitRosters.h, BattleUnit.h): the
// monster managers spawn, stop and restart; the player's animal manager stops, restarts, restores a
// continued board and counts animals of one card; the shamans give their stars, cheer, die and, for
// the opponent, play. The kinds live in units/ and derive from these faces, which extend the
// board's: a manager installs itself once, in BattleRosters, and the battle manager adds the
// shamans through the two Add hooks. Absent, the flows go on without them (a battle without
// monster managers spawns nothing and counts no monster).
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "battle/BattleUnit.h"
#include "battle/UnitRosters.h"
#include "data/UnitRows.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Vector.h"

class StageBattleInfo;

// The kind a monster is spawned as; the values are fixed.
enum class MonsterType { Monster = 0, Boss = 1, EnemyMonster = 2, EnemyBoss = 3 };

// MonsterManager (the player's path) and EnemyMonsterManager (the opponent's), installed as their
// rosters (UnitRosters.h). MonsterCount counts those still loading too: a board is not clear while
// a monster is on its way.
class MonsterSpawner : public MonsterRoster {
public:
    // Spawns a monster of the row at that level on the position, its stats from the side's stat
    // formulas; a pooled one at once, else one that joins the live list once loaded.
    virtual void CreateOrGetMonster(const MonsterProto& row, int level, engine::Vector3 position, MonsterType type,
                                    int increaseValue) = 0;
    virtual void StopMonsters() = 0;
    virtual void RestartMonsters() = 0;
};

// AnimalManager (the player's animals), installed as its roster.
class AnimalControl : public AnimalRoster {
public:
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
class ShamanControl : public BattleShaman {
public:
    // 3 at 80 % of its health or more, 2 at 50 % or more, else 1.
    virtual int GetStars() const = 0;
    virtual void WinBattle() = 0;
    // Starts the shaman's defeat (the continue offer, or the mode's losing end).
    virtual void OnDead() = 0;
};

// EnemyShamanController: the opponent's shaman of a versus battle.
class EnemyShamanControl : public engine::Component {
public:
    // Starts the opponent's AI; it plays while the battle runs.
    virtual engine::Coroutine PlayEnemyAction() = 0;
};

struct UnitControls {
    // The installed managers of the running battle that are also these faces; null otherwise.
    static MonsterSpawner* Monsters() { return dynamic_cast<MonsterSpawner*>(BattleRosters::Monsters()); }
    static MonsterSpawner* EnemyMonsters() { return dynamic_cast<MonsterSpawner*>(BattleRosters::EnemyMonsters()); }
    static AnimalControl* Animals() { return dynamic_cast<AnimalControl*>(BattleRosters::Animals()); }

    // Adds the kind's component to a figure the battle manager placed; an unset hook (a build
    // without units) leaves the figure bare.
    static inline std::function<ShamanControl*(engine::GameObject& figure)> AddShaman;
    static inline std::function<EnemyShamanControl*(engine::GameObject& figure)> AddEnemyShaman;

    // Adds the unit managers (and the pools their units live under) to a new battle scene, before
    // its battle manager wakes.
    static inline std::function<void()> AddManagers;

    static void Reset() {
        AddManagers = nullptr;
        AddShaman = nullptr;
        AddEnemyShaman = nullptr;
    }
};
