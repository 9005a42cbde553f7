// List cells share their table's blocks: whatever holds a list (a set, a copy of it, a row taken
// out of it) keeps reading the values the table was read with, however the set is copied, moved or
// dropped. The sanitizer build turns any read of a freed block here into a failure.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/DataParser.h"
#include "data/TableSetBuilder.h"

namespace {

class ListCells : public QuietLog {};

// Puts a slash after each value, so 1 and 2 give "1/2/" and an empty list gives an empty string.
// The result holds its own characters and stays valid when the list's block is gone.
template <typename T>
std::string Text(const ListCell<T>& list) {
    std::ostringstream out;
    for (const T& value : list) out << value << '/';
    return out.str();
}

// Every list cell of the list-bearing tables, one line per row.
std::vector<std::string> ListTexts(const TableSet& s) {
    std::vector<std::string> lines;
    // Table name, id and lists make one comparable line. The columns are named by hand below, so a
    // new list column is covered only once it is added there.
    auto add = [&](const char* table, int id, std::initializer_list<std::string> lists) {
        std::string line = std::string(table) + " " + std::to_string(id) + ":";
        for (const std::string& list : lists) line += " " + list;
        lines.push_back(line);
    };
    for (const auto& [id, g] : s.MonsterGroups)
        add("monstergroup", id,
            {Text(g.MonsterIDs), Text(g.Easy_MonsterLevels), Text(g.Normal_MonsterLevels), Text(g.Hard_MonsterLevels)});
    for (const auto& [id, g] : s.ReverseMonsterGroups)
        add("monstergroup_reverse", id,
            {Text(g.MonsterIDs), Text(g.Easy_MonsterLevels), Text(g.ClearCount), Text(g.BossIDs), Text(g.Easy_BossLevel),
             Text(g.Normal_MonsterLevels), Text(g.Normal_BossLevel), Text(g.Hard_MonsterLevels), Text(g.Hard_BossLevel)});
    for (const auto& [id, g] : s.PVP_MonsterGroups) add("monstergroup_pvp", id, {Text(g.MonsterIDs), Text(g.MonsterLevels)});
    for (const auto& [id, d] : s.DailyDungeons)
        add("dailydungeon", id,
            {Text(d.MonsterIds), Text(d.MonsterLevels), Text(d.MonsterDelays), Text(d.BossIds), Text(d.BossLevels),
             Text(d.ClearCount)});
    for (const auto& [id, y] : s.Synergies)
        add("synergy", id, {Text(y.Desc), Text(y.CardIDs), Text(y.BuffValues1), Text(y.BuffValues2)});
    for (const auto& [id, a] : s.Animals) add("animal", id, {Text(a.SkillID)});
    for (const auto& [id, k] : s.Skills) add("skill", id, {Text(k.mRangeType), Text(k.mTargetCount)});
    for (const auto& [id, t] : s.mStages) add("stage", id, {Text(t.MonsterGroupID)});
    for (const auto& [id, t] : s.PVP_Stages) add("stage_pvp", id, {Text(t.MonsterGroupID)});
    return lines;
}

DataAssets ShippedAssets() {
    DataAssets assets;
    const LoadOutcome read =
        DataManager::LoadDataAssets(std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas", assets);
    EXPECT_TRUE(read.ok) << read.Describe();
    return assets;
}

// Calls the builder directly instead of loading through DataManager, so the test is the only owner
// of the set and decides when it is destroyed. The pointer lets a test drop it in mid-course with
// reset().
std::unique_ptr<TableSet> Built(const DataAssets& assets) {
    auto set = std::make_unique<TableSet>();
    const LoadOutcome o = BuildTableSet(assets, *set);
    EXPECT_TRUE(o.ok) << o.Describe();
    return set;
}

TEST_F(ListCells, ACopiedOrMovedSetKeepsItsListsAfterTheOriginalIsGone) {
    const DataAssets assets = ShippedAssets();
    // This set dies at the end of the statement; only the strings remain as the reference.
    const std::vector<std::string> expected = ListTexts(*Built(assets));
    ASSERT_GT(expected.size(), 100u);
    // Guards against a comparison of empty lists: the first row must hold at least one value.
    ASSERT_NE(expected.front().find("/"), std::string::npos);

    auto original = Built(assets);
    TableSet copy = *original;
    // From here on the copy alone has to keep the blocks alive.
    original.reset();
    // The blocks the original freed are taken again by a set built now.
    const auto other = Built(assets);
    EXPECT_EQ(ListTexts(copy), expected);

    TableSet moved = std::move(copy);
    // Assigning an empty set drops whatever the moved-from set still held, so the moved one must
    // stand by itself.
    copy = TableSet();
    EXPECT_EQ(ListTexts(moved), expected);

    TableSet assigned;
    assigned = moved;
    // The same for assignment: the source is emptied before the target is read.
    moved = TableSet();
    EXPECT_EQ(ListTexts(assigned), expected);
}

TEST_F(ListCells, ARowTakenOutOfATableOutlivesTheSet) {
    auto set = Built(ShippedAssets());
    ASSERT_FALSE(set->ReverseMonsterGroups.empty());
    ASSERT_FALSE(set->Synergies.empty());
    // Taken by value on purpose. A reference into the table would dangle after the reset below.
    const ReverseMonsterGroupProto group = set->ReverseMonsterGroups.EntryAt(0).second;
    const SynergyProto synergy = set->Synergies.EntryAt(set->Synergies.size() - 1).second;
    const std::string groupText = Text(group.MonsterIDs) + Text(group.Hard_BossLevel);
    const std::string synergyText = Text(synergy.CardIDs) + Text(synergy.BuffValues2);
    // Even a single cell copied out of its row has to hold on to the block.
    ListCell<int> ids = set->mStages.EntryAt(0).second.MonsterGroupID;
    const std::string idsText = Text(ids);
    set.reset();
    // Building again makes it likely that freed memory is reused, so a stale pointer would show
    // wrong values even without the sanitizer.
    const auto other = Built(ShippedAssets());
    EXPECT_EQ(Text(group.MonsterIDs) + Text(group.Hard_BossLevel), groupText);
    EXPECT_EQ(Text(synergy.CardIDs) + Text(synergy.BuffValues2), synergyText);
    EXPECT_EQ(Text(ids), idsText);
}

// Single-digit lists keep twice the bytes of their text as values: the table outgrows the block it
// was given at the start, and the rows read before the next block keep theirs.
TEST_F(ListCells, ATableWhoseListsOutgrowTheirFirstBlockKeepsEveryValue) {
    std::string text = "ID,monster_ids,monster_levels_easy,clear_count,monster_show_seconds,boss_id,boss_level_easy,"
                       "monster_levels_normal,boss_level_normal,monster_levels_hard,boss_level_hard\n";
    std::string digits;
    // Gives 0/1/2 up to 9 and over again: 200 digits and 199 slashes are 399 bytes of text, while
    // 200 four-byte ints take 800.
    for (int i = 0; i < 200; ++i) digits += (i ? "/" : "") + std::to_string(i % 10);
    const int rows = 400;
    // The long lists are the same in every row, so the bracketed one-value list carries the row's
    // id to tell rows apart.
    for (int id = 1; id <= rows; ++id)
        text += std::to_string(id) + "," + digits + "," + digits + ",3,1.5,0,0," + digits + ",0,[" +
                std::to_string(id) + "]," + "0\n";
    Table<MonsterGroupProto> table;
    const LoadOutcome o =
        DataParser::ParseCsvToDictionary<MonsterGroupProto>(text, [](const auto& r) { return r.ID; }, table);
    ASSERT_TRUE(o.ok) << o.Describe();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(rows));
    // The values are checked only after the whole text is read, when later blocks have long been
    // added; checking while reading would miss an early row losing its values.
    for (const auto& [id, g] : table) {
        ASSERT_EQ(g.MonsterIDs.size(), 200u) << id;
        ASSERT_EQ(g.Normal_MonsterLevels.size(), 200u) << id;
        for (std::size_t i = 0; i < 200; ++i) {
            ASSERT_EQ(g.MonsterIDs[i], static_cast<int>(i % 10)) << id;
            ASSERT_EQ(g.Easy_MonsterLevels[i], static_cast<int>(i % 10)) << id;
            ASSERT_EQ(g.Normal_MonsterLevels[i], static_cast<int>(i % 10)) << id;
        }
        EXPECT_EQ(g.Hard_MonsterLevels, (std::vector<int>{id}));
    }
}

// A list made in code has no table behind it. Assigning to the original must leave the earlier
// copy at 4, 5, 6, whose first and last values add up to 10.
TEST_F(ListCells, AListMadeInCodeKeepsItsOwnValues) {
    ListCell<int> made = {4, 5, 6};
    const ListCell<int> copy = made;
    made = std::vector<int>{7};
    EXPECT_EQ(copy, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(made, (std::vector<int>{7}));
    EXPECT_EQ(copy.front() + copy.back(), 10);
    made.clear();
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(made.begin(), made.end());
    // A list that was never filled compares equal to an empty vector, so it can be read without a
    // special case.
    EXPECT_EQ(ListCell<float>(), std::vector<float>{});
}

}  // namespace
