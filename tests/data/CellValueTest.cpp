/*
 * Checks how the text of a table cell becomes a float, an int, a checked string or a list.
 * ParseSingle and ParseInt32 return a Status and write the number through their second argument,
 * while Converter<T>::Convert returns a bool and explains a false result in a failure text. Floats
 * are compared with std::from_chars as the reference, the other kinds with values written out
 * here. Integer lists go through both the std::vector and the ListCell converter, the latter
 * sharing one ListArena that has to live as long as its lists.
 */
#include "data/CellValue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The short-decimal fast path must give exactly what a full conversion gives.
TEST(CellValue, FloatsMatchTheFullConversion) {
    char text[32];
    for (int i = 0; i < 300000; i += 7) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            // The width pads with zeros but never shortens: i = 1001 gives 1.1, 1.01, 1.001 and
            // 1.0001 for 1 to 4 decimals, and i = 1239 gives 1.239 three times, then 1.0239.
            int length = std::snprintf(text, sizeof text, "%d.%0*d", i / 1000, decimals, i % 1000);
            // With no decimals the format above would still print a point and the remainder, so
            // the text is written again as the whole number i.
            if (decimals == 0) length = std::snprintf(text, sizeof text, "%d", i);
            float expected = 0, parsed = 0;
            std::from_chars(text, text + length, expected);
            ASSERT_EQ(CellValue::ParseSingle(std::string_view(text, static_cast<std::size_t>(length)), parsed),
                      CellValue::Status::Ok);
            // No tolerance: a result one rounding step away from the reference fails.
            ASSERT_EQ(parsed, expected) << text;
        }
    }
    // Longer fractions and mantissas about 2^24, where the fast path gives way.
    std::uint32_t state = 99;
    // The fixed seed repeats the same texts on every run. The low 8 bits are dropped because they
    // repeat soonest in a generator that wraps at 2^32.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 100000; ++i) {
        // next() yields 24 bits, so the whole part is at most 16777215, and the shift by 0 to 21
        // bits mixes in shorter numbers. The decimals added below carry the digits past 2^24.
        std::string number = std::to_string(next() % 100000000u >> (next() % 8 * 3));
        if (const unsigned decimals = next() % 11) {
            number += '.';
            for (unsigned d = 0; d < decimals; ++d) number += static_cast<char>('0' + next() % 10);
        }
        float expected = 0, parsed = 0;
        std::from_chars(number.data(), number.data() + number.size(), expected);
        std::string failure;
        ASSERT_TRUE(CellValue::Converter<float>::Convert(number, parsed, failure)) << number;
        ASSERT_EQ(parsed, expected) << number;
    }
    float v = 0;
    // Floats between 2^24 and 2^25 are 2 apart. 16777217 alone lies halfway between two of them,
    // and the .5 tips it up to 16777218, so dropping the fraction early could round the wrong way.
    EXPECT_EQ(CellValue::ParseSingle("16777217.5", v), CellValue::Status::Ok);  // beyond the fast path
    EXPECT_EQ(v, 16777218.f);
    EXPECT_EQ(CellValue::ParseSingle("0.1", v), CellValue::Status::Ok);
    EXPECT_EQ(v, 0.1f);
    EXPECT_EQ(CellValue::ParseSingle("-3", v), CellValue::Status::Ok);
    EXPECT_EQ(v, -3.f);
    // Well formed but above the largest float, about 3.4e38, so it is told apart from a malformed
    // number.
    EXPECT_EQ(CellValue::ParseSingle("1e60", v), CellValue::Status::Overflow);
    EXPECT_EQ(CellValue::ParseSingle("1,5", v), CellValue::Status::Format);
    EXPECT_EQ(CellValue::ParseSingle(".", v), CellValue::Status::Format);
    EXPECT_EQ(CellValue::ParseSingle("", v), CellValue::Status::Format);
}

TEST(CellValue, Integers) {
    int v = 0;
    EXPECT_EQ(CellValue::ParseInt32(" -2147483648 ", v), CellValue::Status::Ok);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(v, -2147483647 - 1);
    EXPECT_EQ(CellValue::ParseInt32("2147483648", v), CellValue::Status::Overflow);
    EXPECT_EQ(CellValue::ParseInt32("1.0", v), CellValue::Status::Format);
    // Spaces are accepted around the number, not between its sign and its digits.
    EXPECT_EQ(CellValue::ParseInt32("- 1", v), CellValue::Status::Format);
    EXPECT_EQ(CellValue::ParseInt32("+12", v), CellValue::Status::Ok);
    EXPECT_EQ(v, 12);
}

// The rejected texts include a sequence cut short, a lone continuation byte, an overlong form, a
// surrogate and a code point above U+10FFFF. Texts with a NUL are built with their length, as a
// plain literal would end at it.
TEST(CellValue, TextMustBeValidUtf8WithoutNul) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"plain", true},           {"caf\xC3\xA9", true},          {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x90\xBA", true}, {"\xC3", false},                 {"\x80", false},
        {"\xC0\xAF", false},        {"\xED\xA0\x80", false},        {"\xF4\x90\x80\x80", false},
        {std::string("a\0b", 3), false},
        // Long enough to be checked eight bytes at a time, the fault in every position of a word.
        {"resources_name_of_a_monster", true},
        {"resources_name_caf\xC3\xA9_of_a_monster", true},
        {std::string("resources\0name_of_a_monster", 27), false},
        {std::string("resources_name_of_a_mon\0ter", 27), false},
        {"resources_name_of_a_\xFFonster", false},
        {"resources_nam\xC3", false},
    };
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_EQ(CellValue::CheckText(c.text, failure), c.valid) << c.text.size();
        EXPECT_EQ(failure.empty(), c.valid);
    }
}

// List cells: slashes between pieces, brackets dropped wherever they stand, any length.
TEST(CellValue, Lists) {
    std::string failure;
    std::vector<int> ints;
    // Brackets go before a piece is read as a number, so 1[0]5 is 105, and the spaces around 4 are
    // ignored.
    ASSERT_TRUE(CellValue::Converter<std::vector<int>>::Convert("[101]/[102]/3/ 4 /1[0]5/[[6]]/]7[", ints, failure));
    EXPECT_EQ(ints, (std::vector<int>{101, 102, 3, 4, 105, 6, 7}));
    std::string forty;
    std::vector<int> expected;
    for (int i = 1; i <= 40; ++i) {
        forty += (i > 1 ? "/" : "") + std::to_string(i * 3);
        expected.push_back(i * 3);
    }
    ASSERT_TRUE(CellValue::Converter<std::vector<int>>::Convert(forty, ints, failure));
    EXPECT_EQ(ints, expected);
    EXPECT_FALSE(CellValue::Converter<std::vector<int>>::Convert(forty + "/x", ints, failure));
    EXPECT_EQ(failure, "Input string was not in a correct format.");
    // An empty piece is no number, and [] is empty once its brackets are gone. The last text is
    // too large for an int.
    for (const char* broken : {"1//2", "", "[]", "1/", "99999999999"}) {
        failure.clear();
        EXPECT_FALSE(CellValue::Converter<std::vector<int>>::Convert(broken, ints, failure)) << broken;
        EXPECT_FALSE(failure.empty()) << broken;
    }
    // Cells of digits, slashes and brackets alone are read in one pass; the rest as above.
    std::string thirtyTwo;
    std::vector<int> oneToThirtyTwo;
    for (int i = 1; i <= 32; ++i) {
        thirtyTwo += (i > 1 ? "/" : "") + std::to_string(i);
        oneToThirtyTwo.push_back(i);
    }
    std::vector<int> oneToThirtyThree = oneToThirtyTwo;
    oneToThirtyThree.push_back(33);
    const std::vector<std::pair<std::string, std::vector<int>>> read = {
        {"1[0]5/[[6]]/]7[", {105, 6, 7}},
        {"[]8", {8}},
        {"999999999/2147483647", {999999999, 2147483647}},
        {"0012/-3/+4", {12, -3, 4}},
        {thirtyTwo, oneToThirtyTwo},
        {thirtyTwo + "/[33]", oneToThirtyThree},
    };
    // A table's list cells read the same into the blocks they share, the cells read first keeping
    // their values as later ones move on to new blocks.
    ListArena arena(16);
    std::vector<ListCell<int>> kept;
    for (const auto& [cell, wanted] : read) {
        // The old 42 must be gone afterwards: Convert replaces the contents and does not append to
        // them.
        ints = {42};
        ASSERT_TRUE(CellValue::Converter<std::vector<int>>::Convert(cell, ints, failure)) << cell;
        EXPECT_EQ(ints, wanted) << cell;
        // This reference holds only until the next emplace_back, which may move the elements.
        ListCell<int>& list = kept.emplace_back(std::vector<int>{42});
        ASSERT_TRUE(CellValue::Converter<ListCell<int>>::Convert(cell, list, arena, failure)) << cell;
    }
    // Compared only after every cell is read, so that a later read overwriting an earlier list
    // would show.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], read[i].second) << read[i].first;
    for (const char* broken : {"2147483648", "1/[]/2", "1/2/", "/1", "1/2x", "", "1//2"}) {
        failure.clear();
        EXPECT_FALSE(CellValue::Converter<std::vector<int>>::Convert(broken, ints, failure)) << broken;
        EXPECT_FALSE(failure.empty()) << broken;
        failure.clear();
        ListCell<int> list;
        EXPECT_FALSE(CellValue::Converter<ListCell<int>>::Convert(broken, list, arena, failure)) << broken;
        EXPECT_FALSE(failure.empty()) << broken;
    }
    std::vector<float> floats;
    ASSERT_TRUE(CellValue::Converter<std::vector<float>>::Convert("0.5/[1.25]/-2", floats, failure));
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 1.25f, -2.f}));
    ListCell<float> floatList;
    ASSERT_TRUE(CellValue::Converter<ListCell<float>>::Convert("0.5/[1.25]/-2", floatList, arena, failure));
    EXPECT_EQ(floatList, floats);
    std::vector<std::string> texts;
    // Unlike numbers, text pieces may be empty: the two closing slashes give two empty strings.
    ASSERT_TRUE(CellValue::Converter<std::vector<std::string>>::Convert("a/[b]/c]d//", texts, failure));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "cd", "", ""}));
}

}  // namespace
