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

// Units whose curves are grown side by side: each level's step of one unit waits on the one
// before it, so a single curve runs at the latency of a multiply, a floor and an add, while a
// block of independent curves keeps the processor busy.
constexpr std::size_t kBlock = 16;

struct CurveSlot {
    float maxHp = 0, attack = 0;
    int baseLevel = 0;
    float* hp = nullptr;
    float* atk = nullptr;
};

// The same steps as CurveFrom, in the same order, for up to kBlock units at once.
void GrowBlock(CurveSlot* slots, std::size_t count, int levels, const LevelRates& rates) {
    float hp[kBlock] = {}, atk[kBlock] = {};
    for (int level = 1; level <= levels; ++level) {
        const auto at = static_cast<std::size_t>(level - 1);
        const float hpRate = rates.hp[at], atkRate = rates.atk[at];
        for (std::size_t u = 0; u < count; ++u) {
            const CurveSlot& s = slots[u];
            const bool base = level <= s.baseLevel;
            hp[u] = base ? s.maxHp : hp[u] + std::floor(hp[u] * hpRate);
            atk[u] = base ? s.attack : atk[u] + std::floor(atk[u] * atkRate);
            s.hp[at] = hp[u];
            s.atk[at] = atk[u];
        }
    }
}

template <typename Row>
void FillUnitCurves(const Table<Row>& rows, int levels, const GameSettingProto& settings, Table<UnitStatCurve>& out) {
    out.Clear();
    out.Reserve(rows.size());
    const LevelRates rates = RatesFor(levels, settings);
    const std::size_t count = static_cast<std::size_t>(std::max(levels, 0));
    for (const auto& [id, row] : rows) {
        UnitStatCurve curve;
        curve.hp.resize(count);
        curve.atk.resize(count);
        out.Add(id, std::move(curve));
    }
    // A row whose ID came twice is not in `rows`, so the curves line up with the rows by position.
    CurveSlot slots[kBlock];
    std::size_t filled = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows.EntryAt(i).second;
        UnitStatCurve& curve = *out.Find(rows.EntryAt(i).first);
        slots[filled++] = {row.MaxHP, row.AttackDamage, row.Level, curve.hp.data(), curve.atk.data()};
        if (filled == kBlock || i + 1 == rows.size()) {
            GrowBlock(slots, filled, levels, rates);
            filled = 0;
        }
    }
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
