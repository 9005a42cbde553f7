/*
 * Checks how store price texts are read, WholePrice for gems and gold and MoneyPrice for cash, and
 * how a card piece is priced by its grade. An unreadable text gives an empty result, so that it
 * cannot be mistaken for a price of 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/StorePrices.h"

TEST(StorePrices, AGemOrGoldPriceIsAWholeNumberOrNothing) {
    struct Case {
        const char* text;
        std::optional<int> price;
    };
    // Only digits are accepted, leading zeros included. 2147483648 is one more than an int can
    // hold and gives nothing.
    const Case cases[] = {{"300", 300},  {"0", 0},           {"0012", 12},   {"2147483647", 2147483647},
                          {"", {}},      {"0.99", {}},       {"-5", {}},     {"+5", {}},
                          {" 5", {}},    {"5 ", {}},         {"5e2", {}},    {"2147483648", {}},
                          {"abc", {}},   {"1,000", {}}};
    for (const Case& c : cases) EXPECT_EQ(WholePrice(c.text), c.price) << '"' << c.text << '"';
}

TEST(StorePrices, AMoneyPriceIsANonNegativeDecimal) {
    EXPECT_DOUBLE_EQ(*MoneyPrice("0.99"), 0.99);
    EXPECT_DOUBLE_EQ(*MoneyPrice("5"), 5.0);
    for (const char* text : {"", "-0.99", "+1", "1.0.0", "free", "1e3", "nan", "0.99 "})
        EXPECT_FALSE(MoneyPrice(text)) << '"' << text << '"';
}

TEST(StorePrices, APieceCostsItsGradesCardPrice) {
    GameSettingProto settings;
    settings.NormalCardPrice = 20;
    settings.RareCardPrice = 50;
    settings.UniqueCardPrice = 500;
    settings.LegendCardPrice = 2000;
    // The grade's price is multiplied by the number of pieces: 50 x 10 = 500. A grade without a
    // price gives 0.
    EXPECT_EQ(CardPiecePrice(settings, GradeType::Rare, 10), 500);
    EXPECT_EQ(CardPiecePrice(settings, GradeType::Normal, 10), 200);
    EXPECT_EQ(CardPiecePrice(settings, GradeType::Legend, 1), 2000);
    EXPECT_EQ(CardPiecePrice(settings, static_cast<GradeType>(7), 3), 0);
}
