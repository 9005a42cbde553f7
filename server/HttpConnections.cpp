#include "server/HttpConnections.h"

#include "server/HttpLibrary.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


#include <algorithm>
#include <cerrno>

#include "engine/Log.h"
#include "server/Envelope.h"

namespace server {

using Clock = std::chrono::steady_clock;

struct HttpConnections::Connection {
    Connection(int socket, HttpFramingLimits limits, std::atomic<int>& openCount)
        : fd(socket), framing(limits), open(openCount) {
        ++open;
    }
    ~Connection() {
        if (fd >= 0) ::close(fd);
        --open;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd;
    std::string buffer;            // received, not yet served
    HttpRequestFraming framing;
    Clock::time_point since = Clock::now();   // start of the request, or of the idle wait
    int served = 0;
    bool continueSent = false;
    std::string request;           // the whole request a worker serves
    std::atomic<int>& open;

    // What a request still arriving holds in memory.
    size_t Buffered() const { return buffer.capacity(); }
    bool Unfinished() const { return framing.Started() || !buffer.empty(); }
};

namespace {
constexpr size_t kReadChunk = 64 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

void Address(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int got = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                   : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (got != 0) return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

// Writes all of `data` to a non-blocking socket before `deadline`; false when it cannot.
bool SendAll(int fd, std::string_view data, Clock::time_point deadline) {
    while (!data.empty()) {
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            data.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    }
    return true;
}

// One gathered request, read from memory; the answer goes to the socket under one deadline.
class BufferedRequest : public httplib::Stream {
public:
    BufferedRequest(int fd, std::string_view request, Clock::time_point deadline, bool continueSent)
        : mFd(fd), mRequest(request), mDeadline(deadline), mSwallowContinue(continueSent) {}

    using httplib::Stream::write;
    bool is_readable() const override { return mPos < mRequest.size(); }
    bool is_writable() const override { return !mFailed; }
    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, mRequest.size() - mPos);
        std::copy_n(mRequest.data() + mPos, n, ptr);
        mPos += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        std::string_view data(ptr, size);
        if (mSwallowContinue) {
            // The watch answered "100 Continue" already; the library's own would come twice.
            mSwallowContinue = false;
            if (data == kContinue) return static_cast<ssize_t>(size);
        }
        if (mFailed) return -1;
        mAnswer.append(data);   // sent whole by Flush: one segment for a small answer
        return static_cast<ssize_t>(size);
    }
    // Sends the answer gathered; false when it cannot go before the deadline.
    bool Flush() {
        if (!mFailed && !SendAll(mFd, mAnswer, mDeadline)) mFailed = true;
        std::string().swap(mAnswer);
        return !mFailed;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(mFd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(mFd, false, ip, port); }
    socket_t socket() const override { return mFd; }
    bool Failed() const { return mFailed; }

private:
    int mFd;
    std::string_view mRequest;
    size_t mPos = 0;
    Clock::time_point mDeadline;
    bool mSwallowContinue;
    bool mFailed = false;
    std::string mAnswer;
};

const char* StatusText(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 501: return "Not Implemented";
    }
    return "Error";
}
}  // namespace

HttpConnections::HttpConnections(HttpConnectionSettings settings, Serve serve)
    : mSettings(settings), mServe(std::move(serve)) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the HTTP reader");
    mWakeRead = fds[0];
    mWakeWrite = fds[1];
    int threads = mSettings.threads > 0 ? mSettings.threads : static_cast<int>(std::thread::hardware_concurrency());
    if (threads < 1) threads = 1;
    mWatcher = std::thread([this] { WatchLoop(); });
    for (int i = 0; i < threads; ++i) mWorkers.emplace_back([this] { WorkLoop(); });
}

HttpConnections::~HttpConnections() {
    Stop();
    ::close(mWakeRead);
    ::close(mWakeWrite);
}

void HttpConnections::Stop() {
    if (mStopped) return;
    mStopped = true;
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWorkToDo.notify_all();
    mWatcherWanted.notify_all();
    Wake();
    mWatcher.join();
    for (auto& worker : mWorkers) worker.join();
    mIncoming.clear();
    mReady.clear();
    mReading.clear();
    mFound.clear();
}

void HttpConnections::Wake() {
    char byte = 1;
    (void)!::write(mWakeWrite, &byte, 1);
}

void HttpConnections::Adopt(int socket) {
    int flags = fcntl(socket, F_GETFL, 0);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);   // small answers must not wait
    auto connection = std::make_unique<Connection>(socket, mSettings.limits, mOpen);
    {
        std::lock_guard lock(mMutex);
        if (mStopping) return;   // closed as it goes
        mIncoming.push_back(std::move(connection));
    }
    Wake();
}

void HttpConnections::Return(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mMutex);
        if (mStopping) return;
        mIncoming.push_back(std::move(connection));
    }
    Wake();
}

bool HttpConnections::ReadInto(Connection& connection) {
    char chunk[kReadChunk];
    for (;;) {
        ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            if (connection.buffer.empty()) connection.since = Clock::now();
            connection.buffer.append(chunk, static_cast<size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool HttpConnections::TakeRequest(std::unique_ptr<Connection>& connection) {
    switch (connection->framing.Scan(connection->buffer)) {
        case HttpRequestFraming::Result::Complete: {
            size_t size = connection->framing.RequestSize();
            connection->request = connection->buffer.substr(0, size);
            connection->buffer.erase(0, size);
            // A large request's buffer is not kept for the idle wait that follows.
            if (connection->buffer.capacity() > 2 * kReadChunk) connection->buffer.shrink_to_fit();
            connection->framing.Reset();
            mFound.push_back(std::move(connection));
            return true;
        }
        case HttpRequestFraming::Result::Refused: {
            int status = connection->framing.RefusalStatus();
            std::string reason = connection->framing.RefusalReason();
            Refuse(std::move(connection), status, reason);
            return true;
        }
        case HttpRequestFraming::Result::NeedMore:
            // Grown once to the announced size, not doubled past it.
            if (size_t announced = connection->framing.AnnouncedSize(); announced > connection->buffer.capacity())
                connection->buffer.reserve(announced);
            if (connection->framing.WantsContinue() && !connection->continueSent) {
                connection->continueSent = true;
                SendAll(connection->fd, kContinue, Clock::now() + mSettings.writeTimeout);
            }
            return false;
    }
    return false;
}

void HttpConnections::Refuse(std::unique_ptr<Connection> connection, int status, const std::string& reason) {
    engine::Log::Warning("HTTP request refused (" + std::to_string(status) + "): " + reason);
    std::string name = status == 413 ? "RequestTooLarge" : status == 408 ? "RequestTimeout" : "InvalidRequest";
    std::string body = ErrorReply("", protocol::kBackendError, name, "The request was refused: " + reason).dump();
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body;
    // A short answer into the socket's buffer; reading stops here, whatever the client still sends.
    SendAll(connection->fd, answer, Clock::now() + std::chrono::milliseconds(100));
    ::shutdown(connection->fd, SHUT_WR);
}

void HttpConnections::WatchPass() {
    std::vector<pollfd>& polled = mPolled;
    std::vector<std::unique_ptr<Connection>> arrived;
    {
        std::lock_guard lock(mMutex);
        arrived.swap(mIncoming);
    }
    for (auto& connection : arrived) {
        connection->since = Clock::now();
        // A served connection may hold the next request already (pipelining).
        if (!connection->buffer.empty() && TakeRequest(connection)) continue;
        mReading.push_back(std::move(connection));
    }

    auto now = Clock::now();
    auto wait = std::chrono::milliseconds(1000);
    for (const auto& connection : mReading) {
        auto limit = connection->framing.Started() ? mSettings.readTimeout : mSettings.idleTimeout;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(connection->since + limit - now);
        wait = std::clamp(left, std::chrono::milliseconds(0), wait);
    }
    polled.assign(1, pollfd{mWakeRead, POLLIN, 0});
    for (const auto& connection : mReading) polled.push_back(pollfd{connection->fd, POLLIN, 0});
    // A pipelined request found above is served at once; the pass only looks at the others.
    const int timeout = mFound.empty() ? static_cast<int>(wait.count()) + 1 : 0;
    if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) return;
    if (polled[0].revents) {
        char drain[256];
        while (::read(mWakeRead, drain, sizeof drain) > 0) {
        }
    }

    now = Clock::now();
    // What the requests still arriving hold, kept under the cap as this pass reads: a
    // connection past it waits in the kernel until older requests make room.
    int64_t buffered = 0;
    for (const auto& connection : mReading) buffered += static_cast<int64_t>(connection->Buffered());
    const auto cap = static_cast<int64_t>(mSettings.maxBufferedBytes);
    bool starved = false;
    std::vector<std::unique_ptr<Connection>> still;
    still.reserve(mReading.size());
    // Each pass starts one further on, so that no connection always comes last.
    const size_t count = mReading.size();
    const size_t first = count ? mNextFirst++ % count : 0;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = (first + k) % count;
        auto& connection = mReading[i];
        if (polled[i + 1].revents != 0 && buffered >= cap) {
            starved = true;
        } else if (polled[i + 1].revents != 0) {
            const auto held = static_cast<int64_t>(connection->Buffered());
            if (!ReadInto(*connection)) {   // the client is gone: closed
                buffered -= held;
                continue;
            }
            buffered += static_cast<int64_t>(connection->Buffered()) - held;
            const auto read = static_cast<int64_t>(connection->Buffered());
            if (TakeRequest(connection)) {
                buffered -= read;
                continue;
            }
            buffered += static_cast<int64_t>(connection->Buffered()) - read;
        }
        if (connection->framing.Started() || !connection->buffer.empty()) {
            if (now - connection->since > mSettings.readTimeout) {
                Refuse(std::move(connection), 408, "the request did not arrive in time");
                continue;
            }
        } else if (now - connection->since > mSettings.idleTimeout) {
            continue;   // idle too long: closed
        }
        still.push_back(std::move(connection));
    }
    mReading.swap(still);
    EnforceCaps(starved ? kReadChunk : 0);
    size_t held = 0;
    for (const auto& connection : mReading) held += connection->Buffered();
    mBufferedBytes.store(static_cast<int64_t>(held), std::memory_order_relaxed);
}

void HttpConnections::EnforceCaps(size_t room) {
    size_t buffered = room;
    for (const auto& connection : mReading) buffered += connection->Buffered();
    int& closed = mCapClosed.count;
    bool& overConnections = mCapClosed.overConnections;
    bool& overBytes = mCapClosed.overBytes;
    while (!mReading.empty()) {
        const bool tooMany = mOpen > mSettings.maxConnections;
        const bool tooMuch = buffered > mSettings.maxBufferedBytes;
        if (!tooMany && !tooMuch) break;
        overConnections |= tooMany;
        overBytes |= tooMuch;
        // The oldest unfinished request; for too many connections, else the longest idle one (an
        // idle connection holds no request bytes).
        auto first = [](const Connection& a, const Connection& b) {
            return a.Unfinished() != b.Unfinished() ? a.Unfinished() : a.since < b.since;
        };
        auto victim = mReading.end();
        for (auto it = mReading.begin(); it != mReading.end(); ++it) {
            if (!tooMany && !(*it)->Unfinished()) continue;
            if (victim == mReading.end() || first(**it, **victim)) victim = it;
        }
        if (victim == mReading.end()) break;
        buffered -= (*victim)->Buffered();
        mReading.erase(victim);   // closed
        ++closed;
    }
    // One line a second at most, however many a flood of clients makes the front close.
    const auto now = Clock::now();
    if (closed == 0 || now - mCapClosed.logged < std::chrono::seconds(1)) return;
    std::string why = overConnections ? "over " + std::to_string(mSettings.maxConnections) + " open connections" : "";
    if (overBytes)
        why += (why.empty() ? "over " : " and ") + std::to_string(mSettings.maxBufferedBytes >> 20) +
               " MiB of requests still arriving";
    engine::Log::Warning("HTTP: closed " + std::to_string(closed) + " connection(s), the oldest unfinished request first: " +
                         why);
    mCapClosed = {};
    mCapClosed.logged = now;
}

void HttpConnections::HandOffWatch() {
    if (mLeading || mStopping) return;
    if (mIdle > 0)
        mWorkToDo.notify_one();
    else
        mWatcherWanted.notify_one();
}

void HttpConnections::WorkLoop() {
    std::unique_lock lock(mMutex);
    for (;;) {
        if (mStopping) return;
        std::unique_ptr<Connection> mine;
        if (!mReady.empty()) {
            mine = std::move(mReady.front());
            mReady.pop_front();
            HandOffWatch();
        } else if (!mLeading) {
            mLeading = true;
            while (mFound.empty() && !mStopping) {
                lock.unlock();
                WatchPass();
                lock.lock();
            }
            mLeading = false;
            if (mStopping) return;
            // The first request found is served here; the others go to idle workers, and the
            // watch to the next one.
            mine = std::move(mFound.front());
            for (size_t i = 1; i < mFound.size(); ++i) {
                mReady.push_back(std::move(mFound[i]));
                mWorkToDo.notify_one();
            }
            mFound.clear();
            HandOffWatch();
        } else {
            ++mIdle;
            if (mWatcherLeads) Wake();   // the watcher hands the watch back to an idle worker
            mWorkToDo.wait(lock);
            --mIdle;
            continue;
        }
        lock.unlock();
        ServeOne(std::move(mine));
        lock.lock();
    }
}

void HttpConnections::WatchLoop() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWatcherWanted.wait(lock, [this] { return mStopping || (!mLeading && mIdle == 0); });
        if (mStopping) return;
        mLeading = mWatcherLeads = true;
        // Every worker is busy: what this finds waits for the first of them to be done.
        while (!mStopping && mIdle == 0) {
            lock.unlock();
            WatchPass();
            lock.lock();
            for (auto& connection : mFound) {
                mReady.push_back(std::move(connection));
                mWorkToDo.notify_one();
            }
            mFound.clear();
        }
        mLeading = mWatcherLeads = false;
        HandOffWatch();
    }
}

void HttpConnections::ServeOne(std::unique_ptr<Connection> connection) {
    ++connection->served;
    bool closeConnection = connection->served >= mSettings.maxRequestsPerConnection;
    BufferedRequest stream(connection->fd, connection->request, Clock::now() + mSettings.writeTimeout,
                           connection->continueSent);
    bool connectionClosed = false;
    bool kept = false;
    try {
        kept = mServe(stream, closeConnection, connectionClosed);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("HTTP request failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("HTTP request failed");
    }
    const bool sent = stream.Flush();
    std::string().swap(connection->request);   // no request's memory is kept while idle
    connection->continueSent = false;
    if (!kept || connectionClosed || closeConnection || !sent) return;   // closed
    Return(std::move(connection));
}

}  // namespace server
