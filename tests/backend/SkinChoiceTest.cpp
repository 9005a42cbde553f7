// Which figure a skin record shows, and records written before colours were numbered from 1.
#include <gtest/gtest.h>

#include "backend/SkinChoice.h"

TEST(SkinChoiceTest, AStoredColourZeroIsReadAsColourOne) {
    std::map<int, std::map<int, bool>> skins = {{1, {{0, true}}}, {3, {{0, false}, {2, false}}}};
    NormaliseSkinColours(skins);
    EXPECT_EQ(skins, (std::map<int, std::map<int, bool>>{{1, {{1, true}}}, {3, {{1, false}, {2, false}}}}));
    SkinChoice worn = ChooseSkin(skins);
    EXPECT_EQ(worn.skinId, 1);
    EXPECT_EQ(worn.suffix, "S1");

    // A worn colour 0 beside an unworn colour 1 keeps the skin worn.
    std::map<int, std::map<int, bool>> both = {{2, {{0, true}, {1, false}}}};
    NormaliseSkinColours(both);
    EXPECT_EQ(both, (std::map<int, std::map<int, bool>>{{2, {{1, true}}}}));
}
