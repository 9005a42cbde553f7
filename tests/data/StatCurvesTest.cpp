#include "data/StatCurves.h"

#include <gtest/gtest.h>

namespace {

GameSettingProto FlatRate(float rate) {
    GameSettingProto s;
    s.UpgradeConditionLevel = {1};
    s.UpgradeHPValue = {rate};
    s.UpgradeAttackValue = {rate};
    return s;
}

TEST(StatCurves, CompoundGrowthIsFlooredEachLevel) {
    UnitStatCurve c = StatCurves::UnitCurve(100, 10, 1, 7, FlatRate(0.1f));
    EXPECT_EQ(c.hp, (std::vector<float>{100, 110, 121, 133, 146, 160, 176}));
    EXPECT_EQ(c.atk, (std::vector<float>{10, 11, 12, 13, 14, 15, 16}));
}

TEST(StatCurves, BaseValuesHoldUpToTheBaseLevelAndRatesFollowTheTier) {
    GameSettingProto s;
    s.UpgradeConditionLevel = {1, 4};
    s.UpgradeHPValue = {0.5f, 0.1f};
    s.UpgradeAttackValue = {0.5f, 0.2f};
    UnitStatCurve c = StatCurves::UnitCurve(100, 50, 3, 5, s);
    // Levels 1-3 hold the base; level 4 is in tier 1 already, so it grows by 10%/20%.
    EXPECT_EQ(c.hp, (std::vector<float>{100, 100, 100, 110, 121}));
    EXPECT_EQ(c.atk, (std::vector<float>{50, 50, 50, 60, 72}));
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
    EXPECT_EQ(StatCurves::SkillCurve(skill, 5, s), (std::vector<float>{30, 33, 36, 39, 42}));
    skill.ApplyType = SkillApplyType::Monster;
    EXPECT_EQ(StatCurves::SkillCurve(skill, 5, s), (std::vector<float>{30, 31.5f, 33, 34.5f, 36}));
    skill.ApplyType = SkillApplyType::Both;
    EXPECT_EQ(StatCurves::SkillCurve(skill, 2, s), (std::vector<float>{30, 33}));
    skill.PercentType = SkillPercentType::Value;
    skill.Damage = 100;
    EXPECT_EQ(StatCurves::SkillCurve(skill, 4, s), (std::vector<float>{100, 110, 121, 133}));
}

// The table's curves are grown many units at a time; each must still be the unit's own curve,
// whatever its base level, in a table whose size is no multiple of that block.
TEST(StatCurves, EveryMonsterOfATableGetsItsOwnCurve) {
    TableSet set;
    set.GameSettings.UpgradeConditionLevel = {1, 40, 300};
    set.GameSettings.UpgradeHPValue = {0.08f, 0.05f, 0.01f};
    set.GameSettings.UpgradeAttackValue = {0.06f, 0.04f, 0.02f};
    const int bases[] = {0, 1, 2, 39, 40, 41, 300, 999, 1000, 1200};
    for (int i = 0; i < 37; ++i) {
        MonsterProto m;
        m.ID = 500 - i * 7;
        m.Level = bases[i % std::size(bases)];
        m.MaxHP = 90.0f + 13.5f * static_cast<float>(i);
        m.AttackDamage = 7.25f * static_cast<float>(i % 5);
        ASSERT_TRUE(set.Monsters.Add(m.ID, m));
    }
    StatCurves::SetupMonsterStatus(set);
    ASSERT_EQ(set.MonsterStats.size(), set.Monsters.size());
    for (const auto& [id, m] : set.Monsters) {
        const UnitStatCurve alone =
            StatCurves::UnitCurve(m.MaxHP, m.AttackDamage, m.Level, StatCurves::kMonsterLevels, set.GameSettings);
        const UnitStatCurve* inTable = set.MonsterStats.Find(id);
        ASSERT_NE(inTable, nullptr) << id;
        EXPECT_EQ(inTable->hp, alone.hp) << "monster " << id << ", base level " << m.Level;
        EXPECT_EQ(inTable->atk, alone.atk) << "monster " << id << ", base level " << m.Level;
    }
}

}  // namespace
