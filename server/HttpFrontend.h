// HTTP in front of a BackendServer: POST /login, /call and /cloud, each taking and
// answering the JSON envelope. Meant for loopback use by the game's HTTP transport.
#pragma once
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class BackendServer;

class HttpFrontend {
public:
    explicit HttpFrontend(BackendServer& backend);
    ~HttpFrontend();
    HttpFrontend(const HttpFrontend&) = delete;
    HttpFrontend& operator=(const HttpFrontend&) = delete;

    // Binds host:port (port 0 picks a free one); false when the address cannot be bound.
    bool Bind(const std::string& host, int port);
    int Port() const { return mPort; }
    // Serves until Stop(); call after Bind.
    void Run();
    // Safe from another thread or a signal-watching thread.
    void Stop();

    // Whether a host text names a loopback address (127.0.0.0/8, ::1, "localhost").
    static bool IsLoopback(const std::string& host);

private:
    BackendServer& mBackend;
    std::unique_ptr<httplib::Server> mHttp;
    int mPort = 0;
};

}  // namespace server
