#include "data/CsvUtility.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    CsvReader reader(text);
    out.columns.assign(reader.Columns().begin(), reader.Columns().end());
    out.cells.clear();
    out.lines.clear();
    const std::size_t columns = out.columns.size();
    const std::size_t rows = reader.RowCountHint();
    out.lines.reserve(rows);
    out.cells.reserve(rows * columns);
    while (reader.Next()) {
        out.cells.insert(out.cells.end(), reader.Cells(), reader.Cells() + columns);
        out.lines.push_back(reader.Line());
    }
    return reader.Finished(error);
}

}  // namespace CsvUtility

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// A bit for every comma and line end of the 64 bytes from `block` (fewer at the end of the text).
std::uint64_t StopMask(const char* block, const char* end) {
    std::uint64_t mask = 0;
    const auto length = static_cast<std::size_t>(end - block);
#if defined(__SSE2__)
    // The last bytes of the text are copied into a zeroed block of 64 first: most of a small
    // table is its last block.
    alignas(16) char tail[64];
    if (length < 64) {
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, block, length);
        block = tail;
    }
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, lf)),
                                          _mm_cmpeq_epi8(bytes, cr));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)) & 0xFFFFu) << (16 * i);
    }
#else
    const std::size_t n = length < 64 ? length : 64;
    for (std::size_t i = 0; i < n; ++i)
        if (block[i] == ',' || IsLineEnd(block[i])) mask |= std::uint64_t{1} << i;
#endif
    return mask;
}

// The next block after `offset` with a stop, and its mask (0 at the end of the text).
struct StopBlock {
    std::size_t offset;
    std::uint64_t stops;
};
__attribute__((noinline)) StopBlock NextStopBlock(const char* begin, const char* end, std::size_t offset) {
    const auto size = static_cast<std::size_t>(end - begin);
    while (offset + 64 < size) {
        offset += 64;
        if (const std::uint64_t stops = StopMask(begin + offset, end)) return {offset, stops};
    }
    return {offset, 0};
}

__attribute__((noinline)) std::uint64_t StopMaskAt(const char* begin, const char* end, std::size_t offset) {
    return offset < static_cast<std::size_t>(end - begin) ? StopMask(begin + offset, end) : 0;
}

// Walks the stop mask of a text (a reader's mBlock and mStops, held in registers while a line is
// read). Seek sets where the next search starts; Next returns the next comma or line end (or
// the end) and moves past it.
struct StopScanner {
    const char* begin;
    const char* end;
    std::size_t block;
    std::uint64_t stops;

    void Seek(const char* at) {
        const auto offset = static_cast<std::size_t>(at - begin);
        const std::size_t atBlock = offset & ~std::size_t{63};
        if (atBlock != block) {
            block = atBlock;
            stops = StopMaskAt(begin, end, atBlock);
        }
        stops &= ~std::uint64_t{0} << (offset - atBlock);
    }
    const char* Next() {
        if (stops == 0) {
            const StopBlock next = NextStopBlock(begin, end, block);
            block = next.offset;
            stops = next.stops;
            if (stops == 0) return end;
        }
        const char* at = begin + block + static_cast<std::size_t>(__builtin_ctzll(stops));
        stops &= stops - 1;
        return at;
    }
};

// Past the line end at p: a carriage return and a line feed after it are one.
const char* SkipLineEnd(const char* p, const char* end) {
    if (*p == '\r' && p + 1 < end && p[1] == '\n') return p + 2;
    return p + 1;
}

// A cell opening with a quote at `open`: its text, and where the search for its comma goes on.
// It closes on the next lone quote of the line; without one, on the first quote of the last
// doubled pair; without either it is a plain cell (next == nullptr).
std::string_view QuotedCell(const char* open, const char* end, const char*& next) {
    const char* lastPair = nullptr;
    for (const char* i = open + 1; i < end && !IsLineEnd(*i); ++i) {
        if (*i != '"') continue;
        if (i + 1 < end && i[1] == '"') {
            lastPair = i++;
            continue;
        }
        next = i + 1;
        return {open + 1, static_cast<std::size_t>(i - open - 1)};
    }
    if (!lastPair) {
        next = nullptr;
        return {};
    }
    next = lastPair + 1;
    return {open + 1, static_cast<std::size_t>(lastPair - open - 1)};
}

}  // namespace

CsvReader::CsvReader(std::string_view text)
    : mBegin(text.data()), mPos(text.data()), mEnd(text.data() + text.size()) {
    // The header is the first piece, split at every comma; quotes mean nothing in it.
    const char* lineEnd = mEnd;
    if (mPos != mEnd) {
        if (const void* lf = std::memchr(mPos, '\n', static_cast<std::size_t>(mEnd - mPos)))
            lineEnd = static_cast<const char*>(lf);
        if (const void* cr = std::memchr(mPos, '\r', static_cast<std::size_t>(lineEnd - mPos)))
            lineEnd = static_cast<const char*>(cr);
    }
    const std::string_view header(mPos, static_cast<std::size_t>(lineEnd - mPos));
    mHeader = header;
    mColumnCount = 1 + static_cast<std::size_t>(std::count(header.begin(), header.end(), ','));
    if (mColumnCount <= kInlineColumns) {
        mCells = mInline;
    } else {
        mStore.resize(3 * mColumnCount + 1);
        mCells = mStore.data();
    }
    mColumns = mCells + mColumnCount + 1;
    mRawColumns = mColumns + mColumnCount;
    // Names are told apart by a small hash set, so that a table's first line need not compare
    // every pair of them (CheckColumnNames does, for a header that fails this).
    std::uint8_t slots[4 * kInlineColumns];  // column + 1, 0 for a free slot
    std::size_t slotCount = 16;
    while (slotCount < 2 * mColumnCount) slotCount *= 2;
    const std::size_t mask = slotCount - 1;
    mNamesPlain = slotCount <= sizeof slots;
    if (mNamesPlain)  // in pieces of a constant size: a short memset of a variable size is a slow string store
        for (std::size_t i = 0; i < slotCount; i += 16) std::memset(slots + i, 0, 16);
    std::size_t start = 0;
    for (std::size_t c = 0; c < mColumnCount; ++c) {
        const std::size_t comma = header.find(',', start);
        const std::string_view name =
            header.substr(start, comma == std::string_view::npos ? header.size() - start : comma - start);
        mRawColumns[c] = name;
        mColumns[c] = CsvUtility::Trim(name);
        start = comma + 1;
        if (!mNamesPlain) continue;
        if (mColumns[c].size() != name.size()) {
            mNamesPlain = false;
            continue;
        }
        for (std::size_t i = CsvUtility::NameHash(name) & mask;; i = (i + 1) & mask) {
            if (slots[i] == 0) {
                slots[i] = static_cast<std::uint8_t>(c + 1);
                break;
            }
            if (mColumns[slots[i] - 1] == name) {
                mNamesPlain = false;
                break;
            }
        }
    }
    if (lineEnd == mEnd) {
        mPos = mEnd;
        // A header without a line end may have been cut off; an empty text is a table of nothing.
        if (!header.empty()) Fail(1, "The file ends inside this line without a line end: it may have been cut off");
        mDone = true;
        return;
    }
    mPos = SkipLineEnd(lineEnd, mEnd);
    mNextLine = 2;
    mStops = StopMask(mBegin, mEnd);
}

int CsvReader::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < mColumnCount; ++i)
        if (mColumns[i] == name) return static_cast<int>(i);
    return -1;
}

std::size_t CsvReader::RowCountHint() const {
    std::size_t count = 0;
    const char* p = mPos;
#if defined(__SSE2__)
    // Each byte lane counts its line feeds (a match is -1) for up to 255 blocks, then the lanes
    // are summed: no population count, which the baseline instruction set lacks.
    const __m128i lf = _mm_set1_epi8('\n');
    while (mEnd - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int blocks = 0; blocks < 255 && mEnd - p >= 16; ++blocks, p += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; p < mEnd; ++p) count += *p == '\n';
    return count + 1;
}

bool CsvReader::Fail(int line, std::string text) {
    if (mError.line == 0 && mError.text.empty()) mError = {line, std::move(text)};
    mDone = true;
    return false;
}

bool CsvReader::Finished(CsvError& error) const {
    if (mError.text.empty()) return true;
    error = mError;
    return false;
}

// A repeated column name fails the table at its first data line, unless that line is too short
// to reach the repeat; a name repeated only once trimmed is also worth a warning.
void CsvReader::CheckColumnNames(int line, std::size_t cellsFound) {
    if (mNamesPlain) return;
    for (std::size_t c = 0; c < mColumnCount; ++c) {
        int earlier = -1;
        bool rawKnown = false;
        for (std::size_t k = 0; k < c; ++k) {
            if (mColumns[k] == mColumns[c]) earlier = static_cast<int>(k);
            if (mColumns[k] == mRawColumns[c]) rawKnown = true;
        }
        if (rawKnown) engine::Log::Warning("head : " + std::string(mColumns[c]));
        if (cellsFound < mColumnCount && c >= cellsFound) return;  // the missing cell fails first
        if (earlier >= 0) {
            Fail(line, "An item with the same key has already been added. Key: " + std::string(mColumns[c]));
            return;
        }
    }
}

bool CsvReader::Next() {
    if (mDone) return false;
    const char* p = mPos;
    while (p < mEnd && IsLineEnd(*p)) {  // empty pieces
        p = SkipLineEnd(p, mEnd);
        ++mNextLine;
    }
    if (p == mEnd) {
        mPos = p;
        mDone = true;
        return false;
    }
    const int line = mNextLine;
    const std::size_t columns = mColumnCount;
    const std::size_t most = columns + 1;  // one past the header's count tells an over-long line
    std::size_t found = 0;
    const char* lineEnd;
    std::string_view* const cells = mCells;
    StopScanner scan{mBegin, mEnd, mBlock, mStops};
    scan.Seek(p);
    while (true) {
        std::string_view cell;
        const char* stop;
        const char* next = nullptr;
        if (p < mEnd && *p == '"') cell = QuotedCell(p, mEnd, next);
        if (next) {
            scan.Seek(next);  // what follows the closing quote, up to the next comma, belongs to no cell
            stop = scan.Next();
        } else {
            // A plain cell, or one whose opening quote never closes: one quote at each end is dropped.
            stop = scan.Next();
            const char* first = p < stop && *p == '"' ? p + 1 : p;
            const char* last = stop > first && stop[-1] == '"' ? stop - 1 : stop;
            cell = std::string_view(first, static_cast<std::size_t>(last - first));
        }
        cells[found++] = cell;
        if (stop == mEnd || *stop != ',') {
            lineEnd = stop;
            break;
        }
        if (found == most) {
            do lineEnd = scan.Next();
            while (lineEnd != mEnd && *lineEnd == ',');
            break;
        }
        p = stop + 1;
    }
    mBlock = scan.block;
    mStops = scan.stops;
    const bool cutOff = lineEnd == mEnd;
    if (!cutOff) {
        mPos = SkipLineEnd(lineEnd, mEnd);
        mNextLine = line + 1;
    } else {
        mPos = mEnd;
    }

    if (mFirstDataLine) {
        mFirstDataLine = false;
        CheckColumnNames(line, found);
        if (mDone) return false;
    }
    // Without a line end after its last line the file may have been cut off inside a row, where
    // a shortened last number would still read.
    if (cutOff) return Fail(line, "The file ends inside this line without a line end: it may have been cut off");
    if (found != columns)
        return Fail(line, "The line has " + std::to_string(found) + (found < columns ? "" : " or more") +
                              " cells but the header names " + std::to_string(columns) + " columns");
    mLine = line;
    return true;
}
