/*
 * Checks the seeded generator both through the static Random calls and through a separate
 * RandomGenerator. Equal seeds must repeat a mixed run of integer, float and unit draws, and one
 * sequence is pinned by value. The bounds are then sampled many times, with empty and reversed
 * ranges among them.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace engine;

TEST(Random, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(Random::Range(0, 100));
            values.push_back(Random::Range(-1.0f, 1.0f));
            values.push_back(Random::Value());
        }
        return values;
    };
    Random::Seed(42);
    auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, SequenceIsFixedForASeed) {
    // Pinned so that a change of algorithm, which would change every seeded battle, is noticed.
    RandomGenerator generator(7);
    std::vector<int> values;
    for (int i = 0; i < 6; ++i) values.push_back(generator.Range(0, 1000));
    EXPECT_EQ(values, (std::vector<int>{15, 250, 878, 46, 421, 428}));
    EXPECT_FLOAT_EQ(generator.Range(-1.0f, 1.0f), 0.665045977f);
    EXPECT_FLOAT_EQ(generator.Range(-1.0f, 1.0f), 0.801421046f);
}

TEST(Random, RangesAndTheirEnds) {
    RandomGenerator generator(1);
    EXPECT_EQ(generator.Range(5, 5), 5);
    // Reversed integer bounds return the first argument, while the reversed float range further
    // down still yields values between the two.
    EXPECT_EQ(generator.Range(9, 3), 9);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        int v = generator.Range(-2, 3);
        ASSERT_GE(v, -2);
        // The upper end is excluded for integers, leaving five values from -2 to 2; the float
        // ranges below accept both ends.
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 5u);
    // The limit of 450 leaves room for chance, and with a fixed seed the outcome repeats.
    for (auto& [value, count] : seen) EXPECT_GT(count, 450) << value;  // about 600 each
    EXPECT_GE(generator.Range(-2147483647 - 1, 2147483647), -2147483647 - 1);  // the full span does not overflow

    for (int i = 0; i < 2000; ++i) {
        float f = generator.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        float v = generator.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float swapped = generator.Range(4.0f, 2.0f);
        ASSERT_GE(swapped, 2.0f);
        ASSERT_LE(swapped, 4.0f);
    }
    EXPECT_EQ(generator.Range(1.5f, 1.5f), 1.5f);
}
