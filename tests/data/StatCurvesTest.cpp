/*
 * Checks how hit points, attack and skill values grow with level. Single curves from UnitCurve and
 * SkillCurve are compared with numbers worked out by hand; the curves that SetupMonsterStatus and
 * SetupSummonStatus store for whole tables are then compared bit by bit with UnitCurve, which
 * serves as the reference. Index 0 of a curve is level 1. The growth rates come from
 * GameSettingProto, where a rate applies from the level at the same index of
 * UpgradeConditionLevel, so the settings have to be filled in before a table's curves are set up.
 */
#include "data/StatCurves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// A single tier that starts at level 1, so one rate applies to hit points and attack alike at all
// levels.
GameSettingProto FlatRate(float rate) {
    GameSettingProto s;
    s.UpgradeConditionLevel = {1};
    s.UpgradeHPValue = {rate};
    s.UpgradeAttackValue = {rate};
    return s;
}

TEST(StatCurves, CompoundGrowthIsFlooredEachLevel) {
    UnitStatCurve c = StatCurves::UnitCurve(100, 10, 1, 7, FlatRate(0.1f));
    // The floored value is what the next level grows from: 133 x 1.1 = 146.3 gives 146, then 160.6
    // gives 160, then 176. Flooring only at the end would give 177 for the last level.
    EXPECT_EQ(c.hp, (std::vector<float>{100, 110, 121, 133, 146, 160, 176}));
    EXPECT_EQ(c.atk, (std::vector<float>{10, 11, 12, 13, 14, 15, 16}));
}

TEST(StatCurves, BaseValuesHoldUpToTheBaseLevelAndRatesFollowTheTier) {
    GameSettingProto s;
    s.UpgradeConditionLevel = {1, 4};
    s.UpgradeHPValue = {0.5f, 0.1f};
    s.UpgradeAttackValue = {0.5f, 0.2f};
    // The arguments are hit points, attack, base level, number of levels and settings.
    UnitStatCurve c = StatCurves::UnitCurve(100, 50, 3, 5, s);
    // Levels 1-3 hold the base; level 4 is in tier 1 already, so it grows by 10%/20%.
    EXPECT_EQ(c.hp, (std::vector<float>{100, 100, 100, 110, 121}));
    EXPECT_EQ(c.atk, (std::vector<float>{50, 50, 50, 60, 72}));
    // With base level 0 no level holds the base values, so growth starts from 0 and stays there.
    UnitStatCurve zero = StatCurves::UnitCurve(100, 50, 0, 3, s);
    EXPECT_EQ(zero.hp, (std::vector<float>{0, 0, 0}));
}

TEST(StatCurves, SkillCurves) {
    GameSettingProto s = FlatRate(0.1f);
    SkillProto skill;
    skill.Damage = 30;
    skill.Level = 1;
    skill.PercentType = SkillPercentType::Percent;
    skill.ApplyType = SkillApplyType::Animal;
    // A percentage grows by a fixed step of the base value, here 3 for a base of 30, and does not
    // compound. For a monster the step is half as large, 1.5, and Both follows the animal's step.
    EXPECT_EQ(StatCurves::SkillCurve(skill, 5, s), (std::vector<float>{30, 33, 36, 39, 42}));
    skill.ApplyType = SkillApplyType::Monster;
    EXPECT_EQ(StatCurves::SkillCurve(skill, 5, s), (std::vector<float>{30, 31.5f, 33, 34.5f, 36}));
    skill.ApplyType = SkillApplyType::Both;
    EXPECT_EQ(StatCurves::SkillCurve(skill, 2, s), (std::vector<float>{30, 33}));
    skill.PercentType = SkillPercentType::Value;
    skill.Damage = 100;
    // A plain value compounds and is floored like a unit's stats: 121 x 1.1 = 133.1 gives 133,
    // where fixed steps would give 130.
    EXPECT_EQ(StatCurves::SkillCurve(skill, 4, s), (std::vector<float>{100, 110, 121, 133}));
}

// Bit patterns, so that -0 and 0 differ.
std::vector<std::uint32_t> Bits(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits(values.size());
    // An empty vector may return a null pointer from data(), which memcpy must not receive even
    // for zero bytes.
    if (!values.empty()) std::memcpy(bits.data(), values.data(), values.size() * sizeof(float));
    return bits;
}

// The table's curves are grown many units at a time; each must still be the unit's own curve to
// the bit, whatever its base level and its values (fractions, negatives, -0, values past 2^23), in
// a table whose size is no multiple of that block.
TEST(StatCurves, EveryMonsterOfATableGetsItsOwnCurve) {
    TableSet set;
    set.GameSettings.UpgradeConditionLevel = {1, 40, 300};
    set.GameSettings.UpgradeHPValue = {0.08f, 0.05f, 0.01f};
    set.GameSettings.UpgradeAttackValue = {0.06f, 0.04f, 0.02f};
    const int bases[] = {0, 1, 2, 39, 40, 41, 300, 997, 999, 1000, 1200};
    const float attacks[] = {0.0f, -0.0f, 7.25f, -3.5f, 0.5f, 9000000.0f};
    // The 11 base levels and 6 attacks have no common factor, so their pairs do not repeat within
    // 37 monsters. The IDs fall from 500 in steps of 7, so an ID cannot be mistaken for a position
    // in the table.
    for (int i = 0; i < 37; ++i) {
        MonsterProto m;
        m.ID = 500 - i * 7;
        m.Level = bases[i % std::size(bases)];
        m.MaxHP = (i % 3 == 0 ? -1.0f : 1.0f) * (90.0f + 13.5f * static_cast<float>(i));
        m.AttackDamage = attacks[i % std::size(attacks)];
        ASSERT_TRUE(set.Monsters.Add(m.ID, m));
    }
    StatCurves::SetupMonsterStatus(set);
    ASSERT_EQ(set.MonsterStats.size(), set.Monsters.size());
    for (const auto& [id, m] : set.Monsters) {
        // The reference is computed from the same settings and the same number of levels, so a
        // difference can only come from the way the table is processed.
        const UnitStatCurve alone =
            StatCurves::UnitCurve(m.MaxHP, m.AttackDamage, m.Level, StatCurves::kMonsterLevels, set.GameSettings);
        const UnitStatCurve* inTable = set.MonsterStats.Find(id);
        ASSERT_NE(inTable, nullptr) << id;
        EXPECT_EQ(Bits(inTable->hp), Bits(alone.hp)) << "monster " << id << ", base level " << m.Level;
        EXPECT_EQ(Bits(inTable->atk), Bits(alone.atk)) << "monster " << id << ", base level " << m.Level;
    }
    // The animals' few levels (no run of four) take the same steps.
    set.GameSettings.CardMaxLevel = 3;
    AnimalProto a;
    a.ID = 1;
    a.Level = 1;
    a.MaxHP = 101.5f;
    a.AttackDamage = -12.25f;
    ASSERT_TRUE(set.Animals.Add(a.ID, a));
    StatCurves::SetupSummonStatus(set);
    // The 3 has to match CardMaxLevel above, because comparing the bit vectors also compares their
    // lengths.
    const UnitStatCurve alone = StatCurves::UnitCurve(a.MaxHP, a.AttackDamage, a.Level, 3, set.GameSettings);
    EXPECT_EQ(Bits(set.AnimalStats.At(1).hp), Bits(alone.hp));
    EXPECT_EQ(Bits(set.AnimalStats.At(1).atk), Bits(alone.atk));
}

}  // namespace
