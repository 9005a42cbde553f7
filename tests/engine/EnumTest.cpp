/*
 * Checks the enum reflection helpers on an enum with a hole in its values, where value and
 * position differ: C is 8 but sits at 2.
 */
#include "engine/Enum.h"

#include <gtest/gtest.h>

enum class Gappy { A = 0, B = 1, C = 8 };
BRACKMOOR_ENUM(Gappy, A, B, C)

TEST(Enum, ReflectsValuesNamesAndPositions) {
    using namespace engine;
    EXPECT_EQ(EnumCount<Gappy>(), 3u);
    EXPECT_EQ(EnumPosition(Gappy::C), 2);
    EXPECT_EQ(EnumPosition(static_cast<Gappy>(5)), -1);
    EXPECT_EQ(EnumName(Gappy::B), "B");
    EXPECT_EQ(EnumFromInt<Gappy>(8), Gappy::C);
    EXPECT_FALSE(EnumFromInt<Gappy>(2).has_value());
    EXPECT_EQ(EnumFromName<Gappy>("A"), Gappy::A);
}
