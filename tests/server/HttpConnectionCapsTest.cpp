// Past the cap on open connections, or on request bytes still arriving, the front closes the
// oldest unfinished request first (then the longest idle connection), says so in the log, and new
// requests go on being answered.
#include "server/HttpLibrary.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "server/HttpFrontend.h"

namespace {

using Clock = std::chrono::steady_clock;

class HttpConnectionCapsTest : public BackendFixture {
protected:
    void Serve(server::HttpConnectionSettings settings) {
        settings.threads = 2;
        mFront = std::make_unique<server::HttpFrontend>(*mServer, settings);
        ASSERT_TRUE(mFront->Bind("127.0.0.1", 0));
        mServing = std::thread([this] { mFront->Run(); });
        httplib::Client probe("127.0.0.1", mFront->Port());
        for (int i = 0; i < 200 && !probe.Get("/"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        for (int fd : mSockets) close(fd);
        if (mFront) {
            mFront->Stop();
            mServing.join();
        }
        BackendFixture::TearDown();
    }
    int Connect() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(mFront->Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        mSockets.push_back(fd);
        return fd;
    }
    // A request whose body is announced but only partly sent.
    int Partial(size_t announced, size_t sent) {
        int fd = Connect();
        std::string text = "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(announced) + "\r\n\r\n" + std::string(sent, ' ');
        EXPECT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
        return fd;
    }
    // Whether the server closed the socket within the wait.
    static bool ClosedByServer(int fd, int waitMs = 2000) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char byte;
        return recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
    }
    // A guest login over a fresh connection: whether it was answered, and how long it took.
    bool LoginAnswered(double& seconds) {
        httplib::Client client("127.0.0.1", mFront->Port());
        client.set_read_timeout(5);
        auto start = Clock::now();
        auto result = client.Post("/login",
                                  R"({"name":"Guest","callId":"l-1","body":{"CustomId":"caps","CreateAccount":true}})",
                                  "application/json");
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return result && result->status == 200 && result->body.find("SessionTicket") != std::string::npos;
    }

    std::unique_ptr<server::HttpFrontend> mFront;
    std::thread mServing;
    std::vector<int> mSockets;
};
BACKEND_TEST_ON_BOTH_ENGINES(HttpConnectionCapsTest);

}  // namespace

TEST_P(HttpConnectionCapsTest, PastTheConnectionCapTheOldestUnfinishedRequestGoesFirst) {
    server::HttpConnectionSettings settings;
    settings.maxConnections = 8;
    Serve(settings);
    engine::LogCapture log;
    std::vector<int> partial, idle;
    for (int i = 0; i < 3; ++i) {
        partial.push_back(Partial(1000, 10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int i = 0; i < 7; ++i) {
        idle.push_back(Connect());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Ten open, eight allowed: the two oldest unfinished requests were closed, no idle one.
    EXPECT_TRUE(ClosedByServer(partial[0]));
    EXPECT_TRUE(ClosedByServer(partial[1]));
    EXPECT_FALSE(ClosedByServer(partial[2], 200));
    for (int fd : idle) EXPECT_FALSE(ClosedByServer(fd, 20));
    // A login over a new connection is answered; it pushes out the last unfinished request.
    double took = 0;
    EXPECT_TRUE(LoginAnswered(took));
    EXPECT_LT(took, 1.0);
    EXPECT_TRUE(ClosedByServer(partial[2]));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the oldest unfinished request first: over 8 open connections"));
}

TEST_P(HttpConnectionCapsTest, PastTheBufferedBytesCapTheOldestUnfinishedRequestGoes) {
    server::HttpConnectionSettings settings;
    settings.maxBufferedBytes = 3500000;   // three announced mebibytes and their headers
    Serve(settings);
    engine::LogCapture log;
    std::vector<int> partial;
    for (int i = 0; i < 5; ++i) {
        partial.push_back(Partial(1 << 20, 1000000));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Five announced mebibytes, three allowed: the two oldest went.
    EXPECT_TRUE(ClosedByServer(partial[0]));
    EXPECT_TRUE(ClosedByServer(partial[1]));
    for (size_t i = 2; i < partial.size(); ++i) EXPECT_FALSE(ClosedByServer(partial[i], 50)) << i;
    double took = 0;
    EXPECT_TRUE(LoginAnswered(took));
    EXPECT_LT(took, 1.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "over 3 MiB of requests still arriving"));
}
