/*
 * Compares two roundings, which part on halves such as 2.5 (3 against 2) but agree on 3.5, where 4
 * is even.
 */
#include "engine/Rounding.h"

#include <gtest/gtest.h>

TEST(Rounding, HalvesAwayFromZeroAndToEven) {
    struct Case { double in, away, even; };
    const Case cases[] = {{2.5, 3, 2}, {-2.5, -3, -2}, {3.5, 4, 4}, {0.5, 1, 0}, {1.4, 1, 1}, {-1.6, -2, -2}, {7.0, 7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine::RoundAwayFromZero(c.in), c.away) << c.in;
        EXPECT_EQ(engine::RoundToEven(c.in), c.even) << c.in;
    }
}
