// The upgrade gold after the discount skin, the one price the client shows and the backend takes.
#include <gtest/gtest.h>

#include "data/UpgradeGold.h"

TEST(UpgradeGold, TheDiscountRoundsUpPerColourAndNeverGoesBelowZero) {
    struct Case {
        int price;
        float value;
        int colours;
        int expected;
    };
    const Case cases[] = {
        {1000, 0.05f, 0, 1000},  // skin not owned
        {1000, 0.05f, 1, 950},
        {1000, 0.05f, 2, 900},
        {25, 0.05f, 1, 23},      // 1.25 off rounds up to 2
        {25, 0.05f, 3, 21},      // 3.75 off rounds up to 4
        {100, 0.6f, 2, 0},       // a discount above the price is free, not a payment
        {100, 0.5f, 2, 0},
        {0, 0.05f, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpgradeGold::Discounted(c.price, c.value, c.colours), c.expected)
            << c.price << " at " << c.value << " x " << c.colours;
}
