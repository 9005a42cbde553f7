/*
 * Checks how SynergyBuffText turns a synergy row and a zero-based tier into one line of text.
 * Expected lines are built from the string table itself, with the tier's number put in place of
 * the [#Count] mark, so they hold whatever the wording. The fixture sets the assets folder and
 * resets the table before and after each test. A value list with no entry for the tier gives an
 * empty string and a warning.
 */
#include <gtest/gtest.h>

#include "cards/SynergyText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/StringTable.h"

namespace {

class SynergyTextTest : public ::testing::Test {
protected:
    SynergyTextTest() {
        engine::Log::SetEchoLevel(99);
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        StringTable::ResetForNewProcess();
    }
    ~SynergyTextTest() override { StringTable::ResetForNewProcess(); }

    static SynergyProto Row(std::vector<int> desc, std::vector<float> first, std::vector<float> second) {
        SynergyProto row;
        row.ID = 9;
        row.Desc = std::move(desc);
        row.BuffValues1 = std::move(first);
        row.BuffValues2 = std::move(second);
        return row;
    }
};

TEST_F(SynergyTextTest, EachBuffShowsItsTiersValueJoinedByCommas) {
    const std::string hp = StringTable::GetString(351010), damage = StringTable::GetString(351050);
    ASSERT_NE(hp.find("[#Count]"), std::string::npos) << hp;
    auto filled = [](std::string text, const std::string& value) {
        // The 8 is the length of the mark being replaced.
        return text.replace(text.find("[#Count]"), 8, value);
    };
    const SynergyProto one = Row({351010}, {5, 10, 15, 20}, {0, 0, 0, 0});
    EXPECT_EQ(SynergyBuffText(one, 1), filled(hp, "10"));
    const SynergyProto two = Row({351010, 351050}, {5, 10, 15, 20}, {0.1f, 0.25f, 1, 2});
    EXPECT_EQ(SynergyBuffText(two, 0), filled(hp, "5") + ", " + filled(damage, "0.1"));
    EXPECT_EQ(SynergyBuffText(two, 3), filled(hp, "20") + ", " + filled(damage, "2"));
}

TEST_F(SynergyTextTest, ValuesShortOfTheTierGiveNoText) {
    int warnings = 0;
    const int id = engine::Log::Subscribe([&warnings](engine::LogLevel level, const std::string&) {
        warnings += level == engine::LogLevel::Warning;
    });
    // The second buff has two values and tier 2 needs a third, so the whole text is dropped, the
    // complete first buff included.
    EXPECT_EQ(SynergyBuffText(Row({351010, 351050}, {5, 10, 15, 20}, {1, 2}), 2), "");
    EXPECT_EQ(SynergyBuffText(Row({351010}, {5}, {}), 1), "");
    EXPECT_EQ(SynergyBuffText(Row({351010}, {5}, {}), -1), "");
    engine::Log::Unsubscribe(id);
    EXPECT_EQ(warnings, 3);
}

}  // namespace
