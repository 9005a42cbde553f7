/*
 * Converts numbers and booleans to text and back and compares the results with exact expectations.
 * Printing goes through ToInvariant; parsing goes through TryParse functions that return success
 * and write the value to an out parameter. The number tables also require a refused text to leave
 * that parameter as it was. The last test runs one conversion each way under a locale with a
 * decimal comma.
 */
#include "engine/Invariant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace engine;

TEST(Invariant, PrintsShortestRoundTripInGeneralForm) {
    struct Case { double value; const char* text; };
    // Size alone does not decide on the exponent: 1e15 takes one, yet the larger
    // 1234567890123456.8 is written out. At the small end 0.0001 is still written out and 0.00001
    // is not.
    const Case cases[] = {
        {1.5, "1.5"},       {2.0, "2"},          {0.1, "0.1"},           {-0.25, "-0.25"},
        {100.0, "100"},     {1e14, "100000000000000"}, {1e15, "1E+15"}, {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"},  {1.0 / 3, "0.3333333333333333"},
        {0.0, "0"},         {-0.0, "-0"},        {1234567890123456.7, "1234567890123456.8"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToInvariant(c.value), c.text) << c.text;

    // Floats use their own shortest digits: 0.1f is "0.1", not the double's 0.10000000149011612.
    EXPECT_EQ(ToInvariant(0.1f), "0.1");
    // 16777216 is above 1e7 but stays written out, so digit count matters for floats as well.
    EXPECT_EQ(ToInvariant(16777216.0f), "16777216");
    EXPECT_EQ(ToInvariant(1e7f), "1E+07");
    EXPECT_EQ(ToInvariant(3.25f), "3.25");
}

TEST(Invariant, ParsesIntegersLikeTheRuntime) {
    struct Case { const char* text; bool ok; long long value; };
    // Space around the number is accepted, between sign and digits it is not. The range is
    // lopsided: -2147483648 fits, 2147483648 does not.
    const Case cases[] = {
        {"42", true, 42},          {"  -17\t\n", true, -17}, {"+5", true, 5},   {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL}, {"2147483648", false, 0}, {"", false, 0}, {"  ", false, 0},
        {"1.0", false, 0},         {"1,000", false, 0},      {"12a", false, 0}, {"+-1", false, 0},
        {"- 1", false, 0},         {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -999, so finding it afterwards proves that a refusal wrote nothing.
        int value = -999;
        EXPECT_EQ(TryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -999) << c.text;
    }
    std::int64_t big = 0;
    EXPECT_TRUE(TryParseLong("9223372036854775807", big));
    EXPECT_EQ(big, 9223372036854775807LL);
    EXPECT_FALSE(TryParseLong("9223372036854775808", big));
}

TEST(Invariant, ParsesFloatingValuesLikeTheRuntime) {
    struct Case { const char* text; bool ok; double value; };
    // Overflow is a success that gives infinity, and underflow gives zero. Commas may group digits
    // but not lead. The forms "inf" and "0x1p3", which strtod would take, are refused.
    const Case cases[] = {
        {"1.5", true, 1.5},      {" -0.25 ", true, -0.25}, {"+3", true, 3},       {".5", true, 0.5},
        {"5.", true, 5},         {"1e3", true, 1000},      {"2.5E-1", true, 0.25}, {"1,234.5", true, 1234.5},
        {"1e400", true, std::numeric_limits<double>::infinity()}, {"-1e400", true, -std::numeric_limits<double>::infinity()},
        {"1e-400", true, 0},     {"Infinity", true, std::numeric_limits<double>::infinity()},
        {"-infinity", true, -std::numeric_limits<double>::infinity()},
        {"", false, 0},          {".", false, 0},          {"1e", false, 0},       {"1.2.3", false, 0},
        {",5", false, 0},        {"inf", false, 0},        {"0x1p3", false, 0},    {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        double value = -999;
        EXPECT_EQ(TryParseDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -999) << c.text;
    }
    double nan = 0;
    // NaN never equals itself, so it cannot be a row of the table above.
    EXPECT_TRUE(TryParseDouble("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));

    // A float is read as a float, not through a double (which would round twice).
    float f = 0;
    EXPECT_TRUE(TryParseFloat("0.1", f));
    EXPECT_EQ(f, 0.1f);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    EXPECT_TRUE(TryParseFloat("1e39", f));
    EXPECT_TRUE(std::isinf(f));
}

TEST(Invariant, ParsesBooleansInAnyCase) {
    struct Case { const char* text; bool ok; bool value; };
    const Case cases[] = {{"True", true, true}, {"false", true, false}, {" TRUE \n", true, true},
                          {"1", false, false},  {"yes", false, false},  {"", false, false}, {"Truee", false, false}};
    for (const auto& c : cases) {
        bool value = false;
        EXPECT_EQ(TryParseBool(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Invariant, IgnoresTheProcessLocale) {
    // A locale with a decimal comma must not change printing or parsing.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    double value = 0;
    bool parsed = TryParseDouble("1.5", value);
    std::string text = ToInvariant(2.75);
    // The locale belongs to the whole process, so it is put back before any check can report.
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(parsed);
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(text, "2.75");
}
