#include "server/HttpFrontend.h"

#include <httplib.h>

#include "server/BackendServer.h"
#include "server/Protocol.h"

namespace server {

namespace {
constexpr size_t kMaxRequestBytes = 1 << 20;
}

HttpFrontend::HttpFrontend(BackendServer& backend) : mBackend(backend), mHttp(std::make_unique<httplib::Server>()) {
    mHttp->set_payload_max_length(kMaxRequestBytes);
    mHttp->set_keep_alive_max_count(1000);
    mHttp->set_tcp_nodelay(true);   // small replies must not wait for delayed acknowledgements
    for (protocol::CallKind kind : {protocol::CallKind::Login, protocol::CallKind::Standard, protocol::CallKind::Cloud}) {
        mHttp->Post(std::string(protocol::HttpPath(kind)), [this, kind](const httplib::Request& req, httplib::Response& res) {
            res.set_content(mBackend.HandleText(req.body, kind), "application/json");
        });
    }
}

HttpFrontend::~HttpFrontend() = default;

bool HttpFrontend::Bind(const std::string& host, int port) {
    if (port == 0) {
        mPort = mHttp->bind_to_any_port(host);
        return mPort > 0;
    }
    if (!mHttp->bind_to_port(host, port)) return false;
    mPort = port;
    return true;
}

void HttpFrontend::Run() { mHttp->listen_after_bind(); }

void HttpFrontend::Stop() { mHttp->stop(); }

bool HttpFrontend::IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") return true;
    unsigned a, b, c, d;
    char rest;
    if (std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4) return false;
    return a == 127 && b < 256 && c < 256 && d < 256;
}

}  // namespace server
