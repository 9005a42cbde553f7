// The front's own path for the calls' plain POSTs: it takes only requests the HTTP library would
// serve alike, and answers them byte for byte as the library does, keeping and closing the
// connection as the library would.
#include "server/HttpLibrary.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "server/HttpFrontend.h"
#include "server/HttpPlainPost.h"

namespace {

using namespace std::chrono_literals;

std::string Post(const std::string& target, const std::string& headers, const std::string& body) {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(HttpPlainPostTest, TakesOnlyThePostsTheLibraryWouldServeAlike) {
    struct Case {
        const char* what;
        std::string request;
        bool taken;
        bool closeAsked = false;
    };
    const std::string body = R"({"name":"x"})";
    const std::vector<Case> cases = {
        {"a plain post", Post("/cloud", "Content-Type: application/json\r\n", body), true},
        {"one asking to close", Post("/cloud", "Connection: close\r\n", body), true, true},
        {"keep-alive asked", Post("/cloud", "Connection: keep-alive\r\n", body), true},
        {"close in other case, which the library does not take for close", Post("/cloud", "Connection: Close\r\n", body),
         true},
        {"a GET", "GET /cloud HTTP/1.1\r\nHost: x\r\n\r\n", false},
        {"HTTP/1.0", "POST /cloud HTTP/1.0\r\nContent-Length: 2\r\n\r\n{}", false},
        {"a query", Post("/cloud?a=1", "", body), false},
        {"an escape", Post("/cl%6fud", "", body), false},
        {"no Content-Length", "POST /cloud HTTP/1.1\r\nHost: x\r\n\r\n", false},
        {"a chunked body", "POST /cloud HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", false},
        {"Expect", Post("/cloud", "Expect: 100-continue\r\n", body), false},
        {"an encoded body", Post("/cloud", "Content-Encoding: gzip\r\n", body), false},
        {"an encoded answer asked", Post("/cloud", "accept-encoding: gzip\r\n", body), false},
        {"a range", Post("/cloud", "Range: bytes=0-1\r\n", body), false},
        {"a multipart form", Post("/cloud", "Content-Type: multipart/form-data; boundary=x\r\n", body), false},
        {"Connection twice", Post("/cloud", "Connection: close\r\nConnection: keep-alive\r\n", body), false},
        {"a header line the library refuses", Post("/cloud", "X-Long: " + std::string(9000, 'a') + "\r\n", body), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto post = server::ReadPlainPost(c.request);
        ASSERT_EQ(post.has_value(), c.taken);
        if (!post) continue;
        EXPECT_EQ(post->target, "/cloud");
        EXPECT_EQ(post->body, body);
        EXPECT_EQ(post->closeAsked, c.closeAsked);
    }
    // The body is what follows the head, whatever it holds.
    const std::string odd = "{\r\n\r\n}";
    const std::string request = Post("/call", "", odd);
    const auto post = server::ReadPlainPost(request);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->target, "/call");
    EXPECT_EQ(post->body, odd);
}

// A raw client of the front: it sends bytes as given and reads each answer whole.
class RawClient {
public:
    explicit RawClient(int port) {
        mFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~RawClient() { close(mFd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void Send(const std::string& text) {
        EXPECT_EQ(send(mFd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
    }
    // The next answer as it came, head and body; "" when none came whole in time.
    std::string Answer() {
        for (;;) {
            const size_t end = mBuffer.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t at = mBuffer.find("Content-Length: ");
                const size_t length = at < end ? std::stoul(mBuffer.substr(at + 16)) : 0;
                if (mBuffer.size() >= end + 4 + length) {
                    std::string answer = mBuffer.substr(0, end + 4 + length);
                    mBuffer.erase(0, answer.size());
                    return answer;
                }
            }
            if (!Receive(5000)) return "";
        }
    }
    // Whether the front closed the connection (with nothing more sent) within the wait.
    bool Closed() {
        const bool gone = !Receive(2000);
        return gone && mBuffer.empty();
    }

private:
    bool Receive(int waitMs) {
        pollfd p{mFd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char chunk[4096];
        const ssize_t got = recv(mFd, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        mBuffer.append(chunk, static_cast<size_t>(got));
        return true;
    }

    int mFd = -1;
    std::string mBuffer;
};

class HttpPlainPostFrontTest : public OnSqlite<BackendFixture> {
protected:
    void Serve(server::HttpConnectionSettings settings) {
        mFront = std::make_unique<server::HttpFrontend>(*mServer, settings);
        ASSERT_TRUE(mFront->Bind("127.0.0.1", 0));
        mServing = std::thread([this] { mFront->Run(); });
    }
    void TearDown() override {
        if (mFront) {
            mFront->Stop();
            mServing.join();
        }
        BackendFixture::TearDown();
    }

    std::unique_ptr<server::HttpFrontend> mFront;
    std::thread mServing;
};

TEST_F(HttpPlainPostFrontTest, TheCallsPlainPostsAreAnsweredByteForByteAsTheLibraryAnswersThem) {
    server::HttpConnectionSettings settings;
    settings.threads = 2;
    settings.maxRequestsPerConnection = 3;
    settings.idleTimeout = 7s;
    Serve(settings);
    // The library serves "/cloud?" as "/cloud"; the front's own path leaves a query to it.
    auto answers = [&](const std::string& target, const std::string& headers, int requests) {
        RawClient client(mFront->Port());
        std::vector<std::string> got;
        for (int i = 0; i < requests; ++i) {
            client.Send(Post(target, headers, "{not json"));
            got.push_back(client.Answer());
        }
        got.push_back(client.Closed() ? "closed" : "open");
        return got;
    };
    const auto own = answers("/cloud", "", 3);
    EXPECT_EQ(own, answers("/cloud?", "", 3));
    // Kept alive on the library's terms, until the last request a connection may send.
    EXPECT_NE(own[0].find("\r\nKeep-Alive: timeout=7, max=3\r\n"), std::string::npos) << own[0];
    EXPECT_NE(own[2].find("\r\nConnection: close\r\n"), std::string::npos) << own[2];
    EXPECT_EQ(own[3], "closed");
    EXPECT_EQ(answers("/call", "Connection: close\r\n", 1), answers("/call?", "Connection: close\r\n", 1));
    EXPECT_EQ(answers("/call", "Connection: close\r\n", 1).back(), "closed");

    // Both paths on one connection, the requests sent in one write: answered in order.
    RawClient mixed(mFront->Port());
    mixed.Send(Post("/login", "", "{not json") + Post("/login?", "", "{not json") + Post("/login", "", "[]"));
    const std::string first = mixed.Answer();
    EXPECT_EQ(mixed.Answer(), first);
    EXPECT_NE(mixed.Answer(), first);
    // A real call through the front's path.
    RawClient login(mFront->Port());
    login.Send(Post("/login", "", R"({"name":"Guest","callId":"l-1","body":{"CustomId":"plain","CreateAccount":true}})"));
    const std::string answer = login.Answer();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
    EXPECT_NE(answer.find("SessionTicket"), std::string::npos) << answer;
}

}  // namespace
