// The stat formulas of the player's side: an animal card's hit points and attack at a card level
// with the next battle's synergies, the class's in-battle upgrades and the player's shaman
// upgrades; a skill card's damage; the synergy bonuses the battle bar and the units read; the
// shaman's hit points; a monster's battle record. Lobby screens call the same formulas with an
// in-battle upgrade level of 0. The arithmetic itself is data/StatFormulas.h; this class only
// gathers its inputs (the player model, the next battle's record, the tables). The opponent of a
// versus battle has the twin EnemyStatusHelper.
//
// A level outside a stat list is read at the nearest end of the list, with one warning per row.
#pragma once
#include "battle/MonsterData.h"
#include "data/TableEnums.h"
#include "data/UnitRows.h"

class StatusHelper {
public:
    static float GetHpStats(const AnimalProto& proto, int level, int upgradeLevel);
    static float GetDamageStats(const AnimalProto& proto, int level, int upgradeLevel);
    static float GetDamageStats(const SkillProto& proto, int level);
    static float GetBuffOnSynergy(SynergyBuffType type, int id);
    static float GetBuffOnSynergy(SynergyBuffType type);
    static float GetBattleUpgradeValue(float currentValue, int upgradeLevel);
    static float GetShamanUpgradeValues(ClassType type);
    static int GetShamanHpStats();
    // The same with another account-level row (the level-up popup's level before).
    static int GetShamanHpStats(const StatProto& accountRow);
    static MonsterData GetMonsterApplyStats(const MonsterProto& proto, int level, int increaseValue);
    // The attack less 10 percent for every other live animal of the same card, at most 50.
    static float GetDamageOnDebuff(const AnimalProto& data);
    static float InternalGetIncreaseValue(float defaultValue, int level, float increaseValue);
    static float InternalGetIncreaseValueWithOutFloor(float defaultValue, int level, float increaseValue);
};
