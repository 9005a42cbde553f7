/*
 * Checks the two inputs that are not ordinary row tables: the settings, where each line is a key
 * and a value, and the list of bad words. Most settings tests take the fixture text, change or
 * drop one line through SettingsWith, or append lines, and then compare the outcome's error,
 * context and line number. The order in which faults are reported is part of what is checked. The
 * tier lookups are tested on settings filled in by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DataTestSupport.h"
#include "data/ProtoDataParserSpecial.h"
#include "data/RowColumns.h"

namespace {

// The tier and word tests use suites of their own with plain TEST, since gtest does not allow TEST
// and TEST_F in one suite.
class GameSettings : public QuietLog {};

// The tier is the index of the last start that is not above the level: with 1/10/20, level 19
// gives 1 and level 20 gives 2. An empty list gives 0.
TEST(GameSettingTier, TierOfACardLevel) {
    struct Case {
        std::vector<int> starts;
        int level;
        int tier;
    } cases[] = {
        {{1, 10, 20}, 1, 0},  {{1, 10, 20}, 9, 0},  {{1, 10, 20}, 10, 1}, {{1, 10, 20}, 19, 1},
        {{1, 10, 20}, 20, 2}, {{1, 10, 20}, 99, 2}, {{5, 10}, 7, 0},      {{5, 10}, 12, 1},
        {{5, 10}, 3, 0},  // below the first start: the first tier, not the last
        {{5}, 1, 0},          {{5}, 50, 0},         {{}, 7, 0},
    };
    for (const auto& c : cases) {
        GameSettingProto s;
        s.UpgradeConditionLevel = c.starts;
        EXPECT_EQ(s.GetUpgradeConditionLevel(c.level), c.tier) << "level " << c.level;
    }
    GameSettingProto s;
    s.UpgradeConditionLevel = {1, 10};
    s.UpgradeHPValue = {0.1f, 0.2f};
    s.UpgradeAttackValue = {0.3f, 0.4f};
    // Level 12 is past the start at 10, so it takes the second rate; level 3 takes the first.
    EXPECT_FLOAT_EQ(s.GetUpgradeHpValue(12), 0.2f);
    EXPECT_FLOAT_EQ(s.GetUpgradeAttackValue(3), 0.3f);
}

// The settings text of the fixture set with one value replaced (or the line dropped).
std::string SettingsWith(const std::string& key, const std::string* value) {
    std::string text = MinimalAssets().at("gamesetting");
    // The line break and the comma make the whole key match, not the tail or the beginning of a
    // longer one.
    std::size_t at = text.find("\n" + key + ",");
    EXPECT_NE(at, std::string::npos);
    std::size_t end = text.find('\n', at + 1);
    // Only the text between the line breaks is replaced. A dropped line therefore stays as an
    // empty line, and the lines after it keep their numbers.
    text.replace(at + 1, end - at - 1, value ? key + "," + *value : std::string());
    return text;
}

TEST_F(GameSettings, ReadsEveryKeyOfTheFixture) {
    GameSettingProto s;
    LoadOutcome o = ProtoDataParserSpecial::ParseGameSettings(MinimalAssets().at("gamesetting"), s);
    ASSERT_TRUE(o.ok) << o.Describe();
    EXPECT_EQ(s.CardMaxLevel, 30);
    EXPECT_EQ(s.UpgradeConditionLevel, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(s.InfiniteWaveCreateDelayValue, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(s.PVPOpenLevel, 5);
}

// The key in the file and the member it fills have different names, so neither can be renamed to
// match the other without breaking this binding.
TEST_F(GameSettings, ChestCountIsReadUnderItsOwnKey) {
    std::string v = "42";
    GameSettingProto s;
    ASSERT_TRUE(ProtoDataParserSpecial::ParseGameSettings(SettingsWith("OpenStarChestCount", &v), s).ok);
    EXPECT_EQ(s.OpenStartChestNeedCount, 42);
}

// An empty value depends on the setting: HeartPrice reads as 0, while PVPSkillPercent refuses to
// load.
TEST_F(GameSettings, EmptyValues) {
    std::string empty;
    GameSettingProto s;
    ASSERT_TRUE(ProtoDataParserSpecial::ParseGameSettings(SettingsWith("HeartPrice", &empty), s).ok);
    EXPECT_EQ(s.HeartPrice, 0);
    LoadOutcome o = ProtoDataParserSpecial::ParseGameSettings(SettingsWith("PVPSkillPercent", &empty), s);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.context, "Got error from proto class : GameSettingProto, field : PVPSkillPercent");
    EXPECT_GT(o.line, 1);
}

TEST_F(GameSettings, MissingAndRepeatedKeys) {
    GameSettingProto s;
    LoadOutcome o = ProtoDataParserSpecial::ParseGameSettings(SettingsWith("SlowSpeed", nullptr), s);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.context, "Got error from proto class : GameSettingProto, field : SlowSpeed");
    EXPECT_EQ(o.error, "DataAttribute found but missing key in actual .csv data - Single : SlowSpeed");

    std::string text = MinimalAssets().at("gamesetting") + "HeartPrice,9\n";
    o = ProtoDataParserSpecial::ParseGameSettings(text, s);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, "An item with the same key has already been added. Key: HeartPrice");

    // The first line that repeats a key fails, whatever the order of the keys' names; a line
    // that does not bind before it fails first.
    const std::string base = MinimalAssets().at("gamesetting");
    // The fixture text ends with a line break, so the number of breaks is the number of lines and
    // the first appended line is lastLine + 1.
    const int lastLine = static_cast<int>(std::count(base.begin(), base.end(), '\n'));
    // HeartPrice sorts before SlowSpeed but is repeated later, so reporting by key name would give
    // the wrong one here.
    o = ProtoDataParserSpecial::ParseGameSettings(base + "SlowSpeed,1\nHeartPrice,9\n", s);
    EXPECT_EQ(o.error, "An item with the same key has already been added. Key: SlowSpeed");
    EXPECT_EQ(o.line, lastLine + 1);
    // The byte FF cannot occur in UTF-8, so this line fails before the repeated key after it.
    o = ProtoDataParserSpecial::ParseGameSettings(base + "Broken\xff,1\nHeartPrice,9\n", s);
    EXPECT_EQ(o.error, "The text is not valid UTF-8.");
    EXPECT_EQ(o.line, lastLine + 1);
}

// The settings are read in one pass, but a fault of the text itself (here a cut-off last line)
// still fails before a line that does not bind or repeats a key.
TEST_F(GameSettings, AFaultOfTheTextComesBeforeAFailingLine) {
    const std::string base = MinimalAssets().at("gamesetting");
    const int lastLine = static_cast<int>(std::count(base.begin(), base.end(), '\n'));
    GameSettingProto s;
    for (const std::string& failing : {std::string("Broken\xff,1\n"), std::string("HeartPrice,9\n")}) {
        LoadOutcome o = ProtoDataParserSpecial::ParseGameSettings(base + failing + "SlowSpeed,1", s);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, "The file ends inside this line without a line end: it may have been cut off");
        // The cut-off line is the second one appended. It is reported although the line before it
        // is faulty as well.
        EXPECT_EQ(o.line, lastLine + 2);
    }
}

// One rate for three tiers would leave tiers 1 and 2 without a value, so the load refuses the
// settings before a lookup can ask for them.
TEST_F(GameSettings, GrowthRatesMustCoverEveryTier) {
    std::string shortList = "0.1";
    GameSettingProto s;
    LoadOutcome o = ProtoDataParserSpecial::ParseGameSettings(SettingsWith("UpgradeHPValue", &shortList), s);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, "UpgradeHPValue has fewer entries than UpgradeConditionLevel");
}

// Both kinds of line end give the same words, and the last line needs no line end, unlike in the
// settings.
TEST(BadWords, OneEntryPerNonEmptyLineUntrimmed) {
    auto lf = ProtoDataParserSpecial::ParseBadWords("foo\nbar \n\nbaz");
    auto crlf = ProtoDataParserSpecial::ParseBadWords("foo\r\nbar \r\n\r\nbaz\r\n");
    EXPECT_EQ(lf, (std::vector<std::string>{"foo", "bar ", "baz"}));
    EXPECT_EQ(crlf, lf);
}

// The load reads and checks the words in one pass: the same words, and the first bad line fails.
TEST(BadWords, ReadingChecksAndSplitsInOnePass) {
    for (const char* text : {"foo\nbar \n\nbaz", "foo\r\nbar \r\n\r\nbaz\r\n", "", "\n\n", "one"}) {
        // The old entry shows that reading replaces the list instead of adding to it, even when
        // the text is empty.
        std::vector<std::string> words{"stale"};
        EXPECT_TRUE(ProtoDataParserSpecial::ReadBadWords(text, words).ok) << text;
        EXPECT_EQ(words, ProtoDataParserSpecial::ParseBadWords(text)) << text;
    }
    std::vector<std::string> words;
    const LoadOutcome o = ProtoDataParserSpecial::ReadBadWords("fine\r\nbad\xff\nlater\n", words);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.line, 2);
    EXPECT_EQ(o.error, "The text is not valid UTF-8.");
    // "fine" was read before the bad line, yet a failed read hands over no words.
    EXPECT_TRUE(words.empty());
}

}  // namespace
