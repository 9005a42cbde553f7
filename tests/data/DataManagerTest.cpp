/*
 * Checks DataManager from texts to finished tables: the texts of a folder, or edited copies in
 * memory, become one table set that is published whole or not at all. The tables are static state
 * shared by the tests, so the fixture loads the minimal set again before each of its tests, and a
 * test that wants a fault or a change edits the texts and loads once more. A synchronous load
 * returns its outcome at once, while StartLoad needs PollLoad calls until the status leaves
 * Pending. The last tests run the table listing over the shipped files and the folder reader by
 * itself.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "DataTestSupport.h"
#include "data/CheckData.h"

namespace {

// The fresh load in SetUp also undoes what an earlier test published. Should it fail, the fatal
// assertion makes gtest skip the test body, so the tests can read tables without checking for them
// first.
class DataManagerLoad : public QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        LoadOutcome o = DataManager::LoadProtoData(MinimalAssets());
        ASSERT_TRUE(o.ok) << o.Describe();
    }
};

// Collects the keys in the order the table iterates, so comparing with a literal list checks order
// as well as content.
template <typename Map>
std::vector<int> Keys(const Map& map) {
    std::vector<int> keys;
    for (const auto& [id, row] : map) keys.push_back(id);
    return keys;
}

// Replaces the first match only. Callers anchor a row id between a line break and a comma, since a
// bare "101" could also match inside another number. The assertion leaves just this helper when
// the text is not found; the calling test goes on with the asset unchanged.
void ReplaceAsset(DataAssets& assets, const std::string& name, const std::string& from, const std::string& to) {
    std::string& text = assets.at(name);
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST_F(DataManagerLoad, FillsEveryTable) {
    EXPECT_TRUE(DataManager::HasData());
    const TableSet& s = DataManager::CurrentSet();
    for (std::string_view asset : kDataAssetNames) EXPECT_GT(AssetRowCount(s, asset), 0u) << asset;
    EXPECT_EQ(DataManager::GameSettings().CardMaxLevel, 30);
    // The space after "rude" belongs to the entry: words are kept untrimmed.
    EXPECT_EQ(DataManager::BadWords(), (std::vector<std::string>{"badword", "rude "}));
    EXPECT_EQ(DataManager::DailyQuests().At(1).Name, 5012);
    EXPECT_EQ(DataManager::Chests().At(1).ChestType, ChestType::Star);
    EXPECT_EQ(DataManager::DailyDungeons().At(1).Day, DayOfWeek::Sunday);
    EXPECT_EQ(DataManager::Stores().At(1).SellType, SellType::Cash);
    EXPECT_EQ(DataManager::Stores().At(1).PaymentType, StorePaymentType::Cash);
    EXPECT_FALSE(DataManager::SpecialDailyRewards().empty());
    EXPECT_EQ(DataManager::PVP_Monsters().At(501).MaxHP, 80.f);
    // Monsters for PVP live in a table of their own, so id 501 must not turn up among the ordinary
    // ones.
    EXPECT_FALSE(DataManager::Monsters().Contains(501));
}

TEST_F(DataManagerLoad, HiddenRowsAreDropped) {
    EXPECT_EQ(Keys(DataManager::Animals()), (std::vector<int>{1001}));
    EXPECT_EQ(Keys(DataManager::CharacterSkins()), (std::vector<int>{1}));
    // The stat curves are derived from the rows that were kept, so a hidden animal must have no
    // curve either.
    EXPECT_EQ(Keys(DataManager::AnimalStats()), (std::vector<int>{1001}));
}

// The row for level 3 has ID 7. Finding it under 3 and nothing under 7 proves that the key is the
// level and not the ID column.
TEST_F(DataManagerLoad, StatsAreKeyedByLevel) {
    ASSERT_NE(DataManager::Stats().Find(3), nullptr);
    EXPECT_EQ(DataManager::Stats().Find(3)->ID, 7);
    EXPECT_EQ(DataManager::Stats().Find(7), nullptr);
}

// AllStages merges the stage tables and the per-level views pick from that merge: 1002 is in the
// merge but in neither the Easy nor the Hard view. A level without reverses gives an empty table,
// not a failure.
TEST_F(DataManagerLoad, StagesAndReversesByLevel) {
    EXPECT_EQ(Keys(DataManager::AllStages()), (std::vector<int>{1001, 1002, 2001, 3005}));
    EXPECT_EQ(Keys(DataManager::Stages(StageLevel::Easy)), (std::vector<int>{1001, 2001}));
    EXPECT_EQ(Keys(DataManager::Stages(StageLevel::Hard)), (std::vector<int>{3005}));
    EXPECT_EQ(Keys(DataManager::Reverses(StageLevel::Easy)), (std::vector<int>{1, 2}));
    EXPECT_TRUE(DataManager::Reverses(StageLevel::Normal).empty());
    const ReverseProto& hard = DataManager::ReverseVolcanoes().At(3);
    ASSERT_NE(hard.StageProto(), nullptr);
    EXPECT_EQ(hard.StageProto()->ID, 3005);
    // StageProto() depends on the row's Level as well as its stage id. Stage 3005 is a Hard stage,
    // so a copy of the row marked Easy finds nothing, although the id is unchanged.
    ReverseProto mismatched = hard;
    mismatched.Level = StageLevel::Easy;
    EXPECT_EQ(mismatched.StageProto(), nullptr);
}

TEST_F(DataManagerLoad, UpgradeLookups) {
    ASSERT_NE(DataManager::Upgrades(GradeType::Rare, 8), nullptr);
    EXPECT_EQ(DataManager::Upgrades(GradeType::Rare, 8)->NeedGold, 800);  // the first of two
    EXPECT_EQ(DataManager::Upgrades(GradeType::Normal, 3)->NeedGold, 200);
    // Level 31 is past the last card level of 30; a lookup without a matching row gives null,
    // which callers must check.
    EXPECT_EQ(DataManager::Upgrades(GradeType::Legend, 31), nullptr);
    EXPECT_EQ(DataManager::Upgrades(static_cast<GradeType>(4), 2), nullptr);
}

TEST_F(DataManagerLoad, StatCurvesOfTheLoadedRows) {
    // Fixture rates: tiers start at 1/10/20 with hp 0.1/0.2/0.3 and attack 0.05/0.1/0.15.
    const UnitStatCurve& m = DataManager::MonsterStats().At(101);
    // Index 0 holds level 1. Each later level adds the floored growth of the value before it: 121
    // * 0.1 is 12.1, so 12 is added and level 4 has 133. Flooring only the final value would give
    // other numbers further up.
    ASSERT_EQ(m.hp.size(), 1000u);
    EXPECT_EQ(std::vector<float>(m.hp.begin(), m.hp.begin() + 4), (std::vector<float>{100, 110, 121, 133}));
    EXPECT_EQ(m.atk[1], 10.f);  // floor(10 * 0.05) adds nothing
    const UnitStatCurve& a = DataManager::AnimalStats().At(1001);
    ASSERT_EQ(a.hp.size(), 30u);
    // 200 grows 10% to level 9, then 20% from level 10: 220 242 266 292 321 353 388 426, 511.
    EXPECT_EQ(a.hp[8], 426.f);
    // The rate belongs to the level being reached: level 10 is the first at 20%, and 426 * 0.2 =
    // 85.2 adds 85.
    EXPECT_EQ(a.hp[9], 511.f);
    // PVP monsters grow by the same tiers: 80 plus 10% is 88 at level 2.
    EXPECT_EQ(DataManager::PVPMonsterStats().At(501).hp[1], 88.f);
    EXPECT_EQ(DataManager::SkillStats().At(2001)[2], 36.f);
}

TEST_F(DataManagerLoad, SaleWindows) {
    const StoreProto& cash = DataManager::Stores().At(1);
    EXPECT_FALSE(cash.StartTime().has_value());  // empty: no window
    EXPECT_FALSE(cash.EndTime().has_value());
    const StoreProto& lobby = DataManager::Stores().At(2);
    using namespace std::chrono;
    ASSERT_TRUE(lobby.EndTime().has_value());
    // The expected value is a local time without a zone, so the result does not depend on the
    // machine's time zone.
    EXPECT_EQ(*lobby.EndTime(), local_days{2024y / 2 / 1} + 12h + 30min);

    DataAssets assets = MinimalAssets();
    ReplaceAsset(assets, "store", "2024-02-01 12:30:00", "soon");
    LoadOutcome o = DataManager::LoadProtoData(assets);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.asset, "store");
    EXPECT_EQ(o.line, 3);
    EXPECT_EQ(o.context, "Got error from proto class : StoreProto, field : mEndTime");
}

TEST_F(DataManagerLoad, RunTimeFieldsAndTieredValues) {
    const SynergyProto& synergy = DataManager::Synergies().At(1);
    // The row is const and still lets this index be set: it is run-time state kept inside the
    // shared table row. BuffValue1() reads the tier it points at, so it is put back to 0
    // afterwards.
    synergy.CurrentBuffIndex = 1;
    EXPECT_EQ(synergy.BuffValue1(), 10.f);
    synergy.CurrentBuffIndex = 0;

    const SkillProto& skill = DataManager::Skills().At(2001);
    SkillProto::SetOwnedCardLevelLookup(nullptr);
    EXPECT_EQ(skill.TargetCount(), 1);  // not owned: tier 0
    // The lookup is static, one for all skills, and would outlive this test; hence the reset at
    // the end. Level 25 lies in the third tier of 1/10/20, so both values come from tier 2.
    SkillProto::SetOwnedCardLevelLookup([](int id) { return id == 2001 ? std::optional<int>(25) : std::nullopt; });
    EXPECT_EQ(skill.RangeType(), 2);
    EXPECT_EQ(skill.TargetCount(), 3);
    SkillProto::SetOwnedCardLevelLookup(nullptr);
}

TEST_F(DataManagerLoad, DuplicateStageIdAcrossTablesFailsAndKeepsThePreviousTables) {
    DataAssets assets = MinimalAssets();
    // Id 1002 is already taken by another stage table. Each text is valid by itself and the clash
    // shows only when the tables are merged, where the table that repeats the id is the one
    // reported.
    ReplaceAsset(assets, "stage_desert", "\n2001,", "\n1002,");
    ReplaceAsset(assets, "monster", "\n101,", "\n111,");
    LoadOutcome o = DataManager::LoadProtoData(assets);
    ASSERT_FALSE(o.ok);
    EXPECT_EQ(o.asset, "stage_desert");
    EXPECT_EQ(o.line, 2);
    EXPECT_EQ(DataManager::LastOutcome().asset, "stage_desert");
    // Nothing of the failed load is visible, not even the tables read before the merge.
    EXPECT_TRUE(DataManager::Monsters().Contains(101));
    EXPECT_FALSE(DataManager::Monsters().Contains(111));
    EXPECT_EQ(Keys(DataManager::AllStages()), (std::vector<int>{1001, 1002, 2001, 3005}));

    assets = MinimalAssets();
    // Reverse ids must be unique across their tables in the same way; 1 is already taken.
    ReplaceAsset(assets, "reverse_desert", "\n2,", "\n1,");
    o = DataManager::LoadProtoData(assets);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.asset, "reverse_desert");
}

// An asset absent from the map is reported as a failed outcome under its name, not left as an
// empty table.
TEST_F(DataManagerLoad, MissingAssetFails) {
    DataAssets assets = MinimalAssets();
    assets.erase("notice");
    LoadOutcome o = DataManager::LoadProtoData(assets);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.asset, "notice");
}

TEST_F(DataManagerLoad, ASecondLoadReplacesEveryTable) {
    DataAssets assets = MinimalAssets();
    ReplaceAsset(assets, "monster", "\n102,", "\n103,");
    ReplaceAsset(assets, "stage_volcano", "\n3005,", "\n3006,");
    // The reverse row has to follow the renamed stage. Left at 3005 it would point to a stage that
    // is gone, and the StageProto() call below would return null.
    ReplaceAsset(assets, "reverse_volcano", "3,3005,", "3,3006,");
    ReplaceAsset(assets, "gamesetting", "CardMaxLevel,30", "CardMaxLevel,20");
    ReplaceAsset(assets, "bad_words", "rude ", "mean");
    ASSERT_TRUE(DataManager::LoadProtoData(assets).ok);
    EXPECT_EQ(Keys(DataManager::Monsters()), (std::vector<int>{101, 103}));
    EXPECT_EQ(Keys(DataManager::MonsterStats()), (std::vector<int>{101, 103}));
    EXPECT_EQ(Keys(DataManager::AllStages()), (std::vector<int>{1001, 1002, 2001, 3006}));
    EXPECT_EQ(DataManager::AllReverses().size(), 3u);
    EXPECT_EQ(DataManager::ReverseVolcanoes().At(3).StageProto()->ID, 3006);
    // The curve length comes from CardMaxLevel, now 20, so curves must be computed again on every
    // load.
    EXPECT_EQ(DataManager::AnimalStats().At(1001).hp.size(), 20u);
    EXPECT_EQ(DataManager::BadWords().back(), "mean");
}

TEST_F(DataManagerLoad, AsynchronousLoadPublishesOnPoll) {
    // Start from a different set so the publish is visible.
    DataAssets assets = MinimalAssets();
    ReplaceAsset(assets, "monster", "\n101,", "\n111,");
    ASSERT_TRUE(DataManager::LoadProtoData(assets).ok);

    DataManager::StartLoad(MinimalFixtureFolder());
    LoadStatus status = LoadStatus::Pending;
    // The bound of 5000 polls turns a load that never finishes into a failed assertion instead of
    // a hanging test.
    for (int frame = 0; frame < 5000 && status == LoadStatus::Pending; ++frame) {
        // This must be checked before the poll, because the poll itself may publish the new set.
        EXPECT_TRUE(DataManager::Monsters().Contains(111));  // the old set until the publish
        status = DataManager::PollLoad();
        if (status == LoadStatus::Pending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(status, LoadStatus::Succeeded) << DataManager::LastOutcome().Describe();
    // Polling again after the end repeats the final status, so a caller may poll once too often.
    EXPECT_EQ(DataManager::PollLoad(), LoadStatus::Succeeded);
    EXPECT_TRUE(DataManager::Monsters().Contains(101));
    for (std::string_view asset : kDataAssetNames)
        EXPECT_GT(AssetRowCount(DataManager::CurrentSet(), asset), 0u) << asset;
}

TEST_F(DataManagerLoad, AsynchronousLoadReportsItsFailure) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("brackmoor_data_async_failure_" + std::to_string(::getpid()));
    // Leftovers must go first: a plain copy reports an error for a file that already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::copy(MinimalFixtureFolder(), folder);
    {
        // The inner block closes the stream, so the added row is on disk before the load starts.
        std::ofstream monster(folder / "monster.csv", std::ios::app);
        monster << "104,1,1,slime,hit,lots,10,1,1,1,1,1,0,0,1,1,0,0,0,0\n";
    }
    DataManager::StartLoad(folder);
    LoadStatus status;
    while ((status = DataManager::PollLoad()) == LoadStatus::Pending) std::this_thread::yield();
    EXPECT_EQ(status, LoadStatus::Failed);
    const LoadOutcome& o = DataManager::LastOutcome();
    EXPECT_EQ(o.asset, "monster");
    EXPECT_EQ(o.line, 4);
    EXPECT_EQ(o.context, "Got error from proto class : MonsterProto, field : MaxHP");
    EXPECT_EQ(o.error, "Input string was not in a correct format.");
    EXPECT_EQ(Keys(DataManager::Monsters()), (std::vector<int>{101, 102}));  // previous tables whole

    // A folder that does not exist needs no waiting: the very first poll reports the failure.
    DataManager::StartLoad(folder / "absent");
    EXPECT_EQ(DataManager::PollLoad(), LoadStatus::Failed);
    std::filesystem::remove_all(folder);
}

TEST_F(DataManagerLoad, CheckDataListsEveryTable) {
    std::ostringstream out;
    EXPECT_EQ(RunCheckData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas", out), 0);
    std::string text = out.str();
    EXPECT_NE(text.find("gamesetting 1\n"), std::string::npos);
    // The leading line break ties the match to a whole name; without it a longer name ending in
    // "animal" would do.
    EXPECT_NE(text.find("\nanimal 16\n"), std::string::npos);  // the hidden one not counted
    EXPECT_NE(text.find("\nstage_cemetery 150\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("ok\n"));
    // The closing "ok" line is included, so a table added to the listing changes this number.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 42);

    std::ostringstream failed;
    EXPECT_EQ(RunCheckData((MinimalFixtureFolder() / "absent").string(), failed), 1);
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(failed.str().rfind("failed: ", 0), 0u);
}

}  // namespace

namespace {

// The file name without .csv becomes the key, other files are passed over, and the byte order mark
// is removed so that it cannot become part of the first column's name.
TEST(DataAssetsFolder, ReadsCsvFilesByNameWithoutByteOrderMark) {
    auto folder = std::filesystem::temp_directory_path() / ("brackmoor_data_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "monster.csv") << "\xEF\xBB\xBFID,class\n1,0\n";
    std::ofstream(folder / "notes.txt") << "not an asset";
    DataAssets assets;
    ASSERT_TRUE(DataManager::LoadDataAssets(folder, assets).ok);
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets.at("monster"), "ID,class\n1,0\n");
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(DataManager::LoadDataAssets(folder, assets).ok);
}

}  // namespace
