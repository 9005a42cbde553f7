#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/DataParser.h"

namespace {

class RowBinding : public QuietLog {};

// These are 20 columns in the same order as the cells of MonsterLine. The two must change
// together, since a row with another number of cells fails before any cell is converted, and some
// expected texts quote the number 20.
const char* kMonsterHeader =
    "ID,class,level,resources_name,effect_name,max_hp,attack_damage,attack_range,attack_count,move_speed,"
    "target_count,attack_delay,move_type,attack_type,scale,damage_to_shaman,skill_type,skill_delay,"
    "delay_after_skill,reverse_revival_time\n";

// The arguments go in unquoted, so a comma inside one adds a cell: a maxHp of "1,1" gives 21
// cells, which the long-line case below relies on. The closing line end matters as well, because a
// last row without one is reported as cut off.
std::string MonsterLine(const std::string& id, const std::string& maxHp, const std::string& cls = "1") {
    return id + "," + cls + ",1,slime,hit," + maxHp + ",10,1.5,1,2,1,0.5,0,0,1,1,0,0,0,3\n";
}

// The accepted forms are surrounding spaces, a leading plus sign, a missing integer part and an
// exponent. The decimal separator is a point, so "12.5" gives 12.5.
TEST_F(RowBinding, ConvertsNumbersInvariantOfLocaleAndAroundSpaces) {
    struct Case {
        const char* cell;
        float expected;
    } cases[] = {{"100", 100.f}, {" 12.5 ", 12.5f}, {"+4.25", 4.25f}, {".5", 0.5f}, {"1e2", 100.f}};
    for (const auto& c : cases) {
        Table<MonsterProto> rows;
        // The lambda picks the key under which a row is stored, which is why the row can be
        // fetched with At(1) afterwards.
        LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(
            std::string(kMonsterHeader) + MonsterLine("1", c.cell), [](const auto& r) { return r.ID; }, rows);
        ASSERT_TRUE(o.ok) << c.cell << ": " << o.Describe();
        EXPECT_FLOAT_EQ(rows.At(1).MaxHP, c.expected) << c.cell;
    }
    // Whitespace around an integer is allowed too; text keeps its spaces.
    Table<MonsterProto> rows;
    // The ID cell " 7 " becomes the integer key 7, so the lookup below uses 7, while the spaces
    // around "slime" belong to the text and stay.
    ASSERT_TRUE(DataParser::ParseCsvToDictionary<MonsterProto>(
                    std::string(kMonsterHeader) + " 7 ,1,1, slime ,hit,1,1,1,1,1,1,1,0,0,1,1,0,0,0,0\n",
                    [](const auto& r) { return r.ID; }, rows)
                    .ok);
    EXPECT_EQ(rows.At(7).ResourcesName, " slime ");
}

TEST_F(RowBinding, EmptyScalarCellsTakeTheDefault) {
    Table<MonsterProto> rows;
    // The commas still make up the header's 20 cells. Empty cells are accepted in scalar columns,
    // but leaving out the commas would make this a short line and fail it.
    ASSERT_TRUE(DataParser::ParseCsvToDictionary<MonsterProto>(std::string(kMonsterHeader) + "5,,,,,,,,,,,,,,,,,,,\n",
                                                               [](const auto& r) { return r.ID; }, rows)
                    .ok);
    const MonsterProto& m = rows.At(5);
    EXPECT_EQ(m.ClassType, ClassType::Tanker);
    EXPECT_EQ(m.Level, 0);
    EXPECT_EQ(m.MaxHP, 0.f);
    EXPECT_TRUE(m.ResourcesName.empty());
}

// A list cell is split at slashes, and a piece may have square brackets or spaces around it:
// "[1]/[2]/3" gives 1, 2, 3 and " 4 / 6 " gives 4, 6. A cell without a slash is a list of one
// entry, with or without brackets.
TEST_F(RowBinding, ListCells) {
    const std::string header = "ID,monster_ids,monster_levels_easy,clear_count,monster_show_seconds,boss_id,"
                               "boss_level_easy,monster_levels_normal,boss_level_normal,monster_levels_hard,"
                               "boss_level_hard\n";
    Table<MonsterGroupProto> rows;
    ASSERT_TRUE(DataParser::ParseCsvToDictionary<MonsterGroupProto>(
                    header + "1,[1]/[2]/3,5,3,1.5,0,0, 4 / 6 ,0,[7],0\n", [](const auto& r) { return r.ID; }, rows)
                    .ok);
    EXPECT_EQ(rows.At(1).MonsterIDs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rows.At(1).Easy_MonsterLevels, (std::vector<int>{5}));
    EXPECT_EQ(rows.At(1).Normal_MonsterLevels, (std::vector<int>{4, 6}));
    EXPECT_EQ(rows.At(1).Hard_MonsterLevels, (std::vector<int>{7}));

    // An empty list cell has one empty piece, which does not convert; the cell is logged.
    engine::LogCapture log;
    // This differs from an empty scalar cell, which takes a default. The table still comes from
    // the parse above, which stored key 1, yet the failure reported is that of the list cell and
    // not a repeated key.
    LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterGroupProto>(
        header + "1,1/2,5,3,1.5,0,0,,0,1,0\n", [](const auto& r) { return r.ID; }, rows);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.line, 2);
    // The context names the member of the row type, Normal_MonsterLevels, and not the CSV column
    // monster_levels_normal.
    EXPECT_EQ(o.context, "Got error from proto class : MonsterGroupProto, field : Normal_MonsterLevels");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Got error from proto class : MonsterGroupProto, field : Normal_MonsterLevels"));
    o = DataParser::ParseCsvToDictionary<MonsterGroupProto>(header + "1,1/x,5,3,1.5,0,0,1,0,1,0\n",
                                                            [](const auto& r) { return r.ID; }, rows);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, "Input string was not in a correct format.");
    // The capture also holds the lines of the previous parse, so the loop below searches for the
    // cell's text instead of expecting it at a fixed index.
    ASSERT_FALSE(log.Lines().empty());
    bool cellLogged = false;
    // The whole cell "1/x" is logged at Message level, not just the piece "x" that failed to
    // convert.
    for (const auto& line : log.Lines()) cellLogged |= line.level == engine::LogLevel::Message && line.text == "1/x";
    EXPECT_TRUE(cellLogged);
}

TEST_F(RowBinding, MissingColumnGivesTheExactTexts) {
    std::string header = kMonsterHeader;
    // Renaming the column keeps the number of columns at 20, so the row still fits the header and
    // the failure comes from binding the field.
    header.replace(header.find("max_hp"), 6, "maxhp");
    engine::LogCapture log;
    Table<MonsterProto> rows;
    LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(header + MonsterLine("1", "100"),
                                                                   [](const auto& r) { return r.ID; }, rows);
    ASSERT_FALSE(o.ok);
    EXPECT_EQ(o.line, 2);
    EXPECT_EQ(o.context, "Got error from proto class : MonsterProto, field : MaxHP");
    // The text names the type of the value before the column: Single for this float, and ClassType
    // for the enumeration further down.
    EXPECT_EQ(o.error, "DataAttribute found but missing key in actual .csv data - Single : max_hp");
    // Context and error are two separate log entries, so they are looked up one at a time.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Got error from proto class : MonsterProto, field : MaxHP"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "DataAttribute found but missing key in actual .csv data - Single : max_hp"));
    EXPECT_TRUE(rows.empty());  // no partial table

    // The row type's own name is used, also for a type that shares its columns.
    Table<MonsterPVPProto> pvp;
    // The header has the ID column alone. ID binds, and ClassType is the first field reported as
    // missing.
    o = DataParser::ParseCsvToDictionary<MonsterPVPProto>("ID\n1\n", [](const auto& r) { return r.ID; }, pvp);
    EXPECT_EQ(o.context, "Got error from proto class : MonsterPVPProto, field : ClassType");
    EXPECT_EQ(o.error, "DataAttribute found but missing key in actual .csv data - ClassType : class");
}

// A cell that is no number and a number that does not fit give different texts: "99999999999" is
// well formed but exceeds 2147483647. "nan" is refused although a float could hold it, and an
// enumeration cell is read as an integer, so "1.0" fails there.
TEST_F(RowBinding, CellsThatDoNotConvert) {
    struct Case {
        std::string line;
        std::string field;
        std::string error;
    } cases[] = {
        {MonsterLine("1", "abc"), "MaxHP", "Input string was not in a correct format."},
        {MonsterLine("1", "1.2.3"), "MaxHP", "Input string was not in a correct format."},
        {MonsterLine("1", "nan"), "MaxHP", "Input string was not in a correct format."},
        {MonsterLine("x", "1"), "ID", "Input string was not in a correct format."},
        {MonsterLine("99999999999", "1"), "ID", "Value was either too large or too small for an Int32."},
        {MonsterLine("1", "1", "1.0"), "ClassType", "Input string was not in a correct format."},
    };
    for (const Case& c : cases) {
        Table<MonsterProto> rows;
        LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(
            std::string(kMonsterHeader) + MonsterLine("2", "1") + c.line, [](const auto& r) { return r.ID; }, rows);
        ASSERT_FALSE(o.ok) << c.line;
        EXPECT_EQ(o.line, 3) << c.line;
        EXPECT_EQ(o.context, "Got error from proto class : MonsterProto, field : " + c.field) << c.line;
        EXPECT_EQ(o.error, c.error) << c.line;
    }
}

// The failure text is only built for a value that fails; it reads as it always has.
TEST_F(RowBinding, AValueOutsideItsRangeReportsItsExactText) {
    // Floats are printed with up to seven significant digits, so -1234567.8 reads -1234568 and
    // -1e20 reads -1e+20. Minus zero passes because it does not compare below 0, and 1e-50 passes
    // because it is too small for a float and becomes 0.
    struct Case {
        const char* maxHp;
        const char* error;  // empty when the value is in range
    } cases[] = {
        {"0", ""},
        {"0.0", ""},
        {"1e-50", ""},  // rounds to zero
        {"-0", ""},
        {"-1", "The value -1 is below the least this column allows (0)."},
        {"-0.5", "The value -0.5 is below the least this column allows (0)."},
        {"-1234567.8", "The value -1234568 is below the least this column allows (0)."},
        {"-0.000123", "The value -0.000123 is below the least this column allows (0)."},
        {"-1e20", "The value -1e+20 is below the least this column allows (0)."},
        {"-3.4e38", "The value -3.4e+38 is below the least this column allows (0)."},
    };
    for (const Case& c : cases) {
        Table<MonsterProto> rows;
        LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(std::string(kMonsterHeader) + MonsterLine("1", c.maxHp),
                                                                       [](const auto& r) { return r.ID; }, rows);
        // An empty error text marks a value in range; such a case must load and has no failure to
        // inspect.
        if (!*c.error) {
            EXPECT_TRUE(o.ok) << c.maxHp << ": " << o.Describe();
            continue;
        }
        ASSERT_FALSE(o.ok) << c.maxHp;
        EXPECT_EQ(o.context, "Got error from proto class : MonsterProto, field : MaxHP") << c.maxHp;
        // The outcome carries both names: column holds the CSV name max_hp, while the context
        // holds the field name MaxHP.
        EXPECT_EQ(o.column, "max_hp") << c.maxHp;
        EXPECT_EQ(o.error, c.error) << c.maxHp;
    }

    // An integer at the end of its range, a level list's entry and a bonus list's fraction.
    Table<MonsterProto> monsters;
    // The level cell holds the smallest Int32. The message must print it in full, which the seven
    // digits used for floats could not do.
    LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(
        std::string(kMonsterHeader) + "1,1,-2147483648,slime,hit,1,10,1.5,1,2,1,0.5,0,0,1,1,0,0,0,3\n",
        [](const auto& r) { return r.ID; }, monsters);
    EXPECT_EQ(o.error, "The value -2147483648 is below the least this column allows (0).");
    const std::string groupHeader = "ID,monster_ids,monster_levels_easy,clear_count,monster_show_seconds,boss_id,"
                                    "boss_level_easy,monster_levels_normal,boss_level_normal,monster_levels_hard,"
                                    "boss_level_hard\n";
    Table<MonsterGroupProto> groups;
    // Entries are counted from 1: in "4/0/-7" the 4 and the 0 are in range, so the failure is that
    // of entry 3.
    o = DataParser::ParseCsvToDictionary<MonsterGroupProto>(groupHeader + "1,1/2,5,3,1.5,0,0,4/0/-7,0,1,0\n",
                                                            [](const auto& r) { return r.ID; }, groups);
    EXPECT_EQ(o.column, "monster_levels_normal");
    EXPECT_EQ(o.error, "Entry 3: The value -7 is below the least this column allows (0).");
    Table<SynergyProto> synergies;
    // Fraction lists use the same wording. The first entry, 0.5, is in range, so -0.25 is reported
    // as entry 2.
    o = DataParser::ParseCsvToDictionary<SynergyProto>(
        "ID,name,icon,desc,animal_ids,buff_type1,buff_value1,buff_type2,buff_value2\n1,1,i,1,1/2,0,0.5/-0.25,0,1\n",
        [](const auto& r) { return r.ID; }, synergies);
    EXPECT_EQ(o.column, "buff_value1");
    EXPECT_EQ(o.error, "Entry 2: The value -0.25 is below the least this column allows (0).");
}

// Rows are bound as the text is read, yet the text's own faults still come first: a row that fails
// before a broken line reports nothing of its own, and no row is kept.
TEST_F(RowBinding, AFaultOfTheTextComesBeforeAnEarlierRowsFailure) {
    const std::string header = kMonsterHeader;
    struct Case {
        const char* what;
        std::string text;
        int line;
        std::string error;
    } cases[] = {
        {"a cell that does not convert, then a short line", header + MonsterLine("1", "abc") + MonsterLine("2", "1") + "1,2,3\n",
         4, "The line has 3 cells but the header names 20 columns"},
        {"a repeated key, then a cut-off end", header + MonsterLine("4", "1") + MonsterLine("4", "2") + "5,1,1,a,b,1,1,1,1,1,1,1,0,0,1,1,0,0,0,3",
         4, "The file ends inside this line without a line end: it may have been cut off"},
        {"a value out of range, then a long line", header + MonsterLine("1", "-5") + MonsterLine("2", "1,1"), 3,
         "The line has 21 or more cells but the header names 20 columns"},
        {"an unknown class, then a short line", header + MonsterLine("1", "1", "9") + "1\n", 3,
         "The line has 1 cells but the header names 20 columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        Table<MonsterProto> rows;
        std::vector<int> lines;
        std::vector<LoadOutcome> warnings;
        // The two last arguments are optional outputs, one for line numbers and one for warnings.
        // They are passed here to check that they stay as empty as the table when the text is
        // broken.
        LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(c.text, [](const auto& r) { return r.ID; }, rows,
                                                                       &lines, &warnings);
        ASSERT_FALSE(o.ok);
        EXPECT_EQ(o.line, c.line);
        EXPECT_EQ(o.error, c.error);
        // A fault of the text belongs to no field of the row type, so there is no context to give.
        EXPECT_EQ(o.context, "");
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(lines.empty());
        // The class value 9 in the last case would give a warning in a sound text. It must not
        // appear here, neither in this list nor in the log.
        EXPECT_TRUE(warnings.empty());
        EXPECT_TRUE(log.Lines().empty());
    }

    // Without one, the first failing row is reported as it always was: the rows before it kept,
    // their warnings given, then the failure logged.
    engine::LogCapture log;
    Table<MonsterProto> rows;
    LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(
        header + MonsterLine("1", "1", "9") + MonsterLine("2", "abc") + MonsterLine("3", "x"), [](const auto& r) { return r.ID; },
        rows);
    ASSERT_FALSE(o.ok);
    EXPECT_EQ(o.line, 3);
    EXPECT_EQ(o.context, "Got error from proto class : MonsterProto, field : MaxHP");
    // A failed outcome can leave rows in the table, so callers have to look at ok and cannot judge
    // by whether the table is empty.
    EXPECT_EQ(rows.size(), 1u);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "data line 2 column class: Value 9 is not a member of ClassType; kept as it is.");
    EXPECT_EQ(log.Lines()[1].text, "Got error from proto class : MonsterProto, field : MaxHP");
    EXPECT_EQ(log.Lines()[2].text, "Input string was not in a correct format.");
}

TEST_F(RowBinding, DuplicateKeyFailsTheTable) {
    Table<MonsterProto> rows;
    LoadOutcome o = DataParser::ParseCsvToDictionary<MonsterProto>(
        std::string(kMonsterHeader) + MonsterLine("4", "1") + MonsterLine("4", "2"), [](const auto& r) { return r.ID; },
        rows);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.line, 3);
    EXPECT_EQ(o.error, "An item with the same key has already been added. Key: 4");
}

TEST_F(RowBinding, RowsKeepFileOrder) {
    Table<MonsterProto> rows;
    // The IDs 30, 10, 20 are neither ascending nor descending, so a table that sorted its keys
    // either way would fail here.
    ASSERT_TRUE(DataParser::ParseCsvToDictionary<MonsterProto>(
                    std::string(kMonsterHeader) + MonsterLine("30", "1") + MonsterLine("10", "1") +
                        MonsterLine("20", "1"),
                    [](const auto& r) { return r.ID; }, rows)
                    .ok);
    std::vector<int> ids;
    for (const auto& [id, row] : rows) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{30, 10, 20}));
}

}  // namespace
