#include "data/CsvUtility.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

std::vector<std::string> Cells(std::string_view line, std::size_t max = 64) {
    std::vector<std::string_view> views;
    CsvUtility::SplitCells(line, max, views);
    return {views.begin(), views.end()};
}

struct CellCase {
    const char* line;
    std::vector<std::string> cells;
};

TEST(CsvDialect, SplitsCells) {
    const CellCase cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"", {""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",b", {"say \"\"hi\"\"", "b"}},  // doubled quotes stay doubled
        {"\"ab\"x,y", {"ab", "y"}},                         // text after the closing quote is dropped
        {"\"ab\"x", {"ab"}},
        {"\"\",1", {"", "1"}},
        {"\"open,2", {"open", "2"}},  // no closing quote: a plain cell, leading quote dropped
        {"a\"b,c\"", {"a\"b", "c"}},  // one quote dropped at a cell's end
        {"\"a\"\",b", {"a", "b"}},    // closes on the last doubled pair when no lone quote follows
        {" 1 , x ", {" 1 ", " x "}},  // cells are not trimmed
        {"[1]/[2]/3,5", {"[1]/[2]/3", "5"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Cells(c.line), c.cells) << c.line;
}

TEST(CsvDialect, StopsAtTheColumnCount) { EXPECT_EQ(Cells("1,2,3,4", 2), (std::vector<std::string>{"1", "2"})); }

std::vector<std::vector<std::string>> Rows(const CsvTable& t) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < t.RowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t c = 0; c < t.columns.size(); ++c) rows.back().emplace_back(t.Cell(r, c));
    }
    return rows;
}

TEST(CsvDialect, HeaderNamesAreTrimmedAndQuotesKept) {
    CsvTable t;
    CsvError e;
    ASSERT_TRUE(CsvUtility::Parse("ID, name ,\"level\"\n1,2,3\n", t, e));
    EXPECT_EQ(std::vector<std::string>(t.columns.begin(), t.columns.end()),
              (std::vector<std::string>{"ID", "name", "\"level\""}));
}

TEST(CsvDialect, LineEndsAndBlankLines) {
    CsvTable lf, crlf, cr;
    CsvError e;
    ASSERT_TRUE(CsvUtility::Parse("ID,v\n1,a\n\n2,b\n", lf, e));
    ASSERT_TRUE(CsvUtility::Parse("ID,v\r\n1,a\r\n\r\n2,b\r\n", crlf, e));
    ASSERT_TRUE(CsvUtility::Parse("ID,v\r1,a\r2,b\r", cr, e));
    EXPECT_EQ(Rows(lf), Rows(crlf));
    EXPECT_EQ(Rows(lf), Rows(cr));
    EXPECT_EQ(Rows(lf).size(), 2u);
    EXPECT_EQ(lf.lines, (std::vector<int>{2, 4}));
    EXPECT_EQ(crlf.lines, (std::vector<int>{2, 4}));
}

// A view with no data behind it (as a default one has) reads as empty text.
TEST(CsvDialect, AnEmptyViewReadsAsAnEmptyText) {
    CsvTable none, empty;
    CsvError e;
    ASSERT_TRUE(CsvUtility::Parse(std::string_view(), none, e));
    ASSERT_TRUE(CsvUtility::Parse("", empty, e));
    EXPECT_EQ(none.columns, empty.columns);
    EXPECT_EQ(none.RowCount(), 0u);
    int pieces = 0;
    CsvUtility::ForEachLine(std::string_view(), [&](std::string_view piece, int line) {
        EXPECT_TRUE(piece.empty());
        EXPECT_EQ(line, 1);
        ++pieces;
    });
    EXPECT_EQ(pieces, 1);
}

TEST(CsvDialect, ALineOfSpacesIsADataLine) {
    CsvTable t;
    CsvError e;
    ASSERT_TRUE(CsvUtility::Parse("name\n   \n", t, e));
    ASSERT_EQ(t.RowCount(), 1u);
    EXPECT_EQ(t.Cell(0, 0), "   ");
    EXPECT_FALSE(CsvUtility::Parse("ID,name\n1,a\n   \n", t, e));
    EXPECT_EQ(e.line, 3);
}

// Both fail at the first such line: an extra cell is a row shifted by an unquoted comma or broken
// otherwise, not data to drop.
TEST(CsvDialect, ShortAndLongLines) {
    CsvTable t;
    CsvError e;
    EXPECT_FALSE(CsvUtility::Parse("a,b\n1,2\n1,2,3,4\n", t, e));
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.text, "The line has 3 or more cells but the header names 2 columns");
    EXPECT_FALSE(CsvUtility::Parse("a,b\n1,2,\n", t, e));  // an empty extra cell too
    EXPECT_FALSE(CsvUtility::Parse("a,b,c\n1,2,3\n1,2\n", t, e));
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.text, "The line has 2 cells but the header names 3 columns");
}

TEST(CsvDialect, ATextWithoutItsLastLineEndIsCutOff) {
    CsvTable t;
    CsvError e;
    EXPECT_FALSE(CsvUtility::Parse("a,b\n1,2\n3,4", t, e));
    EXPECT_EQ(e.line, 3);
    EXPECT_FALSE(CsvUtility::Parse("a,b\n1,2\n3", t, e));  // cut inside a row: the cut is named
    EXPECT_EQ(e.line, 3);
    EXPECT_NE(e.text.find("cut off"), std::string::npos);
    EXPECT_FALSE(CsvUtility::Parse("a,b\n1\n3,4", t, e));  // an earlier short line comes first
    EXPECT_EQ(e.line, 2);
    EXPECT_TRUE(CsvUtility::Parse("", t, e));
    EXPECT_TRUE(CsvUtility::Parse("a,b\r\n3,4\r\n", t, e));
}

TEST(CsvDialect, RepeatedColumnFailsAtTheFirstDataLine) {
    engine::Log::SetEchoLevel(99);
    CsvTable t;
    CsvError e;
    {
        engine::LogCapture log;
        EXPECT_TRUE(CsvUtility::Parse("ID,ID\n", t, e));  // no data line, nothing to fail
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    }
    engine::LogCapture log;
    EXPECT_FALSE(CsvUtility::Parse("ID,v,ID\n1,2,3\n", t, e));
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.text, "An item with the same key has already been added. Key: ID");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "head : ID"));
    // A repeat that differs only by spaces fails the same way, without the warning.
    log.Clear();
    EXPECT_FALSE(CsvUtility::Parse("ID, ID\n1,2\n", t, e));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
