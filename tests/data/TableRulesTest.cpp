// What the load refuses and what it only warns about: number columns outside their range, damaged
// text (over-long lines, invalid UTF-8, NUL, a file cut off), tables the game cannot run without
// left empty, and enumeration cells holding a value no member has (kept, warned once).
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/TableSetBuilder.h"

namespace {

// Both helpers start from a new copy of the minimal assets, so a change made for one load does not
// carry over to the next.
class TableRules : public QuietLog {
protected:
    // The minimal set with one replacement in one asset, built.
    LoadOutcome LoadAfter(const std::string& asset, const std::string& from, const std::string& to) {
        DataAssets assets = MinimalAssets();
        std::string& text = assets.at(asset);
        // The first occurrence is the one replaced. A caller therefore passes enough neighbouring
        // cells, sometimes with the start of the next row, to pin down the intended place.
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << asset << ": " << from;
        // A text that is not found has already failed the test through the check above. The guard
        // keeps replace from throwing on npos, and the load then runs on the unchanged asset.
        if (at != std::string::npos) text.replace(at, from.size(), to);
        // Rows and warnings of an earlier load must not remain, because several tests load more
        // than once and then count what is in the set.
        set = TableSet();
        return BuildTableSet(assets, set);
    }
    LoadOutcome LoadWith(const std::string& asset, const std::string& text) {
        DataAssets assets = MinimalAssets();
        // at() throws for an unknown asset name, so a misspelt name cannot silently add an asset
        // that is never read.
        assets.at(asset) = text;
        set = TableSet();
        return BuildTableSet(assets, set);
    }

    TableSet set;
};

// The from and to texts are std::string and not const char* because one case carries a NUL byte,
// which would end a C string early.
struct Refusal {
    const char* what;
    const char* asset;
    std::string from, to;
    int line;
    const char* column;  // "" when the failure names none
    const char* error;   // a part of the failure's text
};

// A failed ASSERT leaves only this helper, so the caller's loop goes on to its next case. That is
// why the messages carry the name of the case.
void ExpectRefused(const LoadOutcome& o, const Refusal& c) {
    ASSERT_FALSE(o.ok) << c.what;
    EXPECT_EQ(o.asset, c.asset) << c.what;
    EXPECT_EQ(o.line, c.line) << c.what << ": " << o.Describe();
    EXPECT_EQ(o.column, c.column) << c.what << ": " << o.Describe();
    EXPECT_NE(o.error.find(c.error), std::string::npos) << c.what << ": " << o.Describe();
}

TEST_F(TableRules, NumbersOutsideTheirColumnsRangeFailTheLoadAtTheirCell) {
    const Refusal cases[] = {
        {"negative hit points", "monster", "101,1,1,name_resources_name,name_effect_name,100,",
         "101,1,1,name_resources_name,name_effect_name,-1,", 2, "max_hp", "The value -1 is below the least this column allows (0)."},
        {"a chance above 100", "chest", "1,1,1,1,1,1,1,1,1,1\n", "1,1,1,1,1,1,1,1,101,1\n", 2, "legend_percent",
         "The value 101 is above the greatest this column allows (100)."},
        {"negative experience to the next level", "stat", "8,4,400,1,1", "8,4,400,1,-1", 3, "next_need_exp", "below"},
        {"a negative heart cost", "stage_cemetery", "1,1,1,1,1,1,1,1\n1002", "1,1,1,1,1,-1,1,1\n1002", 2,
         "heart_consume_count", "below"},
        {"a negative entry of a level list", "monstergroup", "4/6", "4/-6", 2, "monster_levels_normal",
         "Entry 2: The value -6 is below"},
        {"a settings percentage above 100", "gamesetting", "PVPSummonPercent,1/2/3", "PVPSummonPercent,1/200/3", 77,
         "PVPSummonPercent", "above the greatest"},
        {"no card level at all", "gamesetting", "CardMaxLevel,30", "CardMaxLevel,0", 12, "CardMaxLevel",
         "below the least this column allows (1)"},
        {"a skin bonus beyond the whole", "character_skin", "1,name_resource_name,1,1,", "1,name_resource_name,1,1.5,", 2,
         "value", "above the greatest this column allows (1)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(LoadAfter(c.asset, c.from, c.to), c);
    }
    // Extremes of the integer range are numbers like any other.
    LoadOutcome o = LoadAfter("store", ",0.99,1,", ",0.99,-2147483648,");
    // The from and to texts stay empty because ExpectRefused does not read them; the replacement
    // has already been made above.
    ExpectRefused(o, {"the smallest integer", "store", "", "", 2, "total_gem_count", "below"});
}

TEST_F(TableRules, ColumnsWhoseMeaningAllowsAnyNumberKeepThem) {
    // A daily dungeon's summon count of 0 or less makes it a reverse-style dungeon; display orders
    // carry no range.
    LoadOutcome o = LoadAfter("dailydungeon", "1,1,1,0,101/102", "1,1,1,-1,101/102");
    ASSERT_TRUE(o.ok) << o.Describe();
    // The negative number has to arrive unchanged, neither refused nor raised to 0.
    EXPECT_EQ(set.DailyDungeons.At(1).TileCount, -1);
    o = LoadAfter("store", ",name_inapp_id,1,1,1,1\n2", ",name_inapp_id,1,-5,1,1\n2");
    ASSERT_TRUE(o.ok) << o.Describe();
    EXPECT_EQ(set.Stores.At(1).Sort, -5);
}

TEST_F(TableRules, AStorePriceIsReadByItsRowsPaymentAtLoad) {
    // Line 2 is paid in cash, line 3 in gold: each price must read the way the store reads it.
    const std::string cash = ",8,3,0.99,", gold = ",11,1,300,";
    const Refusal refused[] = {
        {"a negative gold price", "store", gold, ",11,1,-1,", 3, "price", "whole non-negative"},
        {"the smallest integer as a gold price", "store", gold, ",11,1,-2147483648,", 3, "price", "whole non-negative"},
        {"a word as a gold price", "store", gold, ",11,1,abc,", 3, "price", "whole non-negative"},
        {"a fraction as a gem price", "store", cash, ",8,2,0.99,", 2, "price", "whole non-negative"},
        {"a gold price beyond the integer range", "store", gold, ",11,1,2147483648,", 3, "price", "whole non-negative"},
        {"a negative cash price", "store", cash, ",8,3,-0.99,", 2, "price", "non-negative amount"},
        {"a word as a cash price", "store", cash, ",8,3,abc,", 2, "price", "non-negative amount"},
        {"a currency sign in a cash price", "store", cash, ",8,3,$0.99,", 2, "price", "non-negative amount"},
    };
    for (const Refusal& c : refused) {
        SCOPED_TRACE(c.what);
        ExpectRefused(LoadAfter(c.asset, c.from, c.to), c);
    }
    struct Kept {
        const char* what;
        std::string from, to, price;
        int id;
    };
    // An empty price cell loads, although WholePrice gives nothing for an empty text, so the load
    // has to let an empty cell through before it applies the price rules.
    const Kept kept[] = {
        {"a free row", gold, ",11,1,0,", "0", 2},
        {"a whole cash price", cash, ",8,3,10,", "10", 1},
        {"a cash price in cents", cash, ",8,3,19.99,", "19.99", 1},
        {"no price at all", gold, ",11,1,,", "", 2},
    };
    for (const Kept& c : kept) {
        SCOPED_TRACE(c.what);
        LoadOutcome o = LoadAfter("store", c.from, c.to);
        ASSERT_TRUE(o.ok) << o.Describe();
        // The price is stored as the text of the cell, so "19.99" is compared as a string and no
        // rounding can enter.
        EXPECT_EQ(set.Stores.At(c.id).Price, c.price);
    }
}

TEST_F(TableRules, DamagedTextIsALoadErrorAtItsLine) {
    // A wrong number of cells is a fault of the whole line and names no column, while bad bytes
    // are reported at their column. C3 must be followed by a continuation byte, which 28 is not,
    // and C0 AF is a two-byte form of a character that fits in one. The string with the NUL is
    // given its length, 13, because otherwise it would end at "name_".
    const Refusal cases[] = {
        {"more cells than the header", "monster", "1,1,1,1,1,1\n102", "1,1,1,1,1,1,7\n102", 2, "", "or more cells"},
        {"an unquoted comma in a text cell", "notice", "name_aos_version,name_ios", "name,aos_version,name_ios", 2, "",
         "or more cells"},
        {"invalid UTF-8 in a text cell", "monster", "102,1,3,name_resources_name", "102,1,3,name_\xC3\x28resources", 3,
         "resources_name", "not valid UTF-8"},
        {"an overlong encoding", "notice", "name_aos_version", "name_\xC0\xAFversion", 2, "aos_version",
         "not valid UTF-8"},
        {"a NUL in a text cell", "store", "name_product_name", std::string("name_\0product", 13), 2, "product_name",
         "NUL"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(LoadAfter(c.asset, c.from, c.to), c);
    }
    // The length 10 counts the NUL and both line ends. A bad word is reported by its line alone,
    // with no column.
    ExpectRefused(LoadWith("bad_words", std::string("fine\nba\0d\n", 10)), {"a NUL in a bad word", "bad_words", "", "", 2, "", "NUL"});
    ExpectRefused(LoadWith("bad_words", "fine\n\xFF\n"), {"invalid UTF-8 in a bad word", "bad_words", "", "", 2, "", "UTF-8"});
}

TEST_F(TableRules, AFileCutOffInsideARowIsALoadError) {
    DataAssets assets = MinimalAssets();
    const std::string whole = assets.at("monster");
    // The cuts are measured from the end of the text, so it has to end in a line end: taking off
    // two characters removes that line end and the last character of the last cell.
    ASSERT_EQ(whole.back(), '\n');
    // Cut inside the last cell (its row still has every cell), inside an earlier cell, and after the
    // header alone.
    const std::size_t cuts[] = {whole.size() - 2, whole.size() - 20, whole.find('\n')};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        LoadOutcome o = LoadWith("monster", whole.substr(0, cut));
        ASSERT_FALSE(o.ok);
        EXPECT_EQ(o.asset, "monster");
        EXPECT_EQ(o.line, cut == whole.find('\n') ? 1 : 3);
        EXPECT_NE(o.error.find("cut off"), std::string::npos) << o.Describe();
    }
    // The same text with its line end loads; so does a file with carriage returns only.
    EXPECT_TRUE(LoadWith("monster", whole).ok);
    // Each line feed becomes a carriage return, so the text contains no line feed at all and must
    // still be split into the same rows.
    std::string cr = whole;
    for (char& c : cr)
        if (c == '\n') c = '\r';
    EXPECT_TRUE(LoadWith("monster", cr).ok);
}

TEST_F(TableRules, OnlyTablesTheGameCanRunWithoutMayBeEmpty) {
    const char* required[] = {"monster", "monstergroup", "animal", "stat", "store", "skill", "character_skin",
                              "upgrade_normal", "upgrade_rare", "upgrade_unique", "upgrade_legend", "dailyreward",
                              "dailyquest", "shaman_upgrade", "chest", "stage_cemetery"};
    for (const char* asset : required) {
        SCOPED_TRACE(asset);
        DataAssets assets = MinimalAssets();
        // The header keeps its line end. Without it the text would be reported as cut off and the
        // check for missing rows would not be reached.
        const std::string header = assets.at(asset).substr(0, assets.at(asset).find('\n') + 1);
        // A file with nothing in it and one with only a header have to fail alike.
        for (const std::string& text : {std::string(), header}) {
            LoadOutcome o = LoadWith(asset, text);
            ASSERT_FALSE(o.ok);
            EXPECT_EQ(o.asset, asset);
            EXPECT_NE(o.error.find("no rows"), std::string::npos) << o.Describe();
        }
    }
    for (const char* asset : {"bad_words", "notice", "help", "accrue", "stage_pvp", "reverse_volcano", "infinitewave"}) {
        SCOPED_TRACE(asset);
        EXPECT_TRUE(LoadWith(asset, "").ok);
    }
    // Every animal hidden leaves none to play.
    LoadOutcome o = LoadAfter("animal", "101/102/103,1,0,", "101/102/103,1,1,");
    // The table does have a row here, but a hidden animal does not count towards the requirement,
    // and the error text differs from that of an empty table.
    ASSERT_FALSE(o.ok);
    EXPECT_EQ(o.asset, "animal");
    EXPECT_NE(o.error.find("no rows that are shown"), std::string::npos);
}

TEST_F(TableRules, AnEnumerationValueNoMemberHasIsKeptWithOneWarningPerCell) {
    engine::LogCapture log;
    LoadOutcome o = LoadAfter("animal", "1001,1,1,1,1,", "1001,1,1,9,1,");
    ASSERT_TRUE(o.ok) << o.Describe();
    // The enumeration then holds a number that none of its members has, so code that switches on
    // the class after a load must expect such values.
    EXPECT_EQ(static_cast<int>(set.Animals.At(1001).ClassType), 9);
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(set.Warnings.size(), 1u);
    EXPECT_EQ(set.Warnings[0].Describe(), "animal line 2 column class: Value 9 is not a member of ClassType; kept as it is.");
    // The warning is both stored in the set and logged, once in each place.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "animal line 2 column class"));

    // Two such cells in one row are two warnings; a value that is a member is none.
    o = LoadAfter("chest", "1,1,name_bundle_name,1,", "1,1,name_bundle_name,0,");
    ASSERT_TRUE(o.ok);
    // The set is replaced before each load, so the animal's warning is gone and this count covers
    // the chest alone.
    EXPECT_EQ(set.Warnings.size(), 1u);  // no chest type has the value 0
    // Two cells change in this row, the class to 4 and the attack type to 7. The move type just
    // before it stays 1 and gives no warning.
    o = LoadAfter("monster", "101,1,1,name_resources_name,name_effect_name,100,10,1,1,1,1,1,1,1,",
                  "101,4,1,name_resources_name,name_effect_name,100,10,1,1,1,1,1,1,7,");
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(set.Warnings.size(), 2u);
    // Warnings within a row follow the order of its columns, class before attack_type.
    EXPECT_EQ(set.Warnings[0].column, "class");
    EXPECT_EQ(set.Warnings[1].column, "attack_type");
}

}  // namespace
