#include "data/CsvUtility.h"

#include <cstring>

#include "engine/Log.h"

int CsvTable::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

namespace CsvUtility {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::size_t FindComma(std::string_view line, std::size_t from) {
    if (from >= line.size()) return std::string_view::npos;
    const void* hit = std::memchr(line.data() + from, ',', line.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : std::string_view::npos;
}

// End (one past the closing quote) of the quoted cell opening at `open`, or npos when
// no closing quote can be found. Without a lone closing quote, the cell closes on the
// first quote of the last doubled pair.
std::size_t QuotedCellEnd(std::string_view line, std::size_t open) {
    const std::size_t n = line.size();
    std::size_t lastPair = std::string_view::npos;
    std::size_t i = open + 1;
    while (i < n) {
        const void* hit = std::memchr(line.data() + i, '"', n - i);
        if (!hit) break;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
        if (i + 1 < n && line[i + 1] == '"') {
            lastPair = i;
            i += 2;
            continue;
        }
        return i + 1;
    }
    return lastPair == std::string_view::npos ? std::string_view::npos : lastPair + 1;
}

std::string_view StripQuotes(std::string_view cell) {
    if (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
    if (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
    return cell;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

void SplitCells(std::string_view line, std::size_t maxCells, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    std::size_t count = 0;
    while (count < maxCells) {
        std::size_t end = std::string_view::npos;
        if (start < line.size() && line[start] == '"') end = QuotedCellEnd(line, start);
        std::size_t nextComma;
        if (end != std::string_view::npos) {
            out.push_back(StripQuotes(line.substr(start, end - start)));
            nextComma = FindComma(line, end);
        } else {
            nextComma = FindComma(line, start);
            std::size_t stop = nextComma == std::string_view::npos ? line.size() : nextComma;
            out.push_back(StripQuotes(line.substr(start, stop - start)));
        }
        ++count;
        if (nextComma == std::string_view::npos) break;
        start = nextComma + 1;
    }
}

bool Parse(std::string_view text, CsvTable& out, CsvError& error) {
    out.columns.clear();
    out.cells.clear();
    out.lines.clear();

    std::vector<std::string_view> rawColumns;
    bool header = true;
    // The first data line whose cell count differs from the header's, and its count.
    int badLine = 0;
    std::size_t badCells = 0;
    int lastLine = 0;
    // Room for every line, so the cells are gathered without regrowing.
    std::size_t lineEnds = 1;
    // An empty view may have no data at all, and memchr must never see a null pointer.
    for (const char* p = text.data(); !text.empty() && (p = static_cast<const char*>(
                                           std::memchr(p, '\n', static_cast<std::size_t>(text.data() + text.size() - p))));
         ++p)
        ++lineEnds;
    ForEachLine(text, [&](std::string_view piece, int lineNumber) {
        if (!piece.empty()) lastLine = lineNumber;
        if (header) {
            header = false;
            std::size_t start = 0;
            while (true) {
                std::size_t comma = piece.find(',', start);
                std::string_view name = piece.substr(start, comma == std::string_view::npos ? piece.size() - start
                                                                                            : comma - start);
                rawColumns.push_back(name);
                out.columns.push_back(Trim(name));
                if (comma == std::string_view::npos) break;
                start = comma + 1;
            }
            out.lines.reserve(lineEnds);
            out.cells.reserve(lineEnds * out.columns.size());
            return;
        }
        if (piece.empty() || badLine) return;
        const std::size_t columns = out.columns.size();
        const std::size_t before = out.cells.size();
        // One cell past the header's count is enough to tell an over-long line.
        SplitCells(piece, columns + 1, out.cells);
        const std::size_t found = out.cells.size() - before;
        if (found != columns) {
            badLine = lineNumber;
            badCells = found;
            out.cells.resize(before);
            return;
        }
        out.lines.push_back(lineNumber);
    });

    // The first data line meets a repeated column name before any other line is read;
    // a line that is too short is found while the cells are gathered.
    const bool badIsShort = badLine && badCells < out.columns.size();
    int firstDataLine = out.lines.empty() ? badLine : out.lines.front();
    if (firstDataLine) {
        for (std::size_t c = 0; c < out.columns.size(); ++c) {
            int earlier = -1;
            bool rawKnown = false;
            for (std::size_t k = 0; k < c; ++k) {
                if (out.columns[k] == out.columns[c]) earlier = static_cast<int>(k);
                if (out.columns[k] == rawColumns[c]) rawKnown = true;
            }
            if (rawKnown) engine::Log::Warning("head : " + std::string(out.columns[c]));
            if (firstDataLine == badLine && badIsShort && c >= badCells) break;  // the missing cell fails first
            if (earlier >= 0) {
                error = {firstDataLine,
                         "An item with the same key has already been added. Key: " + std::string(out.columns[c])};
                return false;
            }
        }
    }
    // Without a line end after its last line the file may have been cut off inside a row, where a
    // shortened last number would still read.
    const bool cutOff = !text.empty() && text.back() != '\n' && text.back() != '\r';
    if (cutOff && (!badLine || badLine == lastLine)) {
        error = {lastLine, "The file ends inside this line without a line end: it may have been cut off"};
        return false;
    }
    if (badLine) {
        error = {badLine, "The line has " + std::to_string(badCells) + (badIsShort ? "" : " or more") +
                              " cells but the header names " + std::to_string(out.columns.size()) + " columns"};
        return false;
    }
    return true;
}

}  // namespace CsvUtility
