// Where a request ends, and which requests are refused before they are read further. The bytes
// come in pieces as a socket gives them; the outcome must not depend on where they are cut.
#include <gtest/gtest.h>

#include <string>

#include "server/HttpRequestFraming.h"

namespace {
using server::HttpRequestFraming;
using Result = HttpRequestFraming::Result;

// Checks request framing by handing the scanner a growing prefix of one request and looking at the
// result, the size or the refusal status it ends with. Head and Chunked build the request text,
// and ScanInSteps cuts it into pieces. Each scan gets the bytes from the request's start, not just
// the new ones, and one framing object stays with its request from the first scan to the last. A
// new request or case takes a new object.
std::string Head(const std::string& headers) { return "POST /cloud HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n"; }

// Feeds `bytes` in pieces of `step`; the result once all are in.
Result ScanInSteps(HttpRequestFraming& framing, const std::string& bytes, size_t step) {
    Result result = Result::NeedMore;
    // The view grows from byte 0 and is clamped to the input: 12 bytes in steps of 5 are scanned
    // as 5, 10 and 12 bytes. Empty input is still scanned once.
    for (size_t end = std::min(step, bytes.size());; end = std::min(end + step, bytes.size())) {
        result = framing.Scan(std::string_view(bytes).substr(0, end));
        // A refusal or a completion ends the feeding early. The size check is needed too, since
        // the clamped end would otherwise repeat the last scan forever.
        if (result != Result::NeedMore || end == bytes.size()) return result;
    }
}

// "hello world" by 4 becomes chunks of 4, 4 and 3 bytes. The chunk length must be above zero, or
// the loop would not advance.
std::string Chunked(const std::string& content, size_t chunk) {
    std::string body;
    for (size_t i = 0; i < content.size(); i += chunk) {
        std::string part = content.substr(i, chunk);
        char size[16];
        // Chunk sizes are written in hex, so a part of 300 bytes is announced as 12c.
        std::snprintf(size, sizeof size, "%zx", part.size());
        body += std::string(size) + "\r\n" + part + "\r\n";
    }
    return body + "0\r\n\r\n";
}
}  // namespace

TEST(HttpRequestFraming, WholeRequestsEndWhereTheirFramingSaysWhateverThePieces) {
    struct Case {
        const char* what;
        std::string request;
        size_t size;   // of the first request; the rest is the next one
    };
    std::string fixed = Head("Content-Length: 5\r\n") + "hello";
    std::string chunked = Head("Transfer-Encoding: chunked\r\n") + Chunked("hello world", 4);
    std::string empty = Head("");
    // The capital letter and the ";name=x" after the size must change nothing: the chunk is still
    // 5 bytes long.
    std::string extension = Head("Transfer-Encoding: Chunked\r\n") + "5;name=x\r\nhello\r\n0\r\n\r\n";
    // Three of the requests are followed by bytes of a next one, which must not count. Without a
    // length or an encoding the request ends at its blank line, even when an equal request
    // follows.
    for (const Case& c : {Case{"fixed length", fixed + "GET / HTTP/1.1\r\n", fixed.size()},
                          Case{"chunked", chunked + "POST", chunked.size()},
                          Case{"no body", empty + empty, empty.size()},
                          Case{"chunk extension", extension, extension.size()}}) {
        // Steps of 1 cut inside every CRLF, while the full size brings the request and what
        // follows it in a single scan.
        for (size_t step : {size_t{1}, size_t{7}, c.request.size()}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(step));
            HttpRequestFraming framing;
            ASSERT_EQ(ScanInSteps(framing, c.request, step), Result::Complete);
            EXPECT_EQ(framing.RequestSize(), c.size);
        }
    }
}

TEST(HttpRequestFraming, MalformedOrOversizedRequestsAreRefusedWithTheirStatus) {
    server::HttpFramingLimits limits;
    limits.maxBodyBytes = 1000;
    limits.maxHeaderBytes = 200;
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // The first length is one byte past the cap and no body is sent, so the declared number alone
    // must refuse it. The chunks of 300 pass the cap with the fourth, 900 + 101 = 1001. The huge
    // chunk is refused on its size line, and the headers that never end on their length, with no
    // blank line seen.
    for (const Case& c : {
             Case{"length past the cap", Head("Content-Length: 1001\r\n"), 413},
             Case{"chunks past the cap", Head("Transfer-Encoding: chunked\r\n") + Chunked(std::string(1001, 'A'), 300), 413},
             Case{"one huge chunk", Head("Transfer-Encoding: chunked\r\n") + "ffffffffff\r\n", 413},
             Case{"endless tiny chunks", Head("Transfer-Encoding: chunked\r\n") + std::string(3000, '0') + "1\r\n", 400},
             Case{"long headers", Head("X-Pad: " + std::string(300, 'p') + "\r\n"), 431},
             Case{"headers never end", "POST / HTTP/1.1\r\nX-Pad: " + std::string(300, 'p'), 431},
             Case{"bare LF", "POST / HTTP/1.1\nHost: x\r\n\r\n", 400},
             Case{"two lengths", Head("Content-Length: 1\r\nContent-Length: 2\r\n"), 400},
             Case{"length and chunked", Head("Content-Length: 1\r\nTransfer-Encoding: chunked\r\n"), 400},
             Case{"signed length", Head("Content-Length: -1\r\n"), 400},
             Case{"escaped length", Head("Content-Length: %31\r\n"), 400},
             Case{"other encoding", Head("Transfer-Encoding: gzip, chunked\r\n"), 501},
             Case{"space before colon", Head("Content-Length : 5\r\n"), 400},
             Case{"size not hex", Head("Transfer-Encoding: chunked\r\n") + "zz\r\n", 400},
             Case{"trailers", Head("Transfer-Encoding: chunked\r\n") + "0\r\nX-Trailer: 1\r\n\r\n", 400},
             Case{"chunk without CRLF", Head("Transfer-Encoding: chunked\r\n") + "1\r\nAB\r\n", 400},
         }) {
        SCOPED_TRACE(c.what);
        HttpRequestFraming framing(limits);
        ASSERT_EQ(ScanInSteps(framing, c.request, 5), Result::Refused);
        EXPECT_EQ(framing.RefusalStatus(), c.status) << framing.RefusalReason();
    }
}

TEST(HttpRequestFraming, ABodyPastTheCapIsRefusedBeforeItsRestArrives) {
    server::HttpFramingLimits limits;
    limits.maxBodyBytes = 1 << 20;
    HttpRequestFraming framing(limits);
    std::string request = Head("Transfer-Encoding: chunked\r\n");
    Result result = Result::NeedMore;
    // 64 KB chunks as a client streams them; refused on the chunk that passes the cap.
    std::string chunk = "10000\r\n" + std::string(0x10000, 'A') + "\r\n";
    int chunks = 0;
    // The bound of 100 chunks ends the test even if the scanner never refuses.
    while (result == Result::NeedMore && chunks < 100) {
        request += chunk;
        ++chunks;
        result = framing.Scan(request);
    }
    EXPECT_EQ(result, Result::Refused);
    EXPECT_EQ(framing.RefusalStatus(), 413);
    // Sixteen chunks of 65536 bytes make exactly 1048576, which is still allowed; the seventeenth
    // is the first past the cap.
    EXPECT_EQ(chunks, 17);
}

TEST(HttpRequestFraming, AContinueIsWantedOnlyWhileTheAskedForBodyIsMissing) {
    std::string head = Head("Content-Length: 5\r\nExpect: 100-continue\r\n");
    HttpRequestFraming framing;
    // Ten bytes stop inside the request line, so the Expect header is not known yet.
    EXPECT_EQ(framing.Scan(head.substr(0, 10)), Result::NeedMore);
    EXPECT_FALSE(framing.WantsContinue());
    EXPECT_EQ(framing.Scan(head), Result::NeedMore);
    EXPECT_TRUE(framing.WantsContinue());
    // Once part of the body is there, the client is no longer waiting to be told to go on.
    EXPECT_EQ(framing.Scan(head + "he"), Result::NeedMore);
    EXPECT_FALSE(framing.WantsContinue());
    EXPECT_EQ(framing.Scan(head + "hello"), Result::Complete);

    // A missing body is not enough: without the Expect header no continue is wanted.
    HttpRequestFraming plain;
    EXPECT_EQ(plain.Scan(Head("Content-Length: 5\r\n")), Result::NeedMore);
    EXPECT_FALSE(plain.WantsContinue());
}
