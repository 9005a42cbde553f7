#include "data/CellValue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>

namespace {

// The short-decimal fast path must give exactly what a full conversion gives.
TEST(CellValue, FloatsMatchTheFullConversion) {
    char text[32];
    for (int i = 0; i < 300000; i += 7) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            int length = std::snprintf(text, sizeof text, "%d.%0*d", i / 1000, decimals, i % 1000);
            if (decimals == 0) length = std::snprintf(text, sizeof text, "%d", i);
            float expected = 0, parsed = 0;
            std::from_chars(text, text + length, expected);
            ASSERT_EQ(CellValue::ParseSingle(std::string_view(text, static_cast<std::size_t>(length)), parsed),
                      CellValue::Status::Ok);
            ASSERT_EQ(parsed, expected) << text;
        }
    }
    float v = 0;
    EXPECT_EQ(CellValue::ParseSingle("16777217.5", v), CellValue::Status::Ok);  // beyond the fast path
    EXPECT_EQ(v, 16777218.f);
    EXPECT_EQ(CellValue::ParseSingle("0.1", v), CellValue::Status::Ok);
    EXPECT_EQ(v, 0.1f);
    EXPECT_EQ(CellValue::ParseSingle("-3", v), CellValue::Status::Ok);
    EXPECT_EQ(v, -3.f);
    EXPECT_EQ(CellValue::ParseSingle("1e60", v), CellValue::Status::Overflow);
    EXPECT_EQ(CellValue::ParseSingle("1,5", v), CellValue::Status::Format);
    EXPECT_EQ(CellValue::ParseSingle(".", v), CellValue::Status::Format);
    EXPECT_EQ(CellValue::ParseSingle("", v), CellValue::Status::Format);
}

TEST(CellValue, Integers) {
    int v = 0;
    EXPECT_EQ(CellValue::ParseInt32(" -2147483648 ", v), CellValue::Status::Ok);
    EXPECT_EQ(v, -2147483647 - 1);
    EXPECT_EQ(CellValue::ParseInt32("2147483648", v), CellValue::Status::Overflow);
    EXPECT_EQ(CellValue::ParseInt32("1.0", v), CellValue::Status::Format);
    EXPECT_EQ(CellValue::ParseInt32("- 1", v), CellValue::Status::Format);
    EXPECT_EQ(CellValue::ParseInt32("+12", v), CellValue::Status::Ok);
    EXPECT_EQ(v, 12);
}

TEST(CellValue, TextMustBeValidUtf8WithoutNul) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"plain", true},           {"caf\xC3\xA9", true},          {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x90\xBA", true}, {"\xC3", false},                 {"\x80", false},
        {"\xC0\xAF", false},        {"\xED\xA0\x80", false},        {"\xF4\x90\x80\x80", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_EQ(CellValue::CheckText(c.text, failure), c.valid) << c.text.size();
        EXPECT_EQ(failure.empty(), c.valid);
    }
}

}  // namespace
