/*
 * Finds the end of one request in a growing buffer with a state machine that remembers how far it
 * has read. Scan first looks for the end of the headers; ReadHeaderFields then picks the next
 * stage, and the same call goes on into the length check or the chunk walk, so a request that
 * arrives at once completes in one call. Positions are offsets from the request's first byte, so
 * the caller may drop those bytes only together with a Reset. Every breach goes through Refuse,
 * and both Done and Refused hold until Reset.
 */
#include "server/HttpRequestFraming.h"

#include <algorithm>
#include <cctype>

namespace server {

namespace {
constexpr std::string_view kCrlf = "\r\n";
// Counts the whole line, so the hex digits and any extension after ";" share these bytes.
constexpr size_t kMaxChunkSizeLine = 64;
// Fifteen digits stay below 10^15, so std::stoull cannot overflow and throw on a value that passed
// the check.
constexpr size_t kMaxLengthDigits = 15;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Setting the stage makes the refusal stick: later Scan calls return Refused at once, with this
// status and reason still in place.
HttpRequestFraming::Result HttpRequestFraming::Refuse(int status, std::string reason) {
    mStage = Stage::Refused;
    mStatus = status;
    mReason = std::move(reason);
    return Result::Refused;
}

HttpRequestFraming::Result HttpRequestFraming::Scan(std::string_view bytes) {
    if (!bytes.empty()) mStarted = true;
    Result result = Result::NeedMore;
    switch (mStage) {
        case Stage::Done: return Result::Complete;
        case Stage::Refused: return Result::Refused;
        case Stage::Headers: result = ScanHeaders(bytes); break;
        default: break;
    }
    if (result == Result::NeedMore && mStage == Stage::FixedBody) {
        // Bytes past the end belong to the next request and are left out of the size. With the
        // body starting at 120 and a length of 30, 149 bytes need more, while 150 or 200 complete
        // with a request size of 150.
        if (bytes.size() - mBodyStart >= mContentLength) {
            mStage = Stage::Done;
            mRequestSize = mBodyStart + mContentLength;
            result = Result::Complete;
        }
    } else if (result == Result::NeedMore && mStage != Stage::Headers) {
        result = ScanChunks(bytes);
    }
    // Worked out afresh on each scan that gets this far, so WantsContinue turns false as soon as
    // the first body byte is in the buffer.
    mBodyMissing = result == Result::NeedMore && mStage != Stage::Headers && bytes.size() == mBodyStart;
    return result;
}

HttpRequestFraming::Result HttpRequestFraming::ScanHeaders(std::string_view bytes) {
    // The blank line may be split between two reads, with up to three of its four bytes already
    // searched. After 100 bytes without a match the next search starts at 97, which avoids
    // rescanning the whole head.
    size_t from = mPos >= 3 ? mPos - 3 : 0;
    size_t end = bytes.find("\r\n\r\n", from);
    if (end == std::string_view::npos) {
        if (bytes.size() > mLimits.maxHeaderBytes) return Refuse(431, "the request's headers are too long");
        mPos = bytes.size();
        return Result::NeedMore;
    }
    mBodyStart = end + 4;
    // The cap is tested again here because the end of an overlong head may arrive in the same read
    // that crosses the cap.
    if (mBodyStart > mLimits.maxHeaderBytes) return Refuse(431, "the request's headers are too long");
    // Keeps the last header line's own CRLF but not the blank line, so each search for a line end
    // in ReadHeaderFields finds one.
    std::string_view headers = bytes.substr(0, end + 2);
    for (size_t i = 0; i < headers.size(); ++i)
        if (headers[i] == '\n' && (i == 0 || headers[i - 1] != '\r'))
            return Refuse(400, "a header line does not end in CRLF");
    Result result = ReadHeaderFields(headers);
    if (result == Result::Refused) return result;
    mPos = mBodyStart;
    // The stage has not moved, so the headers announced neither chunks nor a length above zero,
    // and the request ends with its head.
    if (mStage == Stage::Headers) {
        mStage = Stage::Done;
        mRequestSize = mBodyStart;
        return Result::Complete;
    }
    return Result::NeedMore;
}

// NeedMore here means the headers are acceptable; what kind of body follows is told by mStage,
// left at Headers when there is none.
HttpRequestFraming::Result HttpRequestFraming::ReadHeaderFields(std::string_view headers) {
    size_t lineEnd = headers.find(kCrlf);
    if (lineEnd == 0) return Refuse(400, "the request has no request line");
    bool lengthGiven = false;
    bool chunked = false;
    bool encodingGiven = false;
    for (size_t start = lineEnd + 2; start < headers.size(); start = lineEnd + 2) {
        lineEnd = headers.find(kCrlf, start);
        std::string_view line = headers.substr(start, lineEnd - start);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return Refuse(400, "a header line has no name");
        std::string_view name = line.substr(0, colon);
        // Without this "Content-Length : 5" would pass as some unknown header and its body would
        // be taken for the next request.
        if (name.find_first_of(" \t") != std::string_view::npos) return Refuse(400, "a header name holds a space");
        std::string_view value = TrimSpace(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "Content-Length")) {
            if (lengthGiven) return Refuse(400, "Content-Length is given twice");
            if (value.empty() || value.size() > kMaxLengthDigits ||
                !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
                return Refuse(400, "Content-Length is not a number");
            lengthGiven = true;
            mContentLength = std::stoull(std::string(value));
        } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
            if (encodingGiven) return Refuse(400, "Transfer-Encoding is given twice");
            if (!EqualsIgnoringCase(value, "chunked")) return Refuse(501, "only the chunked transfer encoding is taken");
            encodingGiven = chunked = true;
        } else if (EqualsIgnoringCase(name, "Expect")) {
            if (value.find('%') != std::string_view::npos) return Refuse(400, "Expect holds an escape");
            if (EqualsIgnoringCase(value, "100-continue")) mExpectContinue = true;
        }
    }
    // Tested after the loop, so the order in which the two headers come does not matter.
    if (lengthGiven && chunked) return Refuse(400, "Content-Length and Transfer-Encoding are both given");
    // Refuses on the announced length, before the body is waited for. Under the default cap
    // 1048576 passes and 1048577 gets 413.
    if (mContentLength > mLimits.maxBodyBytes) return Refuse(413, "the request's body is too large");
    if (chunked) mStage = Stage::ChunkSize;
    else if (mContentLength > 0) mStage = Stage::FixedBody;
    return Result::NeedMore;
}

HttpRequestFraming::Result HttpRequestFraming::ScanChunks(std::string_view bytes) {
    // Chunk framing costs bytes too: a body of one-byte chunks may not take many times the cap.
    const size_t maxRaw = 2 * mLimits.maxBodyBytes + 4096;
    for (;;) {
        // A chunk "1\r\nx\r\n" spends six bytes on one byte of content. With the default cap
        // maxRaw is 2101248, reached after 350208 such chunks, long before their content would
        // reach the body cap.
        if (mPos - mBodyStart > maxRaw) return Refuse(413, "the request's body is too large");
        switch (mStage) {
            case Stage::ChunkSize: {
                size_t end = bytes.find(kCrlf, mPos);
                if (end == std::string_view::npos) {
                    // An unfinished line is bounded too, or a client could keep one growing
                    // without ever sending its CRLF.
                    if (bytes.size() - mPos > kMaxChunkSizeLine) return Refuse(400, "a chunk size line is too long");
                    return Result::NeedMore;
                }
                std::string_view line = bytes.substr(mPos, end - mPos);
                if (line.size() > kMaxChunkSizeLine) return Refuse(400, "a chunk size line is too long");
                size_t digits = 0;
                size_t size = 0;
                while (digits < line.size() && HexDigit(line[digits]) >= 0) {
                    // Eight digits reach at most 4294967295; a ninth is refused even when the
                    // leading ones are zeros. "1a;x" stops at ";" with 1 * 16 + 10 = 26.
                    if (digits == 8) return Refuse(413, "the request's body is too large");
                    size = size * 16 + static_cast<size_t>(HexDigit(line[digits]));
                    ++digits;
                }
                if (digits == 0 || (digits < line.size() && line[digits] != ';'))
                    return Refuse(400, "a chunk size is not hex digits");
                mPos = end + 2;
                if (size == 0) {
                    mStage = Stage::LastChunkEnd;
                    break;
                }
                // The size counts against the cap as soon as it is announced, before the chunk's
                // data arrives.
                if (mBodyBytes + size > mLimits.maxBodyBytes) return Refuse(413, "the request's body is too large");
                mBodyBytes += size;
                mChunkRemaining = size;
                mStage = Stage::ChunkData;
                break;
            }
            case Stage::ChunkData:
                // A chunk is passed over only when all of it is there; until then mPos stays at
                // its first byte and the next scan repeats this test.
                if (bytes.size() - mPos < mChunkRemaining) return Result::NeedMore;
                mPos += mChunkRemaining;
                mChunkRemaining = 0;
                mStage = Stage::ChunkDataEnd;
                break;
            case Stage::ChunkDataEnd:
            // Both stages expect exactly a CRLF here. After a data chunk it leads to the next size
            // line, after the zero chunk it ends the request.
            case Stage::LastChunkEnd: {
                if (bytes.size() - mPos < 2) return Result::NeedMore;
                if (bytes.substr(mPos, 2) != kCrlf)
                    return Refuse(400, mStage == Stage::LastChunkEnd ? "a chunked body may not have trailers"
                                                                     : "a chunk does not end in CRLF");
                mPos += 2;
                if (mStage == Stage::LastChunkEnd) {
                    mStage = Stage::Done;
                    mRequestSize = mPos;
                    return Result::Complete;
                }
                mStage = Stage::ChunkSize;
                break;
            }
            default: return Result::NeedMore;
        }
    }
}

}  // namespace server
