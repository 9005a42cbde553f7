/*
 * Looks up texts and fonts in small JSON tables and checks the fallback to English, placeholder
 * filling, debug prefixes, caching and parsing. A lookup loads the table of its language from the
 * current assets folder and keeps it, so a test that changes the folder or the source depends on
 * the old tables being dropped. Tables, language and switches are static state shared between
 * tests. The fixture resets the tables around each test, and the tests that flip the debug or
 * bundle switch flip it back before they end.
 */
#include "framework/StringTable.h"

#include "engine/AssetBundles.h"
#include "framework/DescriptionStringHelper.h"
#include "tests/engine/TempFolder.h"
#include "tests/framework/StringTableFixture.h"

namespace {
using L = SupportedLanguage;

// One row of the lookup table; the first field is only printed when the row fails.
struct LookupCase {
    const char* what;
    SupportedLanguage language;
    int id;
    const char* expected;
};

// Fallback is decided per table, not per id. KR has a table, so its missing id 8 fails, while JP
// has none and gets the English "Cancel" for the same id. A table that cannot be parsed counts as
// absent.
const LookupCase kLookups[] = {
    {"present id", L::EN, 1, "OK"},
    {"present id in another table", L::KR, 1, "확인"},
    {"missing id", L::EN, 5, "Key not Found"},
    {"missing id in an existing table does not fall back", L::KR, 8, "Key not Found"},
    {"language without a table answers from EN", L::JP, 8, "Cancel"},
    {"malformed table answers from EN", L::FR, 8, "Cancel"},
    {"id 0 is empty", L::EN, 0, ""},
    {"id 0 is empty without a table too", L::JP, 0, ""},
    {"the first of a duplicated id wins", L::EN, 30001, "First"},
};

TEST_F(StringTableTest, LookupCases) {
    for (const auto& c : kLookups) EXPECT_EQ(StringTable::GetString(c.id, c.language), c.expected) << c.what;
    // Both messages come from loading the tables, which the lookups in the loop trigger, so these
    // checks must follow it.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "30001"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "string table FR"));
}

TEST_F(StringTableTest, CurrentLanguageAndHasKeyFollowTheFallback) {
    LocalizationBase::SetLanguage(L::JP);
    EXPECT_EQ(StringTable::GetString(20001), "Notice");
    EXPECT_TRUE(StringTable::HasKey(8, L::JP));
    EXPECT_FALSE(StringTable::HasKey(8, L::KR));
    EXPECT_FALSE(StringTable::HasKey(5, L::EN));
    // The fallback hands out the English table itself, not a copy, so the two pointers are equal.
    EXPECT_EQ(StringTable::GetTable(L::JP), StringTable::GetTable(L::EN));
    EXPECT_EQ(StringTable::GetTable(L::KR)->langCode, L::KR);
}

TEST_F(StringTableTest, WithoutAnyTableEveryLookupFails) {
    TempFolder empty;
    // With no EN table either, the fallback has nothing to offer and each language reports the
    // failure text.
    UseAssets(empty.Path().string());
    for (L language : {L::EN, L::KR, L::JP}) {
        EXPECT_EQ(StringTable::GetString(1, language), "Table Faild");
        EXPECT_EQ(StringTable::GetStringFormat(10005, language, {3}), "Table Faild");
        EXPECT_FALSE(StringTable::HasKey(1, language));
        EXPECT_EQ(StringTable::GetTable(language), nullptr);
        // Fonts end in a built-in name, so they still resolve where texts cannot.
        EXPECT_EQ(StringTable::GetFont(language, StringFontStyle::Normal), "Arial.ttf");
    }
    EXPECT_EQ(StringTable::GetString(0), "");
}

// The actual text is computed while the row is built, so all calls have run before the first
// comparison.
struct FormatCase {
    const char* what;
    std::string actual;
    const char* expected;
};

TEST_F(StringTableTest, PlaceholderCases) {
    // GetStringFormat answers "Format Error" when the text and its arguments do not fit.
    // GetStringFormatKey replaces one named marker wherever it occurs and leaves others alone.
    // GetRegexStringFormat fills markers in order of appearance: surplus contents are dropped, and
    // with only "10" given the later [#Count] and [#] stay in the text.
    const FormatCase cases[] = {
        {"composite format", StringTable::GetStringFormat(10005, {3}), "3 s"},
        {"composite format in a given language", StringTable::GetStringFormat(10005, L::JP, {2.5}), "2.5 s"},
        {"malformed format", StringTable::GetStringFormat(10007, {1}), "Format Error"},
        {"missing parameter", StringTable::GetStringFormat(10005, {}), "Format Error"},
        {"missing id is not formatted", StringTable::GetStringFormat(5, {1}), "Key not Found"},
        {"every [#Count]", StringTable::GetStringFormatKey(10006, 3), "Left: 3 of 3"},
        {"text content", StringTable::GetStringFormatKey(10006, "all"), "Left: all of all"},
        {"named key only", StringTable::GetStringFormatKey(10011, "Level", 7), "Level 7, [#Count] cards"},
        {"in order, whatever the names",
         DescriptionStringHelper::GetRegexStringFormat({"10", "3", "2"}, 10010), "Deal 10 to 3 foes for 2 turns"},
        {"fewer contents than placeholders",
         DescriptionStringHelper::GetRegexStringFormat({"10"}, 10010), "Deal 10 to [#Count] foes for [#] turns"},
        {"more contents than placeholders",
         DescriptionStringHelper::GetRegexStringFormat({"4", "5", "6"}, 10011), "Level 4, 5 cards"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(StringTableTest, DebugIdsPrecedeFoundAndMissingTexts) {
    // This flips a static switch, so the second call at the end of the test is needed to give
    // later tests plain texts.
    StringTable::ToggleDebugString();
    ASSERT_TRUE(StringTable::Debug_String());
    EXPECT_EQ(StringTable::GetString(20001), "[20001]Notice");
    // The prefix also marks a failed lookup, which tells which id was asked for. Id 0 stays empty
    // without a prefix.
    EXPECT_EQ(StringTable::GetString(5), "[5]Key not Found");
    EXPECT_EQ(StringTable::GetString(0), "");
    EXPECT_EQ(StringTable::GetStringFormat(10005, {3}), "[10005]3 s");
    StringTable::ToggleDebugString();
    EXPECT_EQ(StringTable::GetString(20001), "Notice");
}

TEST_F(StringTableTest, FontsPerStyleFallBackToTheBuiltInFont) {
    EXPECT_EQ(StringTable::GetFont(StringFontStyle::Bold), "Fonts/English-Bold.ttf");
    EXPECT_EQ(StringTable::GetFont(L::KR, StringFontStyle::Normal), "Fonts/Korean.ttf");
    // KR has a table but no bold font, so the built-in font answers. The English bold font is not
    // tried, because only a language without a table borrows from English.
    EXPECT_EQ(StringTable::GetFont(L::KR, StringFontStyle::Bold), StringTable::GetDefaultFont());
    EXPECT_EQ(StringTable::GetFont(L::JP, StringFontStyle::Normal), "Fonts/English.ttf");
}

TEST_F(StringTableTest, TablesAreKeptUntilRefreshed) {
    TempFolder assets;
    assets.Write("Resources/StringTables/EN.json", R"({"texts":[[1,"Before"]]})");
    UseAssets(assets.Path().string());
    EXPECT_EQ(StringTable::GetString(1), "Before");
    assets.Write("Resources/StringTables/EN.json", R"({"texts":[[1,"After"]]})");
    // The file already holds "After", but the loaded table answers until the refresh drops it.
    EXPECT_EQ(StringTable::GetString(1), "Before");
    StringTable::RefreshAllStringTable();
    EXPECT_EQ(StringTable::GetString(1), "After");
}

TEST_F(StringTableTest, MalformedEntriesAreSkipped) {
    auto table = StringTable::FromJson(R"({"language":"KR","fonts":{"Italic":"x","Bold":3},
        "texts":[[1,"one"],["2","two"],[3],[4,4],[5,"five"]]})",
                                       L::EN);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->langCode, L::EN);
    // Only entries 1 and 5 pair an integer id with a string. The string id "2", the lone [3] and
    // the numeric text of 4 are each skipped without rejecting the table.
    EXPECT_EQ(table->stringList.Keys(), (std::vector<int>{1, 5}));
    // A font path that is not a string leaves its style empty, and an unknown style name such as
    // Italic only warns.
    EXPECT_EQ(table->FontPath[StringFontStyle::Bold], "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "another language"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Italic"));
    // A wrong outer shape rejects the whole table: the root must be an object and its texts an
    // array.
    EXPECT_EQ(StringTable::FromJson(R"({"texts":{"1":"one"}})", L::EN), nullptr);
    EXPECT_EQ(StringTable::FromJson(R"([1,2])", L::EN), nullptr);
}

TEST_F(StringTableTest, SwitchingTheSourceReloads) {
    engine::AssetBundles::Reset();
    EXPECT_EQ(StringTable::GetString(1), "OK");
    StringTable::SetUseAssetBundle(true);  // no bundle cached here
    // Changing the source must drop the loaded tables; otherwise the cached "OK" would still
    // answer here.
    EXPECT_EQ(StringTable::GetString(1), "Table Faild");
    StringTable::SetUseAssetBundle(false);
    EXPECT_EQ(StringTable::GetString(1), "OK");
}

}  // namespace
