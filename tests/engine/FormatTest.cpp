/*
 * Pins the exact text that Format and FormatValue produce. Tables pair a format with its arguments
 * and the text expected, one for formats that work and one for malformed ones, which must give a
 * fixed error text and log it. A last test goes through the variadic and single-value forms,
 * mainly for rounding at the half.
 */
#include "engine/Format.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

using namespace engine;

namespace {
enum class Grade { Normal = 0, Rare = 1, Unique = 2 };
}
BRACKMOOR_ENUM(Grade, Normal, Rare, Unique)

TEST(Format, ReplacesItemsWithFormattedArguments) {
    struct Case { const char* format; std::string expected; std::vector<FormatArg> args; };
    const std::vector<Case> cases = {
        {"{0}", "7", {7}},
        {"{1} and {0}", "b and a", {"a", "b"}},
        {"{0}{0}", "xx", {"x"}},
        {"{0:D2}:{1:D2}", "07:05", {7, 5}},
        {"{0:D2}", "123", {123}},
        {"{0:D3}", "-007", {-7}},
        {"{0:N0}", "1,234,567", {1234567}},
        {"{0:N0}", "-1,000", {-1000}},
        {"{0:N2}", "1,234.50", {1234.5}},
        {"{0:N}", "12.00", {12}},
        {"{0:F1}", "2.5", {2.5}},
        {"{0:F1}%", "12.3%", {12.34f}},
        {"{0:F0}", "3", {2.5}},
        {"{0:F0}", "-3", {-2.5}},
        {"{0:F2}", "0.13", {0.125}},
        {"{0:F2}", "1.00", {1.005}},  // 1.005 is stored just below the half
        {"{0:F2}", "7.00", {7}},
        {"{0:F1}", "0.0", {-0.01}},
        {"{0:P0}", "50 %", {0.5}},
        {"{0:P1}", "12.5 %", {0.125}},
        {"{0:P}", "-25.00 %", {-0.25}},
        {"{0:P0}", "1,200 %", {12}},
        {"{0}", "0.1", {0.1f}},
        {"{0}", "0.1", {0.1}},
        {"{0}", "1E+15", {1e15}},
        {"{0}", "True", {true}},
        {"{0:F2}", "text", {"text"}},
        {"{0}", "Rare", {Grade::Rare}},
        {"{0:D}", "1", {Grade::Rare}},
        {"{0}", "7", {static_cast<Grade>(7)}},
        {"{0,5}|", "   12|", {12}},
        {"{0,-4}|", "ab  |", {"ab"}},
        {"{0, 6:F1}|", "  -1.5|", {-1.5}},
        {"{0,3}", " 가나", {"가나"}},  // counted in characters, not bytes
        {"{{0}} is {0}", "{0} is 1", {1}},
        {"}}{{", "}{", {}},
        {"no items", "no items", {}},
        {"{0:D2}h", "18446744073709551615h", {18446744073709551615ull}},
    };
    Log::SetEchoLevel(99);
    for (const auto& c : cases) {
        std::string result;
        // A braced list has its length fixed in the source, so the arguments are spread by their
        // number. A case may carry at most two: the default branch passes just the first two.
        switch (c.args.size()) {
            case 0: result = Format(c.format, {}); break;
            case 1: result = Format(c.format, {c.args[0]}); break;
            default: result = Format(c.format, {c.args[0], c.args[1]}); break;
        }
        EXPECT_EQ(result, c.expected) << c.format;
    }
}

TEST(Format, MalformedFormatsGiveFormatErrorAndLogIt) {
    struct Case { const char* format; };
    const Case cases[] = {
        {"{0"}, {"{"}, {"}"}, {"a } b"}, {"{x}"}, {"{}"}, {"{-1}"}, {"{2}"}, {"{0,}"}, {"{0,x}"},
        {"{0:D2"}, {"{0:{}"}, {"{0 1}"}, {"{0:D2}"},  // D on a floating value
        {"{0:Q}"}, {"{0:F1000}"}, {"{0:0.00}"},
    };
    Log::SetEchoLevel(99);
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one belongs to this format alone.
        LogCapture capture;
        // With two arguments {2} is one past the last index, and {0:D2} meets the floating 1.5.
        EXPECT_EQ(Format(c.format, {1.5, "b"}), "Format Error") << c.format;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << c.format;
    }
}

TEST(Format, VariadicFormAndSingleValues) {
    EXPECT_EQ(Format("{0}/{1}", 3, std::string("x")), "3/x");
    // 2.25 is exact in binary, a true half, and halves go away from zero: 2.3 here, and -0.5 gives
    // -1 below.
    EXPECT_EQ(FormatValue(2.25, "F1"), "2.3");
    EXPECT_EQ(FormatValue(-0.5, "F0"), "-1");
    EXPECT_EQ(FormatValue(0.15f, "F1"), "0.2");  // the float lies just above the half
    EXPECT_EQ(FormatValue(0.15, "F1"), "0.1");   // the double just below it
    // 9.995 is stored just below the half, so it goes down.
    EXPECT_EQ(FormatValue(9.995, "N2"), "9.99");
    // Rounding comes before grouping: the carry adds a digit and with it a second comma.
    EXPECT_EQ(FormatValue(999999.5, "N0"), "1,000,000");
    EXPECT_EQ(FormatValue(12, ""), "12");
}
