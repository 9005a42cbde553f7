/*
 * Feeds plain numbers to the battle screen's rule functions and to the elixir counter, with no
 * engine, scene or frame loop behind them. The rule functions take all they need as arguments, so
 * the upgrade and speed tests play the caller: they keep level, price and elixir in locals and
 * pass the changed values back in. The counter does hold state between calls, so its tests set the
 * delay, reset the count and then tick it by hand in steps of a sixtieth of a second. Case tables
 * stream their inputs into the failure message, because one assertion line serves many rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle_screens/BattleElixir.h"
#include "battle_screens/BattleScreenRules.h"

namespace R = BattleScreenRules;
using Refusal = R::UpgradeRefusal;

TEST(BattleScreenRulesTest, PricesAndRefunds) {
    // A fraction in the discount never makes the card cheaper by a whole point: 4 less 1.9 is 2.1
    // and costs 3, and 3 less 1.5 costs 2.
    EXPECT_EQ(R::CardPrice(4, 1.9f), 3);
    EXPECT_EQ(R::CardPrice(3, 1.5f), 2);
    struct Case {
        int needElixir;
        float discount;
        int refund;
    };
    // The refund is half the price, rounded down: 5 gives 2 and 1 gives nothing. A discount counts
    // first, so 6 less 1.5 is 4.5 and half of that still gives 2.
    for (Case c : {Case{5, 0, 2}, Case{1, 0, 0}, Case{6, 1.5f, 2}, Case{4, 0, 2}, Case{0, 0, 0}})
        EXPECT_EQ(R::RecallRefund(c.needElixir, c.discount), c.refund) << c.needElixir << " less " << c.discount;
}

TEST(BattleScreenRulesTest, AUnitIsUpgradedForOneThenTwoThenThreeUpToItsAccountLevelCap) {
    // BattleUpgrade 3, a table of 5 prices: the fourth attempt is locked for the level.
    int level = 0, price = 1, elixir = 10;
    std::vector<Refusal> seen;
    // The caller pays and raises both level and price after each success, so the prices run 1, 2,
    // 3 and 10 elixir ends at 4. The fourth attempt costs 4 and could be paid, which shows that
    // the refusal comes from the cap of 3.
    for (int attempt = 0; attempt < 4; ++attempt) {
        Refusal r = R::CheckUnitUpgrade(true, elixir, price, level, 3, 5);
        seen.push_back(r);
        if (r != Refusal::None) break;
        elixir -= price;
        ++level;
        ++price;
    }
    EXPECT_EQ(seen, (std::vector<Refusal>{Refusal::None, Refusal::None, Refusal::None, Refusal::LockedForLevel}));
    EXPECT_EQ(elixir, 4);

    // From here each call breaks one condition and meets the others, so the expected reason cannot
    // come from a different check. The last has a cap of 9 but a table of 2 prices, already used
    // up at level 2.
    EXPECT_EQ(R::CheckUnitUpgrade(false, 10, 1, 0, 3, 5), Refusal::NotPlaying);
    EXPECT_EQ(R::CheckUnitUpgrade(true, 1, 2, 1, 3, 5), Refusal::NotEnoughElixir);
    EXPECT_EQ(R::CheckUnitUpgrade(true, 10, 3, 2, 9, 2), Refusal::TableEnd);
}

TEST(BattleScreenRulesTest, AClassIsRaisedOneTimeFewerThanItsTableHasEntries) {
    const std::vector<int> table{2, 3, 4, 5};
    int level = 0, elixir = 100, bought = 0;
    // The price is the entry at the current level. A result of None also guarantees that this
    // index lies inside the table, so the lookup in the body needs no check of its own.
    while (R::CheckClassUpgrade(true, elixir, level, 10, table) == Refusal::None) {
        elixir -= table[static_cast<std::size_t>(level)];
        ++level;
        ++bought;
        // With four entries the levels 0, 1 and 2 are sold for 2, 3 and 4, and level 3 closes the
        // button. The last entry, 5, is never charged, and the check below refuses level 3 with
        // TableEnd in agreement.
        if (!R::ClassUpgradeStaysOpen(level, table.size())) break;
    }
    EXPECT_EQ(bought, 3);
    EXPECT_EQ(elixir, 100 - 2 - 3 - 4);
    EXPECT_EQ(R::CheckClassUpgrade(true, 100, 3, 10, table), Refusal::TableEnd);
    EXPECT_EQ(R::CheckClassUpgrade(true, 100, 1, 1, table), Refusal::LockedForLevel);
    EXPECT_EQ(R::CheckClassUpgrade(true, 2, 1, 10, table), Refusal::NotEnoughElixir);
    // An empty table is a normal refusal and must not be indexed.
    EXPECT_EQ(R::CheckClassUpgrade(true, 100, 0, 10, {}), Refusal::TableEnd);
}

TEST(BattleScreenRulesTest, TheSpeedButtonCyclesAndASavedSpeedIsSane) {
    auto cycle = [](int start, bool triple, int presses) {
        std::vector<int> seen{start};
        // The assignment inside push_back feeds each result into the next press, so the list is
        // the start followed by one speed per press.
        for (int i = 0; i < presses; ++i) seen.push_back(start = R::NextSpeed(start, triple));
        return seen;
    };
    EXPECT_EQ(cycle(1, false, 3), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(cycle(1, true, 4), (std::vector<int>{1, 2, 3, 1, 2}));
    // A player at speed 3 who no longer has the triple speed goes back to 1.
    EXPECT_EQ(cycle(3, false, 1), (std::vector<int>{3, 1}));
    struct Case {
        int saved;
        bool owns, trial;
        int speed;
    };
    // Values outside 1 to 3 become 1 and are not clamped to the nearest speed: 7 gives 1 even for
    // an owner. Speed 2 is open to everyone, while 3 needs either ownership or a trial.
    for (Case c : {Case{0, false, false, 1}, Case{7, true, false, 1}, Case{-2, false, false, 1},
                   Case{2, false, false, 2}, Case{3, false, false, 1}, Case{3, true, false, 3},
                   Case{3, false, true, 3}})
        EXPECT_EQ(R::SpeedAtSetup(c.saved, c.owns, c.trial), c.speed) << c.saved << c.owns << c.trial;
}

TEST(BattleScreenRulesTest, GoalsLightTalismansAndFillTheBar) {
    const std::vector<int> counts{2, 4, 6};
    EXPECT_FLOAT_EQ(R::GoalProgress(1, counts, 0.3f), 0.3f) << "below the first goal the bar keeps its fill";
    EXPECT_FLOAT_EQ(R::GoalProgress(2, counts, 0), 0);
    // The bar runs from the first goal to the last: 5 kills between 2 and 6 is (5 - 2) / (6 - 2) =
    // 0.75.
    EXPECT_FLOAT_EQ(R::GoalProgress(5, counts, 0), 0.75f);
    // Equal first and last goals would make that division one by zero.
    EXPECT_FLOAT_EQ(R::GoalProgress(3, {3, 3, 3}, 0), 1) << "thresholds that do not rise give a full bar";
    EXPECT_FLOAT_EQ(R::GoalProgress(5, {4, 3, 2}, 0), 1);
    EXPECT_FALSE(R::TalismanLit(1, 3, counts));
    EXPECT_TRUE(R::TalismanLit(1, 4, counts));
    EXPECT_FALSE(R::TalismanLit(3, 99, counts)) << "a talisman without a threshold stays grey";
}

TEST(BattleScreenRulesTest, KillBonusesAndVersusRounds) {
    EXPECT_TRUE(R::EarnsSummon(10, 10));
    EXPECT_TRUE(R::EarnsSummon(30, 10));
    EXPECT_FALSE(R::EarnsSummon(11, 10));
    // An interval of 0 or less turns the bonus off; otherwise a kill count earns it when it is a
    // multiple of the interval.
    EXPECT_FALSE(R::EarnsSummon(5, 0));
    EXPECT_FALSE(R::EarnsSummon(5, -1));
    struct Case {
        int round;
        std::size_t rows;
        int row;
    };
    // Rounds count from 1 and rows from 0. A late round stays on the last row, but never beyond
    // row 3: round 9 of 6 rows uses row 3 although row 5 exists. Without rows the answer is -1.
    for (Case c : {Case{1, 4, 0}, Case{3, 4, 2}, Case{4, 4, 3}, Case{5, 4, 3}, Case{9, 6, 3}, Case{4, 2, 1},
                   Case{2, 1, 0}, Case{1, 0, -1}})
        EXPECT_EQ(R::PVPRoundRow(c.round, c.rows), c.row) << "round " << c.round << " of " << c.rows << " rows";
}

TEST(BattleElixirTest, RefillsOnTheGameClockAndRaisesFullOncePerPeriod) {
    struct Case {
        const char* name;
        float timeScale;
        int frames;
        int expected;
    };
    // 1.5 s per elixir from 5, for 3.1 s of frames at 1/60 s scaled by the speed.
    for (Case c : {Case{"x1", 1, 186, 7}, Case{"x2", 2, 186, 9}, Case{"x3", 3, 186, 10}, Case{"paused", 0, 186, 5}}) {
        BattleElixir elixir;
        elixir.SetDelayTime(1.5f);
        elixir.Reset(5);
        for (int i = 0; i < c.frames; ++i) elixir.Tick(c.timeScale / 60.0f);
        EXPECT_EQ(elixir.Count(), c.expected) << c.name;
    }
    BattleElixir full;
    full.SetDelayTime(1);
    full.Reset(10);
    int fullEvents = 0;
    // Ten seconds at a full count pass ten periods of one second, and the return values are added
    // up. Summing 1/60 as a float may push the last period past the final frame, so 9 is accepted
    // as well.
    for (int i = 0; i < 600; ++i) fullEvents += full.Tick(1 / 60.0f);
    EXPECT_EQ(full.Count(), 10);
    EXPECT_GE(fullEvents, 9);
    EXPECT_LE(fullEvents, 10);
    // At the cap the bar may still run toward the next unit, hence a bound of 11 and not 10.
    EXPECT_LE(full.BarValue(), 11);
}

TEST(BattleElixirTest, SpendsRefundsAndTheBarFollowsTheCount) {
    BattleElixir elixir;
    elixir.SetDelayTime(2);
    elixir.Reset(3);
    elixir.Spend(R::CardPrice(4, 1));
    EXPECT_EQ(elixir.Count(), 0);
    elixir.Spend(5);
    EXPECT_EQ(elixir.Count(), 0) << "a forced tutorial summon never takes the count below 0";
    EXPECT_FALSE(elixir.Refund(0));
    EXPECT_EQ(elixir.Count(), 0);
    // One second of a two-second delay fills half a unit.
    for (int i = 0; i < 60; ++i) elixir.Tick(1 / 60.0f);
    EXPECT_NEAR(elixir.BarValue(), 0.5f, 0.01f);
    elixir.Refund(2);
    EXPECT_FLOAT_EQ(elixir.BarValue(), 2) << "a gain lands the bar on the count";
    BattleElixir later;
    later.SetDelayTime(2);
    later.Reset(9);
    for (int i = 0; i < 60; ++i) later.Tick(1 / 60.0f);
    // The bar stood at 9.5 and loses exactly the 4 spent. A gain behaves differently, as the
    // refund above drops the fraction.
    later.Spend(4);
    EXPECT_NEAR(later.BarValue(), 5.5f, 0.01f) << "a spend keeps the fraction toward the next refill";
    // 5 plus 8 would be 13; the count stops at 10 and the call returns true.
    EXPECT_TRUE(later.Refund(8));
    EXPECT_EQ(later.Count(), 10);
}

TEST(BattleElixirTest, TheRefillDelayNeverFallsBelowATenthOfASecond) {
    EXPECT_FLOAT_EQ(BattleElixir::CreateDelayTime(1.5f, 0, 0, false), 1.5f);
    EXPECT_FLOAT_EQ(BattleElixir::CreateDelayTime(4, 0.5f, 0.5f, true), 1);
    EXPECT_FLOAT_EQ(BattleElixir::CreateDelayTime(1, 0.4f, 0.3f, true), 0.1f);
    // A reduction larger than the base would give a negative period, so the result is held at 0.1.
    EXPECT_FLOAT_EQ(BattleElixir::CreateDelayTime(1, 2, 0, false), 0.1f);
}
