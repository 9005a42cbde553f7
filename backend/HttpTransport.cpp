#include "backend/HttpTransport.h"

#include "server/HttpLibrary.h"


#include <charconv>

#include "server/HttpFrontend.h"

namespace {
constexpr time_t kConnectSeconds = 3;
constexpr time_t kReadSeconds = 15;
}  // namespace

std::optional<HttpTransport::Address> HttpTransport::ParseUrl(const std::string& url, std::string& error) {
    constexpr std::string_view scheme = "http://";
    std::string_view rest = url;
    if (rest.substr(0, scheme.size()) != scheme) {
        error = "the backend address must start with http://";
        return std::nullopt;
    }
    rest.remove_prefix(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    auto colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        error = "the backend address needs a host and a port (http://127.0.0.1:PORT)";
        return std::nullopt;
    }
    Address address;
    address.host = std::string(rest.substr(0, colon));
    std::string_view portText = rest.substr(colon + 1);
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), address.port);
    if (ec != std::errc() || end != portText.data() + portText.size() || address.port <= 0 || address.port > 65535) {
        error = "the backend port must be a number from 1 to 65535";
        return std::nullopt;
    }
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
        address.host = address.host.substr(1, address.host.size() - 2);
    if (!server::HttpFrontend::IsLoopback(address.host)) {
        error = "the backend must be on a loopback address, not '" + address.host + "'";
        return std::nullopt;
    }
    return address;
}

HttpTransport::HttpTransport(Address address, int workers) : mAddress(std::move(address)) {
    if (workers < 1) workers = 1;
    for (int i = 0; i < workers; ++i) mWorkers.emplace_back([this] { Work(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    for (auto& worker : mWorkers) worker.join();
}

std::string HttpTransport::Describe() const {
    return "http://" + mAddress.host + ":" + std::to_string(mAddress.port);
}

std::shared_ptr<TransportReply> HttpTransport::Send(const TransportCall& call) {
    auto reply = std::make_shared<TransportReply>();
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back({std::string(protocol::HttpPath(call.Kind)), call.EnvelopeText(), call.CallId, reply});
    }
    mWake.notify_one();
    return reply;
}

void HttpTransport::Work() {
    httplib::Client client(mAddress.host, mAddress.port);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kReadSeconds, 0);
    client.set_write_timeout(kReadSeconds, 0);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
            if (mStopping) return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        auto result = client.Post(job.path, job.body, "application/json");
        if (!result) {
            job.reply->Deliver(TransportFailureText(job.callId, "The backend could not be reached (" +
                                                                    httplib::to_string(result.error()) + ")"),
                               0, true);
        } else if (result->status != 200) {
            job.reply->Deliver(TransportFailureText(job.callId, "The backend answered HTTP status " +
                                                                    std::to_string(result->status)),
                               0, true);
        } else {
            job.reply->Deliver(result->body);
        }
    }
}
