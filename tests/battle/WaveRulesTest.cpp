/*
 * Checks the arithmetic of WaveRules on plain numbers and hand-built rows, with no scene, board or
 * manager set up. Group() supplies the stage row that the level test reads and then alters, while
 * the other tests pass their lists and counts inline. WaveRules::SpeedUp carries state from call
 * to call, so its calls follow the order of a battle: StartWave for a wave, then AfterSpawn for
 * the spawns within it.
 */
#include <gtest/gtest.h>

#include "battle/WaveRules.h"
#include "engine/Log.h"

namespace {
// The Normal list stops at two levels while there are three monsters, which gives the lookup of
// index 2 an end to run past.
MonsterGroupProto Group() {
    MonsterGroupProto g;
    g.ID = 7;
    g.MonsterIDs = {1, 2, 3};
    g.Easy_MonsterLevels = {1, 2, 3};
    g.Normal_MonsterLevels = {5, 6};  // one short
    g.Hard_MonsterLevels = {9, 9, 9};
    g.Easy_BossLevel = 4;
    g.Normal_BossLevel = 8;
    g.Hard_BossLevel = 12;
    return g;
}
}  // namespace

TEST(WaveRules, StageLevelsByDifficultyAndShortLists) {
    engine::Log::SetEchoLevel(99);
    MonsterGroupProto g = Group();
    EXPECT_EQ(WaveRules::MonsterLevel(g, StageLevel::Easy, 2), 3);
    EXPECT_EQ(WaveRules::MonsterLevel(g, StageLevel::Normal, 1), 6);
    EXPECT_EQ(WaveRules::MonsterLevel(g, StageLevel::Normal, 2), 6);  // past the end: the last level
    // A difficulty outside the enum has no list to choose, so the answer is UNKNOWN_LEVEL and not
    // a level of some neighbouring list.
    EXPECT_EQ(WaveRules::MonsterLevel(g, static_cast<StageLevel>(5), 0), WaveRules::UNKNOWN_LEVEL);
    EXPECT_EQ(WaveRules::BossLevel(g, StageLevel::Hard), 12);
    EXPECT_EQ(WaveRules::BossLevel(g, static_cast<StageLevel>(-1)), WaveRules::UNKNOWN_LEVEL);
    // An emptied list has no last level to fall back on, so even index 0 answers 0.
    g.Easy_MonsterLevels.clear();
    EXPECT_EQ(WaveRules::MonsterLevel(g, StageLevel::Easy, 0), 0);

    ReverseMonsterGroupProto r;
    r.Hard_MonsterLevels = {9, 10};
    r.Hard_BossLevel = {20, 21};
    EXPECT_EQ(WaveRules::ReverseMonsterLevel(r, StageLevel::Hard, 1), 10);
    EXPECT_EQ(WaveRules::ReverseMonsterLevel(r, static_cast<StageLevel>(3), 1), 0);
    // The last argument is the level to use when the difficulty is unknown. With a known one the
    // index is held to the list: 1 and 2 both read 21 from {20, 21}.
    EXPECT_EQ(WaveRules::ReverseBossLevel(r, StageLevel::Hard, 1, 10), 21);
    EXPECT_EQ(WaveRules::ReverseBossLevel(r, StageLevel::Hard, 2, 10), 21);
    EXPECT_EQ(WaveRules::ReverseBossLevel(r, static_cast<StageLevel>(3), 0, 10), 10);
}

TEST(WaveRules, BossCellsAndDailyDungeonBossWaves) {
    // 8 cells, 2 bosses: cells 7 and 8 (indices 6, 7).
    for (int cell = 0; cell < 8; ++cell) EXPECT_EQ(WaveRules::IsBossCell(cell, 8, 2), cell >= 6) << cell;
    EXPECT_FALSE(WaveRules::IsBossCell(5, 6, 0));

    // The bosses fill the waves up to the third, so the first comes at wave 4 - bosses: with 2
    // bosses, wave 2 gives element 0 and wave 3 element 1. Wave 4 stays on the last boss, and boss
    // counts of 0 and 4 give -1.
    struct Case {
        int bosses, wave, element;
    } cases[] = {
        {1, 1, -1}, {1, 2, -1}, {1, 3, 0}, {1, 4, 0}, {2, 1, -1}, {2, 2, 0}, {2, 3, 1},
        {3, 1, 0},  {3, 2, 1},  {3, 3, 2}, {0, 3, -1}, {4, 3, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaveRules::DailyDungeonBossElement(c.bosses, c.wave), c.element) << c.bosses << " bosses, wave " << c.wave;
}

TEST(WaveRules, SpeedUpBeginsAtHalfTheMonstersOrTheSecondWave) {
    // 30 monsters in all: wave 1 of 10 spawns... the 15th spawn is past wave 1, so wave 2 starts it.
    WaveRules::SpeedUp a;
    EXPECT_FALSE(a.StartWave(1, 0, 30));
    EXPECT_FALSE(a.Active());
    for (int n = 1; n < 10; ++n) EXPECT_FALSE(a.AfterSpawn(n, 30));
    EXPECT_TRUE(a.StartWave(2, 10, 30));
    EXPECT_TRUE(a.Active());
    EXPECT_FALSE(a.StartWave(3, 20, 30));  // called once only
    EXPECT_FALSE(a.AfterSpawn(15, 30));

    // A first wave of 20 of the 30 reaches the 15th spawn within wave 1.
    WaveRules::SpeedUp b;
    b.StartWave(1, 0, 30);
    for (int n = 1; n < 15; ++n) EXPECT_FALSE(b.AfterSpawn(n, 30));
    // Half of 30 is 15, and the bound itself counts: spawn 14 still answers false, spawn 15 begins
    // the speed-up.
    EXPECT_TRUE(b.AfterSpawn(15, 30));
    EXPECT_TRUE(b.Active());
    EXPECT_FALSE(b.StartWave(2, 20, 30));  // already begun: no second banner

    // A continued battle resumed at wave 3 begins at once.
    WaveRules::SpeedUp c;
    EXPECT_TRUE(c.StartWave(3, 0, 4));
}

TEST(WaveRules, EndlessIncreaseValuesAndDelays) {
    std::vector<int> increase = {1, 1, 1, 2, 2, 3};
    EXPECT_EQ(WaveRules::InfiniteIncreaseValue(1, increase), 1);
    EXPECT_EQ(WaveRules::InfiniteIncreaseValue(4, increase), 2);
    EXPECT_EQ(WaveRules::InfiniteIncreaseValue(6, increase), 3);
    EXPECT_EQ(WaveRules::InfiniteIncreaseValue(4, {1, 5}), 5);  // a list under 5: its last element
    EXPECT_EQ(WaveRules::InfiniteIncreaseValue(1, {}), 0);

    std::vector<float> delays = {3, 2, 1.5f, 1};
    // The delays hold from 6 up, from 3, from 1 and below 1. A bound belongs to the longer delay:
    // 3 gives 2, but 2.9 gives 1.5.
    struct Case {
        float d, expected;
    } cases[] = {{6, 3}, {9, 3}, {5.9f, 2}, {3, 2}, {2.9f, 1.5f}, {1, 1.5f}, {0.5f, 1}, {0, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(WaveRules::InfiniteCreateDelay(c.d, delays), c.expected) << c.d;
    EXPECT_FLOAT_EQ(WaveRules::InfiniteCreateDelay(0.5f, {3, 2}), 2);  // under 4 delays: the last one
}

TEST(WaveRules, VersusWavesRowsAndBonuses) {
    // The row is wave - 1 held at 3, the bonus counts the waves past the third, and the gate is
    // the wave held at 3. Wave 7 gives row 3, bonus 4, gate 3.
    struct Case {
        int wave, row, bonus, gate;
    } cases[] = {{1, 0, 0, 1}, {2, 1, 0, 2}, {3, 2, 0, 3}, {4, 3, 1, 3}, {5, 3, 2, 3}, {7, 3, 4, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(WaveRules::PVPStageRowIndex(c.wave), c.row) << c.wave;
        EXPECT_EQ(WaveRules::PVPWaveBonus(c.wave), c.bonus) << c.wave;
        EXPECT_EQ(WaveRules::PVPUserGateWave(c.wave), c.gate) << c.wave;
    }
    EXPECT_EQ(WaveRules::PVPDeckBonus(9, 10), 4);  // 19 x 0.25 = 4.75
    EXPECT_EQ(WaveRules::PVPDeckBonus(0, 0), 0);
    EXPECT_EQ(WaveRules::PVPDeckBonus(2, 2), 1);

    std::vector<int> rows = {10, 11, 12};  // fewer than four versus rows
    EXPECT_EQ(*WaveRules::RowOrLast(rows, WaveRules::PVPStageRowIndex(5), "versus rows"), 12);
    // With no rows there is no last one either, so a caller has to check for null before it reads
    // the row.
    EXPECT_EQ(WaveRules::RowOrLast(std::vector<int>{}, 0, "versus rows"), nullptr);
}
