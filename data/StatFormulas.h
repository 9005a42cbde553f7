// The arithmetic that turns table values into the numbers units fight with, as pure functions of
// explicit inputs: the battle's StatusHelper and EnemyStatusHelper (battle/) gather the inputs
// from the player or the opponent, and the backend can call the same functions where its numbers
// must agree with the client's. All intermediate values are single-precision floats; "nearest"
// rounds halves to the even neighbour.
#pragma once
#include <vector>

#include "data/GrowthRows.h"
#include "data/TableEnums.h"
#include "data/TableSet.h"

namespace StatFormulas {

// floor((current x battleUpgradeValue) x upgradeLevel): the bonus of a class's in-battle upgrades.
float BattleUpgradeValue(float current, int upgradeLevel, float battleUpgradeValue);

// An animal's hit points or attack: the level's table value, plus its synergy bonus, plus the
// in-battle upgrade bonus, plus the rounded shaman-upgrade percent of its class.
float AnimalStat(float tableValue, float synergyBonus, int upgradeLevel, float battleUpgradeValue, float shamanPercent);

// The bonus of `type` for card `id` from the applied synergies: the first row that has the type in
// either slot and names the card decides, with the value of the slot that matched (the first slot
// wins); a damage bonus of an animal that hits several times is halved, rounded down. `animal` is
// the card's animal row, null for a skill card.
float SynergyBonus(const std::vector<SynergyProto>& applied, SynergyBuffType type, int id, const AnimalProto* animal);
// The bonus of `type` not tied to a card: the first row whose first slot has the type.
float SynergyBonus(const std::vector<SynergyProto>& applied, SynergyBuffType type);

// The shaman-upgrade percent of a class: one percent for every skin beyond the first, plus the
// class column of the upgrade row keyed by the class's upgrade level `classLevel` (none at level 0
// or without such a row). Other classes: 0.
float ShamanUpgradePercent(int ownedSkins, int classLevel, ClassType type, const Table<ShamanUpgradeProto>& rows);

// The shaman's hit points: the account level's Hp, plus the BuffHp of the upgrade row keyed by
// min(skins + heart level - 1, row count) when that index is above 0 (a missing row adds nothing).
int ShamanHp(int accountHp, int ownedSkins, int heartLevel, const Table<ShamanUpgradeProto>& rows);

// floor(d + d x (inc x (level - 1))), and the same without the floor.
float InternalGetIncreaseValue(float defaultValue, int level, float increaseValue);
float InternalGetIncreaseValueWithOutFloor(float defaultValue, int level, float increaseValue);

// floor(attack x (1 - percent / 100)) with percent = min(10 x (identical animals - 1), 50).
float DamageOnDebuff(float attackDamage, int sameAnimalCount);

// Element level - 1 of a per-level list, clamped into the list (an empty list gives 0). `clamped`
// is set when the level fell outside it.
float LevelValue(const std::vector<float>& values, int level, bool* clamped = nullptr);

}  // namespace StatFormulas
