// brackmoor-server over HTTP on loopback: each send is one POST of the envelope to /login,
// /call or /cloud, made by a small pool of worker threads with kept-alive connections, so the
// frame never waits. A send that cannot reach the server answers with a backend error
// ("ConnectionFailed", code -1).
//
// Only loopback addresses are accepted: session tickets travel in the clear.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/Transport.h"

class HttpTransport : public Transport {
public:
    struct Address {
        std::string host;
        int port = 0;
    };
    // "http://127.0.0.1:8080" (an optional trailing "/"); none for another form or a host that
    // is not loopback, with the reason in `error`.
    static std::optional<Address> ParseUrl(const std::string& url, std::string& error);

    explicit HttpTransport(Address address, int workers = 2);
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override;
    std::string Describe() const override;

private:
    struct Job {
        std::string path;
        std::string body;
        std::string callId;
        std::shared_ptr<TransportReply> reply;
    };
    void Work();

    Address mAddress;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Job> mJobs;
    bool mStopping = false;
    std::vector<std::thread> mWorkers;
};
