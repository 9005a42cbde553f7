// The table dialect: lines, a header of column names and comma-separated cells.
// Cells are views into the text, so the text must outlive the table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CsvTable {
    std::vector<std::string_view> columns;  // header names, trimmed, in header order
    std::vector<std::string_view> cells;    // row-major, columns.size() per data line
    std::vector<int> lines;                 // text line (from 1) of each data line

    std::size_t RowCount() const { return lines.size(); }
    std::string_view Cell(std::size_t row, std::size_t column) const { return cells[row * columns.size() + column]; }
    // Index of the first column of that name, or -1.
    int ColumnIndex(std::string_view name) const;
};

struct CsvError {
    int line = 0;
    std::string text;
};

// Reads a table one data line at a time, without copying: the header first, then each line's
// cells as views into the text (valid until the next line is read). It refuses the text as Parse
// describes, at the first fault, before handing out the line it is found on.
class CsvReader {
public:
    explicit CsvReader(std::string_view text);
    CsvReader(const CsvReader&) = delete;  // it points into its own storage
    CsvReader& operator=(const CsvReader&) = delete;

    std::span<const std::string_view> Columns() const { return {mColumns, mColumnCount}; }
    // The header line as it stands (the same text names the same columns).
    std::string_view Header() const { return mHeader; }
    // Index of the first column of that name, or -1.
    int ColumnIndex(std::string_view name) const;
    // At least as many as the data lines not yet read, for text with line feeds (a size to reserve).
    std::size_t RowCountHint() const;

    // Moves to the next data line; false at the end of the text or at a fault.
    bool Next();
    // The current line's cells, one per column, and its text line (from 1).
    const std::string_view* Cells() const { return mCells; }
    int Line() const { return mLine; }

    // After Next returned false: true when the whole text was sound, else false with the fault.
    bool Finished(CsvError& error) const;

private:
    bool Fail(int line, std::string text);
    void CheckColumnNames(int line, std::size_t cellsFound);

    const char* mBegin;
    const char* mPos;
    const char* mEnd;
    // The commas and line ends of the text are found 64 bytes at a time, as a mask of their
    // positions: a cell then costs a bit scan, whatever its length.
    std::size_t mBlock = 0;    // offset of the 64-byte block the mask covers
    std::uint64_t mStops = 0;  // its commas and line ends not yet passed
    int mNextLine = 1;
    int mLine = 0;
    bool mDone = false;
    bool mFirstDataLine = true;
    bool mNamesPlain = false;  // no name repeats, none has white space around it
    std::string_view mHeader;
    CsvError mError;
    // The line's cells (one more than the columns: room to tell an over-long line), the header's
    // names trimmed and as they stand: in the reader itself for a table of the usual width, else
    // in one allocation.
    static constexpr std::size_t kInlineColumns = 40;
    union {  // filled as a line is read, so never set up in advance
        std::string_view mInline[3 * kInlineColumns + 1];
    };
    std::vector<std::string_view> mStore;
    std::string_view* mCells = nullptr;
    std::size_t mColumnCount = 0;
    std::string_view* mColumns = nullptr;
    std::string_view* mRawColumns = nullptr;
};

namespace CsvUtility {

// Splits one data line into its cells, at most maxCells of them (the rest are ignored).
// A cell starts at the line start or after a comma; a cell opening with a double quote
// runs to its closing quote ("" inside stays doubled), and anything between that quote
// and the next comma belongs to no cell. One quote at each end of a cell is dropped.
void SplitCells(std::string_view line, std::size_t maxCells, std::vector<std::string_view>& out);

// Splits text at every line feed and carriage return; calls sink(piece, lineNumber) for
// every piece, empty ones included (a CR LF pair counts as one line end).
template <typename Sink>
void ForEachLine(std::string_view text, Sink&& sink) {
    if (text.empty()) {  // its data may be null, which memchr must never see
        sink(std::string_view(), 1);
        return;
    }
    int lineNumber = 1;
    const char* const end = text.data() + text.size();
    const char* start = text.data();
    while (true) {
        // Line feeds are the common end; carriage returns are looked for inside a line.
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        const char* stop = lf ? lf : end;
        bool endedByCrLf = false;
        while (const char* cr =
                   static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(stop - start)))) {
            sink(std::string_view(start, static_cast<std::size_t>(cr - start)), lineNumber++);
            start = cr + 1;
            if (start == lf) {
                endedByCrLf = true;
                break;
            }
        }
        if (!lf) {
            sink(std::string_view(start, static_cast<std::size_t>(end - start)), lineNumber);
            return;
        }
        if (!endedByCrLf) sink(std::string_view(start, static_cast<std::size_t>(lf - start)), lineNumber++);
        start = lf + 1;
    }
}

std::string_view Trim(std::string_view text);

// A quick hash of a short name (a column or a key): its length and its first and last bytes.
inline std::uint64_t NameHash(std::string_view name) {
    const char* const p = name.data();
    const std::size_t n = name.size();
    std::uint64_t head = 0, tail = 0;
    if (n >= 8) {
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        head = a;
        tail = b;
    } else if (n > 0) {
        head = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
               (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) | static_cast<unsigned char>(p[n - 1]);
    }
    const std::uint64_t hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n;
    return hash ^ (hash >> 32);
}

// Parses a whole table: the first piece is the header, empty pieces are skipped.
// Fails on the first data line when a column name occurs twice, on the first data line with
// fewer or more cells than the header has columns (an extra cell is a shifted or broken row,
// not data to drop), and on a text that does not end with a line end (cut off).
bool Parse(std::string_view text, CsvTable& out, CsvError& error);

}  // namespace CsvUtility
