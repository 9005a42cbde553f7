#include "data/StatCurves.h"

#include <algorithm>
#include <cmath>

namespace StatCurves {

namespace {

// Each level's tier rates (index level - 1), looked up once for a whole table of units.
struct LevelRates {
    std::vector<float> hp, atk;
};

LevelRates RatesFor(int levels, const GameSettingProto& settings) {
    LevelRates rates;
    const std::size_t count = static_cast<std::size_t>(std::max(levels, 0));
    rates.hp.reserve(count);
    rates.atk.reserve(count);
    for (int level = 1; level <= levels; ++level) {
        rates.hp.push_back(settings.GetUpgradeHpValue(level));
        rates.atk.push_back(settings.GetUpgradeAttackValue(level));
    }
    return rates;
}

UnitStatCurve CurveFrom(float maxHp, float attack, int baseLevel, int levels, const LevelRates& rates) {
    UnitStatCurve curve;
    const std::size_t count = static_cast<std::size_t>(std::max(levels, 0));
    curve.hp.reserve(count);
    curve.atk.reserve(count);
    float hp = 0, atk = 0;
    for (int level = 1; level <= levels; ++level) {
        if (level <= baseLevel) {
            hp = maxHp;
            atk = attack;
        } else {
            hp = hp + std::floor(hp * rates.hp[static_cast<std::size_t>(level - 1)]);
            atk = atk + std::floor(atk * rates.atk[static_cast<std::size_t>(level - 1)]);
        }
        curve.hp.push_back(hp);
        curve.atk.push_back(atk);
    }
    return curve;
}

}  // namespace

UnitStatCurve UnitCurve(float maxHp, float attack, int baseLevel, int levels, const GameSettingProto& settings) {
    return CurveFrom(maxHp, attack, baseLevel, levels, RatesFor(levels, settings));
}

std::vector<float> SkillCurve(const SkillProto& skill, int levels, const GameSettingProto& settings) {
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(std::max(levels, 0)));
    float value = 0;
    for (int level = 1; level <= levels; ++level) {
        if (level <= skill.Level) {
            value = skill.Damage;
        } else if (skill.PercentType == SkillPercentType::Value) {
            value = value + std::floor(value * settings.GetUpgradeAttackValue(level));
        } else {
            // A fixed share of the base damage each level, not floored.
            bool onAnimals = skill.ApplyType == SkillApplyType::Animal || skill.ApplyType == SkillApplyType::Both;
            value = value + skill.Damage / (onAnimals ? 10.0f : 20.0f);
        }
        values.push_back(value);
    }
    return values;
}

namespace {
template <typename Row>
void FillUnitCurves(const Table<Row>& rows, int levels, const GameSettingProto& settings, Table<UnitStatCurve>& out) {
    out.Clear();
    out.Reserve(rows.size());
    const LevelRates rates = RatesFor(levels, settings);
    for (const auto& [id, row] : rows) out.Add(id, CurveFrom(row.MaxHP, row.AttackDamage, row.Level, levels, rates));
}
}  // namespace

void SetupMonsterStatus(TableSet& set) { FillUnitCurves(set.Monsters, kMonsterLevels, set.GameSettings, set.MonsterStats); }

void SetupPVPMonsterStatus(TableSet& set) {
    FillUnitCurves(set.PVP_Monsters, kMonsterLevels, set.GameSettings, set.PVPMonsterStats);
}

void SetupSummonStatus(TableSet& set) {
    FillUnitCurves(set.Animals, set.GameSettings.CardMaxLevel, set.GameSettings, set.AnimalStats);
}

void SetupSkillStatus(TableSet& set) {
    set.SkillStats.Clear();
    set.SkillStats.Reserve(set.Skills.size());
    for (const auto& [id, skill] : set.Skills)
        set.SkillStats.Add(id, SkillCurve(skill, set.GameSettings.CardMaxLevel, set.GameSettings));
}

}  // namespace StatCurves
