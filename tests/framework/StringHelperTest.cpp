/*
 * Checks the text helpers for colour tags, joining, splitting and thousands separators on literal
 * inputs.
 */
#include "framework/StringHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHelper, Helpers) {
    // Each channel becomes two hex digits, 0.8 * 255 = 204 = CC, and alpha is left out.
    EXPECT_EQ(StringHelper::ColorWithString("Gold", {1, 0.8f, 0, 1}), "<color=#FFCC00>Gold</color>");
    EXPECT_EQ(StringHelper::StringFormat("Lv.", "3"), "Lv.3");
    // Empty pieces are kept, so a trailing separator adds one and an empty input yields one piece,
    // not none.
    EXPECT_EQ(StringHelper::SplitString("a/b//c/", '/'), (std::vector<std::string>{"a", "b", "", "c", ""}));
    EXPECT_EQ(StringHelper::SplitString("", '/'), (std::vector<std::string>{""}));
    EXPECT_EQ(StringHelper::ChangeStringToMoney(1234567), "1,234,567");
    // The minus sign is not counted as a digit, so no comma follows it.
    EXPECT_EQ(StringHelper::ChangeStringToMoney(-999), "-999");
}

}  // namespace
