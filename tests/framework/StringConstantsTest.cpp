/*
 * Checks that the random tip id stays in its range and reaches all of it, and that enum values map
 * to the expected text ids, with 0 for values that have no mapping.
 */
#include "framework/StringConstants.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

namespace {

TEST(StringConstants, TipStaysWithinItsRangeAndReachesEveryTip) {
    // A fixed seed keeps the draws repeatable. With 12 possible ids, 5000 draws leave practically
    // no chance of missing one, so the count below can be exact.
    engine::Random::Seed(20240601);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int tip = StringConstants::TIP();
        ASSERT_GE(tip, 120001);
        ASSERT_LE(tip, 120012);
        seen.insert(tip);
    }
    EXPECT_EQ(seen.size(), 12u);
}

TEST(StringConstants, EnumerationNamesByValue) {
    EXPECT_EQ(StringConstants::AttackSpeedTypeName(2), 174);  // Normal sits apart from its neighbours
    EXPECT_EQ(StringConstants::ClassTypeName(3), 164);
    EXPECT_EQ(StringConstants::SkinBuffName(6), 297);
    EXPECT_EQ(StringConstants::SkinBuffName(0), 0);
    // A value the map lacks names the empty text instead of failing.
    EXPECT_EQ(StringConstants::GradeName(4), 0);
    EXPECT_EQ(StringConstants::SplashTypeName(-1), 0);
    EXPECT_EQ(StringConstants::GradeName(GradeType::Legend), 46);
    EXPECT_EQ(StringConstants::ClassTypeName(ClassType::Tanker), 106);
}

}  // namespace
