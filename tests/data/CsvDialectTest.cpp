#include "data/CsvUtility.h"

#include <gtest/gtest.h>

#include <algorithm>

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

namespace {

// The table reader as it was before it scanned the text as a whole: lines first, then the cells
// of each line. The reader must read every text as this does.
struct Reference {
    bool ok = true;
    CsvError error;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
};

Reference ReferenceParse(std::string_view text) {
    Reference r;
    std::vector<std::string_view> columns, raw, cells;
    bool header = true;
    int badLine = 0, lastLine = 0;
    std::size_t badCells = 0;
    CsvUtility::ForEachLine(text, [&](std::string_view piece, int line) {
        if (!piece.empty()) lastLine = line;
        if (header) {
            header = false;
            std::size_t start = 0;
            while (true) {
                std::size_t comma = piece.find(',', start);
                std::string_view name = piece.substr(start, comma == std::string_view::npos ? piece.size() - start : comma - start);
                raw.push_back(name);
                columns.push_back(CsvUtility::Trim(name));
                if (comma == std::string_view::npos) break;
                start = comma + 1;
            }
            return;
        }
        if (piece.empty() || badLine) return;
        cells.clear();
        CsvUtility::SplitCells(piece, columns.size() + 1, cells);
        if (cells.size() != columns.size()) {
            badLine = line;
            badCells = cells.size();
            return;
        }
        r.rows.emplace_back(cells.begin(), cells.end());
        r.lines.push_back(line);
    });
    r.columns.assign(columns.begin(), columns.end());
    auto fail = [&](int line, std::string message) {
        r.ok = false;
        r.error = {line, std::move(message)};
        return r;
    };
    const bool badIsShort = badLine && badCells < columns.size();
    const int firstDataLine = r.lines.empty() ? badLine : r.lines.front();
    if (firstDataLine) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            bool earlier = false;
            for (std::size_t k = 0; k < c; ++k) earlier |= columns[k] == columns[c];
            if (firstDataLine == badLine && badIsShort && c >= badCells) break;
            if (earlier)
                return fail(firstDataLine, "An item with the same key has already been added. Key: " + std::string(columns[c]));
        }
    }
    const bool cutOff = !text.empty() && text.back() != '\n' && text.back() != '\r';
    if (cutOff && (!badLine || badLine == lastLine))
        return fail(lastLine, "The file ends inside this line without a line end: it may have been cut off");
    if (badLine)
        return fail(badLine, "The line has " + std::to_string(badCells) + (badIsShort ? "" : " or more") +
                                 " cells but the header names " + std::to_string(columns.size()) + " columns");
    return r;
}

void ExpectReadAsBefore(std::string_view text) {
    const Reference expected = ReferenceParse(text);
    CsvTable table;
    CsvError error;
    const bool ok = CsvUtility::Parse(text, table, error);
    ASSERT_EQ(ok, expected.ok) << testing::PrintToString(std::string(text));
    if (!ok) {
        EXPECT_EQ(error.line, expected.error.line) << testing::PrintToString(std::string(text));
        EXPECT_EQ(error.text, expected.error.text) << testing::PrintToString(std::string(text));
        return;
    }
    EXPECT_EQ(std::vector<std::string>(table.columns.begin(), table.columns.end()), expected.columns);
    EXPECT_EQ(Rows(table), expected.rows) << testing::PrintToString(std::string(text));
    EXPECT_EQ(table.lines, expected.lines) << testing::PrintToString(std::string(text));
}

class CsvReading : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEchoLevel(99); }
};

// The cell forms of the dialect, each with what it reads as.
TEST_F(CsvReading, CellFormsReadAsTheyAlwaysHave) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::vector<std::string>> rows;  // empty when the text fails
        std::string error;
    };
    const std::string longCell(150, 'x');
    const Case cases[] = {
        {"plain", "a,b\n1,2\n", {{"1", "2"}}, ""},
        {"quoted, with a comma", "a,b\n\"1,5\",2\n", {{"1,5", "2"}}, ""},
        {"doubled quotes stay doubled", "a,b\n\"say \"\"hi\"\"\",2\n", {{"say \"\"hi\"\"", "2"}}, ""},
        {"text after a closing quote is dropped", "a,b\n\"ab\"x,2\n", {{"ab", "2"}}, ""},
        {"an unclosed quote is a plain cell", "a,b\n\"ab,2\n", {{"ab", "2"}}, ""},
        {"a quote only at the end", "a,b\n1\",2\"\n", {{"1", "2"}}, ""},
        {"a quoted line end ends the line", "a,b,c\n1,\"two\nlines\",3\n", {},
         "line 2: The line has 2 cells but the header names 3 columns"},
        {"carriage return and line feed", "a,b\r\n1,2\r\n\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}, ""},
        {"carriage returns alone", "a,b\r1,2\r3,4\r", {{"1", "2"}, {"3", "4"}}, ""},
        {"empty trailing cells", "a,b,c\n1,,\n,,\n", {{"1", "", ""}, {"", "", ""}}, ""},
        {"a byte-order mark stays in the first name", "\xEF\xBB\xBF" "a,b\n1,2\n", {{"1", "2"}}, ""},
        {"spaces are kept", "a,b\n 1 , 2 \n", {{" 1 ", " 2 "}}, ""},
        {"a cell longer than a block", "a,b\n" + longCell + ",\"" + longCell + ",\"\n", {{longCell, longCell + ","}}, ""},
        {"one extra empty cell", "a,b\n1,2,\n", {}, "line 2: The line has 3 or more cells but the header names 2 columns"},
        {"cut off inside the last row", "a,b\n1,2\n3,4", {}, "line 3: The file ends inside this line without a line end: it may have been cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectReadAsBefore(c.text);
        CsvTable table;
        CsvError error;
        const bool ok = CsvUtility::Parse(c.text, table, error);
        EXPECT_EQ(ok, c.error.empty());
        if (ok) EXPECT_EQ(Rows(table), c.rows);
        else EXPECT_EQ("line " + std::to_string(error.line) + ": " + error.text, c.error);
    }
    CsvTable bom;
    CsvError error;
    ASSERT_TRUE(CsvUtility::Parse("\xEF\xBB\xBF" "ID\n1\n", bom, error));
    EXPECT_EQ(bom.ColumnIndex("ID"), -1);  // the file loader takes the mark off, not the reader
}

// The reader keeps the cells of a table up to 40 columns wide in itself and a wider one's on the
// heap: tables around that width read as before, rows too short and too long among them, and a
// name repeated last.
TEST_F(CsvReading, WideTablesReadAsBefore) {
    for (const std::size_t width : {39u, 40u, 41u, 97u}) {
        SCOPED_TRACE(width);
        std::string header, row;
        for (std::size_t c = 0; c < width; ++c) {
            header += (c ? "," : "") + std::string("c") + std::to_string(c);
            row += (c ? "," : "") + std::to_string(c * 7);
        }
        ExpectReadAsBefore(header + "\n" + row + "\n" + row + "\n");
        ExpectReadAsBefore(header + "\n" + row + ",9\n");
        ExpectReadAsBefore(header + "\n" + row.substr(0, row.rfind(',')) + "\n");
        ExpectReadAsBefore(header + ",c0\n" + row + ",1\n");
        // The table's cells point into the text, so the text outlives it.
        const std::string text = header + "\n" + row + "\n";
        CsvTable table;
        CsvError error;
        ASSERT_TRUE(CsvUtility::Parse(text, table, error));
        EXPECT_EQ(table.columns.size(), width);
        EXPECT_EQ(table.Cell(0, width - 1), std::to_string((width - 1) * 7));
    }
}

// Texts built from the characters that matter to the dialect, of every length around the 64-byte
// blocks the reader scans, read as the line-by-line reader read them.
TEST_F(CsvReading, AnyTextReadsAsLineByLine) {
    const char alphabet[] = {',', ',', '"', '\n', '\r', ' ', 'a', 'b', '1', 'x', 'y', 'z'};
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const char* headers[] = {"a", "a,b", "a,b,c", " a , b ,a", "a,b,c,d,e,f,g"};
    const char* forms[] = {"", "1", "12.5", "word", "\"x,y\"", "\"say \"\"hi\"\"\"", "\"ab\"junk", "\"open",
                           "a\"b", "end\"", "\"\"", "\"\"\"", " 7 ", "0123456789012345678901234567890123456789"};
    const char* lineEnds[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r\n"};
    for (int i = 0; i < 6000; ++i) {
        const std::size_t header = next() % 5;
        std::string text = headers[header];
        text += next() % 4 ? "\n" : "\r\n";
        if (i % 2) {
            // Rows of the header's width (now and then one cell more or less) of every cell form.
            const std::size_t columns = header == 4 ? 7 : header == 3 ? 3 : header + 1;
            for (std::size_t row = next() % 8; row > 0; --row) {
                std::size_t cells = columns;
                if (next() % 10 == 0) cells += next() % 2 ? 1 : static_cast<std::size_t>(-1);
                for (std::size_t c = 0; c < cells; ++c) {
                    if (c) text += ',';
                    text += forms[next() % (sizeof forms / sizeof *forms)];
                }
                text += lineEnds[next() % 5];
            }
            if (next() % 8 == 0) text.resize(text.size() - next() % (text.size() + 1));
        } else {
            const std::size_t length = next() % 300;
            for (std::size_t k = 0; k < length; ++k)
                text += next() % 100 < 70 ? "abc1xyz"[next() % 7] : alphabet[next() % sizeof alphabet];
            if (next() % 3) text += '\n';
        }
        ExpectReadAsBefore(text);
        if (HasFailure()) return;
    }
}

}  // namespace

namespace {

// The row count a table reserves for is at least its data lines, for texts around the 16-byte
// steps of the count and past the 255 steps after which its byte counters are summed.
TEST(CsvDialect, TheRowCountHintCoversEveryDataLine) {
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 63u, 4079u, 4080u, 4081u, 4096u, 9000u}) {
        for (const char* fill : {"\n", "a\n", "ab,c\n"}) {
            std::string text = "h\n";
            while (text.size() < length) text += fill;
            text.resize(std::max<std::size_t>(length, 2));
            SCOPED_TRACE(std::to_string(length) + " bytes of " + fill);
            CsvReader reader(text);
            const auto lineFeeds = static_cast<std::size_t>(std::count(text.begin() + 2, text.end(), '\n'));
            EXPECT_EQ(reader.RowCountHint(), lineFeeds + 1);
        }
    }
}

}  // namespace
