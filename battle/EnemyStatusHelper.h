// The twin of StatusHelper for the opponent of a versus battle: the same formulas over the
// opponent's record (the next battle's PVPBattleInfo::EnemyUserData) instead of the player model.
// Without a versus record as the next battle the opponent has no synergies, no skins and no
// upgrades, and its shaman the Hp of account level 1.
#pragma once
#include "battle/MonsterData.h"
#include "data/TableEnums.h"
#include "data/UnitRows.h"

class EnemyStatusHelper {
public:
    static float GetHpStats(const AnimalProto& proto, int level, int upgradeLevel);
    static float GetDamageStats(const AnimalProto& proto, int level, int upgradeLevel);
    static float GetDamageStats(const SkillProto& proto, int level);
    static float GetBuffOnSynergy(SynergyBuffType type, int id);
    static float GetBuffOnSynergy(SynergyBuffType type);
    static float GetBattleUpgradeValue(float currentValue, int upgradeLevel);
    static float GetShamanUpgradeValues(ClassType type);
    static int GetShamanHpStats();
    // Always from the versus monster stat lists.
    static MonsterData GetMonsterApplyStats(const MonsterPVPProto& proto, int level, int increaseValue);
    static float GetDamageOnDebuff(const AnimalProto& data);
    static float InternalGetIncreaseValue(float defaultValue, int level, float increaseValue);
    static float InternalGetIncreaseValueWithOutFloor(float defaultValue, int level, float increaseValue);
};
