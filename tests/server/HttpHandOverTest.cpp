// The front's hand-over of whole requests to its workers: a request found by an idle worker is
// served by it, the watch passes on, and while every worker is busy the deadlines of the other
// connections keep running and what arrives waits for the first worker done.
#include "server/HttpLibrary.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpConnections.h"

namespace {

using namespace std::chrono_literals;

// One client end of a connection the front adopted.
class Peer {
public:
    explicit Peer(server::HttpConnections& front) {
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        mFd = fds[0];
        front.Adopt(fds[1]);
    }
    ~Peer() { close(mFd); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void Send(const std::string& text) {
        EXPECT_EQ(send(mFd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
    }
    static std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"; }
    // The next answer's status line and body ("200 /path"), or "" when none came within the wait;
    // "closed" when the front closed the connection first.
    std::string Answer(std::chrono::milliseconds wait = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            size_t end = mBuffer.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t at = mBuffer.find("Content-Length: ");
                size_t length = at < end ? std::stoul(mBuffer.substr(at + 16)) : 0;
                if (mBuffer.size() >= end + 4 + length) {
                    std::string answer = mBuffer.substr(9, 3) + " " + mBuffer.substr(end + 4, length);
                    mBuffer.erase(0, end + 4 + length);
                    return answer;
                }
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{mFd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
            char chunk[4096];
            ssize_t got = recv(mFd, chunk, sizeof chunk, 0);
            if (got <= 0) return "closed";
            mBuffer.append(chunk, static_cast<size_t>(got));
        }
    }

private:
    int mFd = -1;
    std::string mBuffer;
};

// Answers each request with its path; a path of "/block" waits until the test lets it go.
class HttpHandOverTest : public ::testing::Test {
protected:
    void Start(server::HttpConnectionSettings settings) {
        mFront = std::make_unique<server::HttpConnections>(
            settings, [this](httplib::Stream& stream, bool, bool&) {
                std::string request(4096, '\0');
                request.resize(static_cast<size_t>(std::max<ssize_t>(0, stream.read(request.data(), request.size()))));
                const std::string path = request.substr(4, request.find(' ', 4) - 4);
                if (path == "/block") {
                    std::unique_lock lock(mMutex);
                    ++mBlocked;
                    mChanged.notify_all();
                    mChanged.wait(lock, [this] { return mReleased; });
                }
                std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(path.size()) + "\r\n\r\n" + path;
                return stream.write(answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
            });
    }
    void TearDown() override {
        Release();
        mFront.reset();
    }
    bool WaitBlocked(int count) {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, 5s, [&] { return mBlocked >= count; });
    }
    void Release() {
        std::lock_guard lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }

    std::unique_ptr<server::HttpConnections> mFront;
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mBlocked = 0;
    bool mReleased = false;
};

TEST_F(HttpHandOverTest, WhileEveryWorkerIsBusyDeadlinesRunAndNewRequestsWaitForTheFirstWorkerDone) {
    server::HttpConnectionSettings settings;
    settings.threads = 2;
    settings.readTimeout = 300ms;
    settings.idleTimeout = 300ms;
    Start(settings);
    Peer first(*mFront), second(*mFront);
    first.Send(Peer::Get("/block"));
    second.Send(Peer::Get("/block"));
    ASSERT_TRUE(WaitBlocked(2));

    Peer slow(*mFront), idle(*mFront), waiting(*mFront);
    slow.Send("GET /slow HTTP/1.1\r\n");   // never finished
    waiting.Send(Peer::Get("/after"));
    EXPECT_EQ(slow.Answer(3000ms).substr(0, 3), "408");
    EXPECT_EQ(idle.Answer(3000ms), "closed");
    EXPECT_EQ(waiting.Answer(50ms), "");   // no worker free yet

    Release();
    EXPECT_EQ(first.Answer(), "200 /block");
    EXPECT_EQ(second.Answer(), "200 /block");
    EXPECT_EQ(waiting.Answer(), "200 /after");
    // The connections go on being served after the busy spell.
    waiting.Send(Peer::Get("/again"));
    EXPECT_EQ(waiting.Answer(), "200 /again");
}

TEST_F(HttpHandOverTest, EveryRequestOfManyConnectionsIsAnsweredOnItsOwnConnectionInOrder) {
    server::HttpConnectionSettings settings;
    settings.threads = 3;
    settings.maxRequestsPerConnection = 1000;
    Start(settings);
    constexpr int kClients = 12;
    constexpr int kRequests = 150;
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            Peer peer(*mFront);
            for (int r = 0; r < kRequests; ++r) {
                const std::string path = "/" + std::to_string(c) + "-" + std::to_string(r);
                if (r % 10 == 0) {
                    // Two requests in one write: the second is found in the buffer after the first.
                    peer.Send(Peer::Get(path + "a") + Peer::Get(path + "b"));
                    if (peer.Answer() != "200 " + path + "a" || peer.Answer() != "200 " + path + "b") ++wrong;
                } else {
                    peer.Send(Peer::Get(path));
                    if (peer.Answer() != "200 " + path) ++wrong;
                }
            }
        });
    for (auto& client : clients) client.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(HttpHandOverTest, ConnectionsClosedMidRequestLeaveTheirSocketNumbersToNewOnesServedAsTheirOwn) {
    server::HttpConnectionSettings settings;
    settings.threads = 2;
    Start(settings);
    // Each round closes a connection the front is still reading: its number is free for the next.
    for (int round = 0; round < 50; ++round) {
        {
            Peer gone(*mFront);
            gone.Send("GET /gone HTTP/1.1\r\nHost: x\r\n");
        }
        Peer next(*mFront);
        const std::string path = "/next-" + std::to_string(round);
        next.Send(Peer::Get(path));
        ASSERT_EQ(next.Answer(), "200 " + path);
    }
    // A front with no idle worker left still answers a connection that waited.
    Peer first(*mFront), second(*mFront), waiting(*mFront);
    first.Send(Peer::Get("/block"));
    second.Send(Peer::Get("/block"));
    ASSERT_TRUE(WaitBlocked(2));
    waiting.Send(Peer::Get("/waited"));
    Release();
    EXPECT_EQ(waiting.Answer(), "200 /waited");
}

TEST_F(HttpHandOverTest, AfterAnAnswerTheNextRequestIsServedAtOnceAndAQuietOrGoneClientIsStillClosed) {
    server::HttpConnectionSettings settings;
    settings.threads = 2;
    settings.idleTimeout = 300ms;
    settings.maxRequestsPerConnection = 1000;
    Start(settings);
    {
        Peer quick(*mFront);
        // Each next request right on the answer, some split in two writes.
        for (int i = 0; i < 200; ++i) {
            const std::string request = Peer::Get("/quick-" + std::to_string(i));
            if (i % 4 == 0) {
                quick.Send(request.substr(0, 10));
                quick.Send(request.substr(10));
            } else {
                quick.Send(request);
            }
            ASSERT_EQ(quick.Answer(), "200 /quick-" + std::to_string(i));
        }
        // Quiet after an answer: closed at the idle deadline, not before.
        const auto quietSince = std::chrono::steady_clock::now();
        EXPECT_EQ(quick.Answer(3000ms), "closed");
        EXPECT_GE(std::chrono::steady_clock::now() - quietSince, 250ms);
    }
    // A client that leaves right after its answer leaves no connection open.
    for (int i = 0; i < 20; ++i) {
        Peer gone(*mFront);
        gone.Send(Peer::Get("/gone"));
        ASSERT_EQ(gone.Answer(), "200 /gone");
    }
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (mFront->OpenConnections() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(mFront->OpenConnections(), 0);
}

}  // namespace
