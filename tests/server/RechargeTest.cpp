#include <gtest/gtest.h>

#include "server/Recharge.h"

using server::ApplyRecharge;
using server::DescribeRecharge;
using server::StoredCurrency;

TEST(RechargeTest, RefillsOneUnitPerPeriodUpToTheMaximum) {
    const server::RechargeRule rule{5, 600};
    struct Case {
        StoredCurrency stored;
        int64_t now;
        int64_t amount;
        int64_t from;
    };
    for (const Case& c : {
             Case{{2, 1000}, 1599, 2, 1000},    // not a whole period yet
             Case{{2, 1000}, 1600, 3, 1600},    // one unit; the clock moves by one period
             Case{{2, 1000}, 2300, 4, 2200},    // two units and the started third keeps its time
             Case{{2, 1000}, 99999, 5, 99999},  // full: the clock waits at now
             Case{{5, 1000}, 5000, 5, 5000},    // already full
             Case{{9, 1000}, 5000, 9, 5000},    // above the maximum (bought): no recharge, no loss
         }) {
        StoredCurrency result = ApplyRecharge(c.stored, rule, c.now);
        EXPECT_EQ(result.amount, c.amount) << c.now;
        EXPECT_EQ(result.rechargeFrom, c.from) << c.now;
    }
}

TEST(RechargeTest, DescribesTheNextUnit) {
    const server::RechargeRule rule{5, 600};
    auto below = DescribeRecharge({3, 1000}, rule, 1100);
    EXPECT_EQ(below.max, 5);
    EXPECT_EQ(below.secondsToRecharge, 500);
    EXPECT_EQ(below.nextRechargeAt, 1600);
    auto full = DescribeRecharge({5, 1100}, rule, 1100);
    EXPECT_EQ(full.secondsToRecharge, 0);
}
