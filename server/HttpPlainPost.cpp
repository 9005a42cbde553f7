/*
 * Answers the common call without a parsed request object: ReadPlainPost picks the target and body
 * out of the gathered bytes, and AppendJsonAnswerHead writes the head once the answer's size is
 * known. Reading stops with nullopt at the first thing it does not handle, which is no error but
 * leaves the request to the library. The target and body it returns are views into the caller's
 * buffer, which must stay unchanged while they are used. Nothing is kept between calls.
 */
#include "server/HttpPlainPost.h"

#include <algorithm>
#include <cctype>

namespace server {

namespace {
constexpr std::string_view kCrlf = "\r\n";
// The library answers 400 to a header line longer than this.
constexpr size_t kLibraryHeaderLineMax = 8192;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           }) != text.end();
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A path the library would route as it stands: no query, fragment or escape to decode.
bool PlainTarget(std::string_view target) {
    return !target.empty() && target.front() == '/' &&
           std::all_of(target.begin(), target.end(), [](unsigned char c) {
               // Taking the byte as unsigned keeps 0x80 and up above 0x7f, so bytes outside ASCII
               // fail along with spaces and control characters.
               return c > ' ' && c < 0x7f && c != '?' && c != '#' && c != '%' && c != '+';
           });
}
}  // namespace

std::optional<PlainPost> ReadPlainPost(std::string_view request) {
    const size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) return std::nullopt;
    const size_t lineEnd = request.find(kCrlf);
    std::string_view line = request.substr(0, lineEnd);
    constexpr std::string_view kMethod = "POST ";
    constexpr std::string_view kVersion = " HTTP/1.1";
    // The two fixed parts take 5 and 9 bytes, so a line of 14 or fewer has no target; the size
    // test also keeps the subtractions below from wrapping. "POST / HTTP/1.1", 15 bytes, is the
    // shortest line that passes.
    if (line.size() <= kMethod.size() + kVersion.size() || line.substr(0, kMethod.size()) != kMethod ||
        line.substr(line.size() - kVersion.size()) != kVersion)
        return std::nullopt;
    PlainPost post;
    post.target = line.substr(kMethod.size(), line.size() - kMethod.size() - kVersion.size());
    if (!PlainTarget(post.target)) return std::nullopt;

    bool lengthGiven = false;
    bool connectionGiven = false;
    // headEnd is the CRLF that closes the last header line, so headEnd + 2 is where the blank line
    // starts and the walk stops. With no headers at all lineEnd equals headEnd and the loop does
    // not run.
    for (size_t start = lineEnd + 2; start < headEnd + 2; start += line.size() + 2) {
        line = request.substr(start, request.find(kCrlf, start) - start);
        if (line.size() > kLibraryHeaderLineMax) return std::nullopt;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = TrimSpace(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "Content-Length")) {
            // The number itself is not read: the caller passes exactly one request, so the body is
            // whatever follows the blank line.
            lengthGiven = true;
        } else if (EqualsIgnoringCase(name, "Connection")) {
            if (connectionGiven) return std::nullopt;
            connectionGiven = true;
            post.closeAsked = value == "close";   // the library's own test, case and all
        } else if (EqualsIgnoringCase(name, "Content-Type")) {
            if (ContainsIgnoringCase(value, "multipart")) return std::nullopt;
        } else if (EqualsIgnoringCase(name, "Transfer-Encoding") || EqualsIgnoringCase(name, "Content-Encoding") ||
                   EqualsIgnoringCase(name, "Accept-Encoding") || EqualsIgnoringCase(name, "Expect") ||
                   EqualsIgnoringCase(name, "Range")) {
            return std::nullopt;
        }
    }
    if (!lengthGiven) return std::nullopt;
    post.body = request.substr(headEnd + 4);
    return post;
}

void AppendJsonAnswerHead(std::string& head, size_t bodySize, bool close, const KeepAliveTerms& keepAlive) {
    // The library's order: its headers sorted by name.
    head += "HTTP/1.1 200 OK\r\n";
    // Either "Connection: close" or "Keep-Alive" is written, not both. For 27 bytes kept alive
    // under the default terms the varying lines read "Content-Length: 27" and "Keep-Alive:
    // timeout=5, max=100".
    if (close) head += "Connection: close\r\n";
    head += "Content-Length: ";
    head += std::to_string(bodySize);
    head += "\r\nContent-Type: application/json\r\n";
    if (!close) {
        head += "Keep-Alive: timeout=";
        head += std::to_string(keepAlive.timeoutSeconds);
        head += ", max=";
        head += std::to_string(keepAlive.maxRequests);
        head += "\r\n";
    }
    head += "\r\n";
}

}  // namespace server
