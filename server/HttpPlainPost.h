// The front's own path for the requests it gets most: a POST with a Content-Length body, as the
// game's transport sends its calls. It reads them from the bytes HttpRequestFraming already
// gathered and checked, and writes the answer's head as the HTTP library would write it, byte for
// byte, without the library's per-request parse (a regular expression per route, a map of every
// header, two system calls for the addresses). A request with anything the library would treat
// otherwise (another method or version, a query or escape in the target, a chunked or encoded
// body, a range, a multipart form, "Expect", "Accept-Encoding", an unusual "Connection") is left
// to the library.
//
//   if (auto post = ReadPlainPost(request)) { ... post->target, post->body ... }
//   AppendJsonAnswerHead(head, body.size(), close, keepAlive);
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct PlainPost {
    std::string_view target;   // as sent: a path with no query
    std::string_view body;
    bool closeAsked = false;   // "Connection: close"
};

// `request`: one whole request as HttpRequestFraming found it.
std::optional<PlainPost> ReadPlainPost(std::string_view request);

// What the answer to a kept-alive connection says of its keeping (the library's "Keep-Alive").
struct KeepAliveTerms {
    long timeoutSeconds = 5;
    long maxRequests = 100;
};

// A 200 answer's status line and headers for a JSON body of `bodySize` bytes.
void AppendJsonAnswerHead(std::string& head, size_t bodySize, bool close, const KeepAliveTerms& keepAlive);

}  // namespace server
