// Where one HTTP/1.1 request ends among the bytes a connection has sent so far, and whether it
// must be refused before it is read further. The front gathers each request whole with it
// before a worker takes the request, so a slow client holds no worker; the limits are checked
// as the bytes come, so a body past the cap is refused at the cap whatever its encoding.
//
//   HttpRequestFraming framing(limits);
//   switch (framing.Scan(buffer)) { ... }   // the same buffer, grown, on every call
//
// It is stricter than the HTTP library that parses the request afterwards, so both always agree
// where the request ends: header lines end in CRLF, Content-Length is plain digits and given
// once, Transfer-Encoding is "chunked" or absent and never given with a Content-Length,
// chunk sizes are hex digits, and a chunked body has no trailers.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace server {

struct HttpFramingLimits {
    size_t maxHeaderBytes = 16 * 1024;   // the request line and the header lines
    size_t maxBodyBytes = 1 << 20;       // the body's content, however it is encoded
};

class HttpRequestFraming {
public:
    enum class Result { NeedMore, Complete, Refused };

    explicit HttpRequestFraming(HttpFramingLimits limits = {}) : mLimits(limits) {}

    // `bytes` holds the request from its first byte on; each call passes the same bytes and
    // those that came since. Complete: the request is the first RequestSize() bytes.
    Result Scan(std::string_view bytes);
    size_t RequestSize() const { return mRequestSize; }
    // When refused: the status to answer with (400, 413, 431, 501) and why.
    int RefusalStatus() const { return mStatus; }
    const std::string& RefusalReason() const { return mReason; }
    // The headers are in, ask for "100-continue", and none of the body has come yet: the client
    // waits for the interim answer before it sends the body.
    bool WantsContinue() const { return mExpectContinue && mBodyMissing; }
    // Whether any byte of a request has been seen.
    bool Started() const { return mStarted; }
    // The whole request's size once its headers give it (a Content-Length body); 0 before, or
    // for a chunked body.
    size_t AnnouncedSize() const { return mStage == Stage::FixedBody ? mBodyStart + mContentLength : 0; }

    // For the next request on the connection.
    void Reset() { *this = HttpRequestFraming(mLimits); }

private:
    enum class Stage { Headers, FixedBody, ChunkSize, ChunkData, ChunkDataEnd, LastChunkEnd, Done, Refused };
    Result Refuse(int status, std::string reason);
    Result ScanHeaders(std::string_view bytes);
    Result ReadHeaderFields(std::string_view headers);
    Result ScanChunks(std::string_view bytes);

    HttpFramingLimits mLimits;
    Stage mStage = Stage::Headers;
    size_t mPos = 0;           // bytes consumed by the stages before the current one
    size_t mBodyStart = 0;
    size_t mContentLength = 0;
    size_t mChunkRemaining = 0;
    size_t mBodyBytes = 0;     // content bytes of a chunked body so far
    size_t mRequestSize = 0;
    bool mStarted = false;
    bool mExpectContinue = false;
    bool mBodyMissing = false;
    int mStatus = 0;
    std::string mReason;
};

}  // namespace server
