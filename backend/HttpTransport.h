// brackmoor-server over HTTP on loopback: each send is one POST of the envelope to /login,
// /call or /cloud, made by a small pool of worker threads with kept-alive connections, so the
// frame never waits. A send that cannot reach the server answers with a backend error
// ("ConnectionFailed", code -1), and so does one that has no whole answer within its deadline
// (30 s from the send, logins too: a watchdog stops a backend that answers a byte at a time) or
// whose answer passes 4 MiB (it is not read further).
//
// Only loopback addresses are accepted: session tickets travel in the clear.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/Transport.h"

namespace httplib {
class Client;
}

class HttpTransport : public Transport {
public:
    struct Address {
        std::string host;
        int port = 0;
    };
    // "http://127.0.0.1:8080" (an optional trailing "/"); none for another form or a host that
    // is not loopback, with the reason in `error`.
    static std::optional<Address> ParseUrl(const std::string& url, std::string& error);

    struct Limits {
        std::chrono::milliseconds callDeadline{30000};   // the whole call, from its send
        size_t maxAnswerBytes = size_t{4} << 20;
        // The shipped limits; tests of the game binary shorten the deadline with the test-only
        // variable BRACKMOOR_TEST_CALL_DEADLINE_MS.
        static Limits FromEnvironment();
    };

    explicit HttpTransport(Address address, int workers = 2, Limits limits = Limits::FromEnvironment());
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override;
    std::string Describe() const override;

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        std::string path;
        std::string body;
        std::string callId;
        std::shared_ptr<TransportReply> reply;
        Clock::time_point deadline;
    };
    // What a worker is sending, for the watchdog.
    struct Slot {
        httplib::Client* client = nullptr;
        bool active = false;
        bool expired = false;
        Clock::time_point deadline;
    };
    void Work(size_t slot);
    void Watch();
    std::string Failure(const Job& job, const std::string& message) const;

    Address mAddress;
    Limits mLimits;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mWatchWake;
    std::deque<Job> mJobs;
    std::vector<Slot> mSlots;
    bool mStopping = false;
    std::vector<std::thread> mWorkers;
    std::thread mWatchdog;
};
