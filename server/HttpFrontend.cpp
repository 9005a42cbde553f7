#include "server/HttpFrontend.h"

#include "server/HttpLibrary.h"


#include <sys/socket.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/CallMetrics.h"
#include "server/HttpPlainPost.h"
#include "server/OpsEndpoints.h"
#include "server/Protocol.h"

namespace server {

namespace {
// The accepting thread hands each socket on at once; HttpConnections does the rest.
class HandOver : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};
}  // namespace

// The library's server with its connection handling replaced: it parses and answers a request
// that HttpConnections gathered, never reading a socket itself. The calls' plain POSTs are
// answered without it (HttpPlainPost.h), alike: they pass by any logger or routing hook of the
// library's, so none is set here.
class FrontServer : public httplib::Server {
public:
    // Answers the envelope text of a call to one of the calls' paths.
    using Calls = std::function<std::string(protocol::CallKind kind, std::string_view body)>;

    FrontServer(HttpConnectionSettings settings, Calls calls)
        : mCalls(std::move(calls)),
          mKeepAlive{std::max<long>(1, static_cast<long>(settings.idleTimeout.count() / 1000)),
                     std::max<long>(1, settings.maxRequestsPerConnection)},
          mConnections(
              settings,
              [this](httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
                  return process_request(stream, closeConnection, connectionClosed, nullptr);
              },
              [this](std::string_view request, bool closeConnection, HttpConnections::DirectAnswer& answer) {
                  return AnswerPlainPost(request, closeConnection, answer);
              }) {
        new_task_queue = [] { return new HandOver; };
        // The library calls this for the socket it binds and listens on.
        set_socket_options([this](socket_t socket) {
            httplib::default_socket_options(socket);
            mListening = socket;
        });
        set_payload_max_length(settings.limits.maxBodyBytes);
        set_keep_alive_max_count(static_cast<size_t>(std::max(1, settings.maxRequestsPerConnection)));
        set_keep_alive_timeout(mKeepAlive.timeoutSeconds);
        for (protocol::CallKind kind : kCallKinds)
            Post(std::string(protocol::HttpPath(kind)), [this, kind](const httplib::Request& req, httplib::Response& res) {
                res.set_content(mCalls(kind, req.body), "application/json");
            });
    }
    ~FrontServer() override { mConnections.Stop(); }

    HttpConnections& Connections() { return mConnections; }
    // The socket last bound, -1 before.
    int Listening() const { return mListening; }

protected:
    bool process_and_close_socket(socket_t socket) override {
        mConnections.Adopt(socket);
        return true;
    }

private:
    static constexpr protocol::CallKind kCallKinds[] = {protocol::CallKind::Login, protocol::CallKind::Standard,
                                                        protocol::CallKind::Cloud};

    bool AnswerPlainPost(std::string_view request, bool closeConnection, HttpConnections::DirectAnswer& answer) {
        const std::optional<PlainPost> post = ReadPlainPost(request);
        if (!post) return false;
        for (protocol::CallKind kind : kCallKinds) {
            if (post->target != protocol::HttpPath(kind)) continue;
            answer.body = mCalls(kind, post->body);
            answer.close = closeConnection || post->closeAsked;
            AppendJsonAnswerHead(answer.head, answer.body.size(), answer.close, mKeepAlive);
            return true;
        }
        return false;
    }

    Calls mCalls;
    KeepAliveTerms mKeepAlive;
    HttpConnections mConnections;
    int mListening = -1;
};

HttpFrontend::HttpFrontend(BackendServer& backend, HttpConnectionSettings settings)
    : mBackend(backend),
      mCalls(std::make_unique<CallMetrics>(backend.AnsweredNames())),
      mHttp(std::make_unique<FrontServer>(settings, [this](protocol::CallKind kind, std::string_view body) {
          return mBackend.HandleText(body, kind, mCalls.get());
      })) {
    FrontGauges gauges{[this] { return static_cast<int64_t>(mHttp->Connections().OpenConnections()); },
                       [this] { return mHttp->Connections().BufferedBytes(); }};
    AddOpsEndpoints(*mHttp, mBackend, *mCalls, std::move(gauges));
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::Threads() const { return mHttp->Connections().Threads(); }

bool HttpFrontend::Bind(const std::string& host, int port) {
    if (port == 0) {
        mPort = mHttp->bind_to_any_port(host);
        if (mPort <= 0) return false;
    } else {
        if (!mHttp->bind_to_port(host, port)) return false;
        mPort = port;
    }
    // The system's build of the library listens with its own backlog; listening again sets ours.
    if (mHttp->Listening() >= 0 && ::listen(mHttp->Listening(), CPPHTTPLIB_LISTEN_BACKLOG) != 0)
        engine::Log::Warning("HTTP: the listening socket keeps the library's backlog");
    return true;
}

void HttpFrontend::Run() {
    mHttp->listen_after_bind();
    mHttp->Connections().Stop();
}

void HttpFrontend::Stop() { mHttp->stop(); }

bool HttpFrontend::IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") return true;
    unsigned a, b, c, d;
    char rest;
    if (std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4) return false;
    return a == 127 && b < 256 && c < 256 && d < 256;
}

}  // namespace server
