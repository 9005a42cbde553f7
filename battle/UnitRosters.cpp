/*
 * Holds the running battle's unit managers and the player's shaman in file-local slots, which the
 * setters fill and the getters read. A roster face is a plain pointer that cannot tell when its
 * object is gone, so each manager slot pairs it with a reference to the owning component and tests
 * that reference on every read. The shaman needs no pair, being held by such a reference directly.
 */
#include "battle/UnitRosters.h"

namespace {
template <typename T>
struct Entry {
    T* roster = nullptr;
    engine::Ref<engine::Component> owner;
    T* Get() const { return roster && owner ? roster : nullptr; }
    void Set(T* r, engine::Component* o) {
        // Both or neither: a null roster or a null owner empties the slot.
        roster = r && o ? r : nullptr;
        owner = roster ? engine::Ref<engine::Component>(o) : engine::Ref<engine::Component>();
    }
};
Entry<AnimalRoster> gAnimals, gEnemyAnimals;
Entry<MonsterRoster> gMonsters, gEnemyMonsters;
engine::Ref<BattleShaman> gShaman;
}  // namespace

void BattleRosters::SetAnimals(AnimalRoster* roster, engine::Component* owner) { gAnimals.Set(roster, owner); }
void BattleRosters::SetEnemyAnimals(AnimalRoster* roster, engine::Component* owner) { gEnemyAnimals.Set(roster, owner); }
void BattleRosters::SetMonsters(MonsterRoster* roster, engine::Component* owner) { gMonsters.Set(roster, owner); }
void BattleRosters::SetEnemyMonsters(MonsterRoster* roster, engine::Component* owner) {
    gEnemyMonsters.Set(roster, owner);
}
void BattleRosters::SetPlayerShaman(BattleShaman* shaman) { gShaman = engine::Ref<BattleShaman>(shaman); }

AnimalRoster* BattleRosters::Animals() { return gAnimals.Get(); }
AnimalRoster* BattleRosters::EnemyAnimals() { return gEnemyAnimals.Get(); }
MonsterRoster* BattleRosters::Monsters() { return gMonsters.Get(); }
MonsterRoster* BattleRosters::EnemyMonsters() { return gEnemyMonsters.Get(); }
BattleShaman* BattleRosters::PlayerShaman() { return gShaman.Get(); }

void BattleRosters::Reset() {
    gAnimals = {};
    gEnemyAnimals = {};
    gMonsters = {};
    gEnemyMonsters = {};
    gShaman.Reset();
}
