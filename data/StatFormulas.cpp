/*
 * Computes battle numbers from table values, levels and upgrade rows, with no state kept between
 * calls. AnimalStat takes its synergy bonus and shaman percent as plain numbers, of the kind
 * SynergyBonus and ShamanUpgradePercent return. Rounding happens at fixed steps, so reordering the
 * arithmetic can change results.
 */
#include "data/StatFormulas.h"

#include <algorithm>
#include <cmath>

#include "engine/Rounding.h"

namespace StatFormulas {

// Returns the increase alone, not the new total: 150 at level 3 with 0.25 gives 112.5, floored to
// 112.
float BattleUpgradeValue(float current, int upgradeLevel, float battleUpgradeValue) {
    return std::floor((current * battleUpgradeValue) * static_cast<float>(upgradeLevel));
}

// Each step builds on the last: 100 plus synergy 20 is 120, two upgrades at 0.25 add 60, and 5
// percent of 180 adds 9, giving 189.
float AnimalStat(float tableValue, float synergyBonus, int upgradeLevel, float battleUpgradeValue, float shamanPercent) {
    float s = tableValue + synergyBonus;
    float u = s + BattleUpgradeValue(s, upgradeLevel, battleUpgradeValue);
    float bonus = u * shamanPercent / 100.0f;
    return u + static_cast<float>(engine::RoundToEven(bonus));
}

// The first row matching both type and card decides; later matches are not added.
float SynergyBonus(const std::vector<SynergyProto>& applied, SynergyBuffType type, int id, const AnimalProto* animal) {
    for (const auto& row : applied) {
        if (row.BuffType1 != type && row.BuffType2 != type) continue;
        if (std::find(row.CardIDs.begin(), row.CardIDs.end(), id) == row.CardIDs.end()) continue;
        float value = row.BuffType1 == type ? row.BuffValue1() : row.BuffValue2();
        // Damage bonuses are halved for animals with two or more attacks, so 15 becomes 7. Without
        // an animal the full value stands.
        if (type == SynergyBuffType::DamageIncrease && animal && animal->AttackCount >= 2)
            value = std::floor(value * 0.5f);
        return value;
    }
    return 0;
}

// Ignores the card list and looks at BuffType1 alone.
float SynergyBonus(const std::vector<SynergyProto>& applied, SynergyBuffType type) {
    for (const auto& row : applied)
        if (row.BuffType1 == type) return row.BuffValue1();
    return 0;
}

float ShamanUpgradePercent(int ownedSkins, int classLevel, ClassType type, const Table<ShamanUpgradeProto>& rows) {
    float ShamanUpgradeProto::*column = nullptr;
    switch (type) {
        case ClassType::Tanker: column = &ShamanUpgradeProto::BuffTancker; break;
        case ClassType::Attacker: column = &ShamanUpgradeProto::BuffAttacker; break;
        case ClassType::Helper: column = &ShamanUpgradeProto::BuffHelper; break;
        default: return 0;
    }
    // The first skin adds nothing, so four skins give 3 percent before the class row's share.
    float percent = static_cast<float>(ownedSkins - 1);
    if (classLevel != 0)
        if (const auto* row = rows.Find(classLevel)) percent += row->*column;
    return percent;
}

int ShamanHp(int accountHp, int ownedSkins, int heartLevel, const Table<ShamanUpgradeProto>& rows) {
    int a = ownedSkins + heartLevel - 1;
    // Below 0 (no skin and no heart level) there is no row to add, as at 0.
    if (a <= 0) return accountHp;
    // Capped at the row count, which relies on IDs running from 1: three skins and heart level 4
    // make 6, but a five-row table gives row 5.
    const auto* row = rows.Find(std::min(a, static_cast<int>(rows.size())));
    return accountHp + (row ? row->BuffHp : 0);
}

float InternalGetIncreaseValue(float defaultValue, int level, float increaseValue) {
    return std::floor(InternalGetIncreaseValueWithOutFloor(defaultValue, level, increaseValue));
}

// Linear, not compounding: 100 at level 4 with 0.25 gives 175, and level 1 returns the default.
float InternalGetIncreaseValueWithOutFloor(float defaultValue, int level, float increaseValue) {
    return defaultValue + defaultValue * (increaseValue * static_cast<float>(level - 1));
}

float DamageOnDebuff(float attackDamage, int sameAnimalCount) {
    int n = std::max(sameAnimalCount - 1, 0);
    // The first animal costs nothing and each further one 10 percent, up to 50 from the sixth on.
    float percent = static_cast<float>(std::min(10 * n, 50));
    return std::floor(attackDamage * (percent / -100.0f + 1.0f));
}

float LevelValue(const std::vector<float>& values, int level, bool* clamped) {
    if (clamped) *clamped = false;
    if (values.empty()) {
        if (clamped) *clamped = true;
        return 0;
    }
    // Levels start at 1, so level 0 gives index -1 and is clamped to the first value.
    int index = level - 1;
    int last = static_cast<int>(values.size()) - 1;
    if (index < 0 || index > last) {
        if (clamped) *clamped = true;
        index = std::clamp(index, 0, last);
    }
    return values[static_cast<std::size_t>(index)];
}

}  // namespace StatFormulas
