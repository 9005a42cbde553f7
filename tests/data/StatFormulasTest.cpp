/*
 * Holds the stat formulas to results worked out by hand: an animal's stat, the synergy bonus, the
 * shaman's percentage and hit points, growth by level, damage under debuffs and lookups by level.
 * The two helpers build rows whose numbers differ by row, slot or tier, so that an expected result
 * shows which entry a formula has read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/StatFormulas.h"

namespace {

// Row i gives 50 x i hit points, i percent to attackers and 2 x i to tankers, while the helper's
// 0.5 is the same in all rows.
Table<ShamanUpgradeProto> UpgradeRows(int count) {
    Table<ShamanUpgradeProto> rows;
    for (int i = 1; i <= count; ++i) {
        ShamanUpgradeProto row;
        row.ID = i;
        row.Level = i;
        row.BuffHp = 50 * i;
        row.BuffAttacker = static_cast<float>(i);
        row.BuffTancker = 2.0f * static_cast<float>(i);
        row.BuffHelper = 0.5f;
        rows.Add(i, row);
    }
    return rows;
}

// The tier is an index from 0 into both value lists: tier 1 selects 10 in the first slot and 2 in
// the second.
SynergyProto Synergy(int id, std::vector<int> cards, SynergyBuffType first, SynergyBuffType second, int tier) {
    SynergyProto row;
    row.ID = id;
    row.CardIDs = std::move(cards);
    row.BuffType1 = first;
    row.BuffValues1 = {5, 10, 15, 20};
    row.BuffType2 = second;
    row.BuffValues2 = {1, 2, 3, 4};
    row.CurrentBuffIndex = tier;
    return row;
}

}  // namespace

TEST(StatFormulas, AnimalStatAddsSynergyUpgradeAndTheRoundedShamanPercent) {
    // The order of the steps matters. Synergy is added first, the upgrade is taken from that sum
    // and floored, and the percentage is taken from the upgraded total and rounded to the nearest
    // whole number, with halves going to the even one.
    struct Case {
        float table, synergy;
        int upgrade;
        float percent;
        float expected;
    } cases[] = {
        {400, 0, 0, 0, 400},
        {400, 0, 0, 1, 404},
        {250, 0, 0, 1, 252},      // 2.5 rounds to 2
        {350, 0, 0, 1, 354},      // 3.5 rounds to 4
        {400, 10, 0, 0, 410},
        {400, 10, 2, 0, 492},     // 410 + floor(410 x 0.1 x 2)
        {400, 10, 2, 10, 541},    // 492 + nearest(49.2)
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(StatFormulas::AnimalStat(c.table, c.synergy, c.upgrade, 0.1f, c.percent), c.expected)
            << c.table << " +" << c.synergy << " up " << c.upgrade << " pct " << c.percent;
    // The product is floored once: 99 x 0.1 x 3 = 29.7 gives 29. Flooring the gain of a single
    // upgrade first would give 27.
    EXPECT_FLOAT_EQ(StatFormulas::BattleUpgradeValue(99, 3, 0.1f), 29);
}

TEST(StatFormulas, SynergyBonusTakesTheFirstMatchingRowAndHalvesMultiHitDamage) {
    // Card 8 is in all three rows and damage is in rows 2 and 3, so the order of the rows decides
    // which bonus it gets.
    std::vector<SynergyProto> applied = {
        Synergy(1, {7, 8}, SynergyBuffType::HpIncrease, SynergyBuffType::None, 1),
        Synergy(2, {8, 9}, SynergyBuffType::AttackDelayDecrease, SynergyBuffType::DamageIncrease, 2),
        Synergy(3, {8}, SynergyBuffType::DamageIncrease, SynergyBuffType::None, 3),
    };
    AnimalProto single, multi;
    single.AttackCount = 1;
    multi.AttackCount = 2;
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::HpIncrease, 7, &single), 10);
    // Card 9 is only in row 2, which has no hit point bonus, so the result is 0 and row 1 is not
    // used instead.
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::HpIncrease, 9, &single), 0);
    // Row 2 names 8 with the type in its second slot: its second value, before row 3.
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::DamageIncrease, 8, &single), 3);
    // Half of 3 is 1.5, and the fraction is dropped.
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::DamageIncrease, 8, &multi), 1);
    // Without an animal the number of attacks is unknown, so the bonus is not halved.
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::DamageIncrease, 8, nullptr), 3);
    applied[1].BuffValues2 = {15, 15, 15, 15};
    // Half of 15 is 7.5 and gives 7, which rules out rounding to the nearest number.
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::DamageIncrease, 8, &multi), 7);
    // Without a card: only first slots count.
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::DamageIncrease), 20);
    EXPECT_FLOAT_EQ(StatFormulas::SynergyBonus(applied, SynergyBuffType::ElixirCountDecrease), 0);
}

TEST(StatFormulas, ShamanPercentAndHitPoints) {
    // The percentage is the first argument less one plus the class bonus of the row named by the
    // second: (2, 4) for a helper gives 1 + 0.5. A missing row adds nothing, and the Skill class
    // gets 0 whatever the arguments.
    auto rows = UpgradeRows(20);
    EXPECT_FLOAT_EQ(StatFormulas::ShamanUpgradePercent(1, 0, ClassType::Attacker, rows), 0);
    EXPECT_FLOAT_EQ(StatFormulas::ShamanUpgradePercent(3, 0, ClassType::Attacker, rows), 2);
    EXPECT_FLOAT_EQ(StatFormulas::ShamanUpgradePercent(1, 4, ClassType::Tanker, rows), 8);
    EXPECT_FLOAT_EQ(StatFormulas::ShamanUpgradePercent(2, 4, ClassType::Helper, rows), 1.5f);
    EXPECT_FLOAT_EQ(StatFormulas::ShamanUpgradePercent(2, 99, ClassType::Attacker, rows), 1);  // no such row
    EXPECT_FLOAT_EQ(StatFormulas::ShamanUpgradePercent(5, 4, ClassType::Skill, rows), 0);

    // The row index is skins - 1 + heart: 2 skins and heart 3 give row 4, which adds 200. Unlike
    // the percentage above, an index past the end uses the last row.
    struct Case {
        int skins, heart, expected;
    } cases[] = {
        {1, 0, 1000},        // index 0: the account's Hp alone
        {0, 0, 1000},        // index below 0: the same, not a missing row
        {1, 3, 1150},
        {2, 3, 1200},
        {10, 30, 2000},      // beyond the rows: the last row's bonus
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatFormulas::ShamanHp(1000, c.skins, c.heart, rows), c.expected) << c.skins << "/" << c.heart;
    // With no rows there is no last row to fall back on, so the base value is returned unchanged.
    EXPECT_EQ(StatFormulas::ShamanHp(1000, 1, 3, Table<ShamanUpgradeProto>{}), 1000);
}

TEST(StatFormulas, CurvesDebuffAndLevelsOffTheList) {
    // Growth is linear from level 1: 10 + 10 x 0.15 x 2 = 13 at level 3. At level 2 the exact 11.5
    // and the floored 11 tell the two functions apart.
    EXPECT_FLOAT_EQ(StatFormulas::InternalGetIncreaseValue(10, 3, 0.15f), 13);
    EXPECT_FLOAT_EQ(StatFormulas::InternalGetIncreaseValueWithOutFloor(10, 3, 0.15f), 13);
    EXPECT_FLOAT_EQ(StatFormulas::InternalGetIncreaseValueWithOutFloor(10, 2, 0.15f), 11.5f);
    EXPECT_FLOAT_EQ(StatFormulas::InternalGetIncreaseValue(10, 2, 0.15f), 11);
    // A count above 1 takes off a tenth for each one past the first, down to half at 6. A count of
    // 0 is treated like 1 and does not raise the damage.
    EXPECT_FLOAT_EQ(StatFormulas::DamageOnDebuff(100, 1), 100);
    EXPECT_FLOAT_EQ(StatFormulas::DamageOnDebuff(100, 0), 100);
    EXPECT_FLOAT_EQ(StatFormulas::DamageOnDebuff(95, 3), 76);  // floor(95 x 0.8)
    EXPECT_FLOAT_EQ(StatFormulas::DamageOnDebuff(100, 6), 50);
    EXPECT_FLOAT_EQ(StatFormulas::DamageOnDebuff(100, 9), 50);

    std::vector<float> list = {10, 20, 30};
    // Starts as true so that the first check proves the function also writes false.
    bool clamped = true;
    EXPECT_FLOAT_EQ(StatFormulas::LevelValue(list, 2, &clamped), 20);
    EXPECT_FALSE(clamped);
    EXPECT_FLOAT_EQ(StatFormulas::LevelValue(list, 0, &clamped), 10);
    EXPECT_TRUE(clamped);
    // Levels count from 1, and one beyond the list gives the last entry, even for the largest int.
    EXPECT_FLOAT_EQ(StatFormulas::LevelValue(list, 2147483647, &clamped), 30);
    EXPECT_TRUE(clamped);
    EXPECT_FLOAT_EQ(StatFormulas::LevelValue({}, 1, &clamped), 0);
}
