// HTTP in front of a BackendServer: POST /login, /call and /cloud, each taking and
// answering the JSON envelope. Meant for loopback use by the game's HTTP transport. GET /health
// and GET /metrics serve operators (OpsEndpoints.h); the calls are counted by the cloud
// functions registered before the front is made, any later one under "other".
//
// The HTTP library accepts the connections and parses each request but the calls' plain POSTs,
// which the front answers itself, alike (HttpPlainPost.h); HttpConnections gathers
// every request whole before a worker runs it, under the settings' caps and deadlines (the
// body cap holds for chunked bodies too, a slow or idle client holds no worker).
#pragma once
#include <memory>
#include <string>

#include "server/HttpConnections.h"

namespace server {

class BackendServer;
class CallMetrics;
class FrontServer;

class HttpFrontend {
public:
    explicit HttpFrontend(BackendServer& backend, HttpConnectionSettings settings = {});
    ~HttpFrontend();
    HttpFrontend(const HttpFrontend&) = delete;
    HttpFrontend& operator=(const HttpFrontend&) = delete;

    // Binds host:port (port 0 picks a free one); false when the address cannot be bound.
    bool Bind(const std::string& host, int port);
    int Port() const { return mPort; }
    int Threads() const;
    // Serves until Stop(); call after Bind.
    void Run();
    // Safe from another thread or a signal-watching thread.
    void Stop();

    // Whether a host text names a loopback address (127.0.0.0/8, ::1, "localhost").
    static bool IsLoopback(const std::string& host);

private:
    BackendServer& mBackend;
    std::unique_ptr<CallMetrics> mCalls;   // outlives the serving threads
    std::unique_ptr<FrontServer> mHttp;
    int mPort = 0;
};

}  // namespace server
