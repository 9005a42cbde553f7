#include "server/HttpConnections.h"

#include "server/HttpLibrary.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"
#include "server/Envelope.h"

namespace server {

using Clock = std::chrono::steady_clock;

struct HttpConnections::Connection {
    Connection(int socket, uint64_t connectionId, HttpFramingLimits limits, std::atomic<int>& openCount)
        : fd(socket), id(connectionId), framing(limits), open(openCount) {
        ++open;
    }
    ~Connection() {
        if (fd >= 0) ::close(fd);
        --open;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd;
    uint64_t id;                   // in the epoll set: an fd number is reused once closed
    std::string buffer;            // received, not yet served
    HttpRequestFraming framing;
    Clock::time_point since = Clock::now();   // start of the request, or of the idle wait
    int served = 0;
    bool continueSent = false;
    bool inSet = false;            // added to the epoll set once
    size_t counted = 0;            // what it adds to the armed connections' bytes
    std::string request;           // the whole request a worker serves
    std::atomic<int>& open;

    // What a request still arriving holds in memory.
    size_t Buffered() const { return buffer.capacity(); }
    bool Unfinished() const { return framing.Started() || !buffer.empty(); }
};

namespace {
constexpr size_t kReadChunk = 64 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// How long a worker that answered waits for the connection's next request: a client that sends
// again at once (a game's next call, a loop of calls) does within a few dozen microseconds.
constexpr auto kAwaitNext = std::chrono::microseconds(50);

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

// Writes all of `data`, then all of `more`, to a non-blocking socket before `deadline`, in one
// write where the socket takes it; false when it cannot.
bool SendAll(int fd, std::string_view data, Clock::time_point deadline, std::string_view more = {}) {
    while (!data.empty() || !more.empty()) {
        iovec parts[2] = {{const_cast<char*>(data.data()), data.size()}, {const_cast<char*>(more.data()), more.size()}};
        msghdr message{};
        message.msg_iov = data.empty() ? parts + 1 : parts;
        message.msg_iovlen = data.empty() || more.empty() ? 1 : 2;
        ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (sent > 0) {
            size_t taken = std::min(static_cast<size_t>(sent), data.size());
            data.remove_prefix(taken);
            more.remove_prefix(static_cast<size_t>(sent) - taken);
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


namespace {
constexpr uint64_t kStopId = 0;    // the stop pipe's event
constexpr uint64_t kReadyId = 1;   // the ready queue's eventfd
// One wake-up for the connection's next bytes, then out of the set until armed again.
constexpr uint32_t kArmedEvents = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
// How often the watcher looks at the deadlines at the least.
constexpr auto kWatchEvery = std::chrono::milliseconds(100);

bool Watch(int epoll, int op, int fd, uint32_t events, uint64_t id) {
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    return epoll_ctl(epoll, op, fd, &event) == 0;
}
}  // namespace

HttpConnections::HttpConnections(HttpConnectionSettings settings, Serve serve, Direct direct)
    : mSettings(settings), mServe(std::move(serve)), mDirect(std::move(direct)) {
    int fds[2] = {-1, -1};
    mEpoll = epoll_create1(EPOLL_CLOEXEC);
    mReadySignal = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const bool piped = pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0;
    mStopRead = fds[0];
    mStopWrite = fds[1];
    // Both signals stay readable until drained: the stop pipe never is, so every worker sees it.
    if (mEpoll < 0 || mReadySignal < 0 || !piped || !Watch(mEpoll, EPOLL_CTL_ADD, mStopRead, EPOLLIN, kStopId) ||
        !Watch(mEpoll, EPOLL_CTL_ADD, mReadySignal, EPOLLIN, kReadyId)) {
        for (int fd : {mEpoll, mReadySignal, mStopRead, mStopWrite})
            if (fd >= 0) ::close(fd);
        throw std::runtime_error("no epoll set for the HTTP front");
    }
    int threads = mSettings.threads > 0 ? mSettings.threads : static_cast<int>(std::thread::hardware_concurrency());
    if (threads < 1) threads = 1;
    mWatcher = std::thread([this] { WatchLoop(); });
    for (int i = 0; i < threads; ++i) mWorkers.emplace_back([this] { WorkLoop(); });
}

HttpConnections::~HttpConnections() {
    Stop();
    for (int fd : {mEpoll, mReadySignal, mStopRead, mStopWrite}) ::close(fd);
}

void HttpConnections::Stop() {
    if (mStopped) return;
    mStopped = true;
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWatcherWake.notify_all();
    Signal(mStopWrite);
    mWatcher.join();
    for (auto& worker : mWorkers) worker.join();
    std::lock_guard lock(mMutex);
    mArmed.clear();
    mReady.clear();
    mArmedBytes = 0;
}

void HttpConnections::Signal(int fd) {
    const uint64_t one = 1;
    (void)!::write(fd, &one, sizeof one);
}

void HttpConnections::Adopt(int socket) {
    int flags = fcntl(socket, F_GETFL, 0);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);   // small answers must not wait
    std::vector<Owned> closed;   // closed once the lock is let go
    std::lock_guard lock(mMutex);
    Owned connection = std::make_unique<Connection>(socket, mNextId++, mSettings.limits, mOpen);
    if (mStopping) {
        closed.push_back(std::move(connection));
        return;
    }
    EnforceCaps(0, nullptr, closed);
    ArmLocked(std::move(connection));
}

HttpConnections::Owned HttpConnections::Claim(uint64_t id) {
    std::lock_guard lock(mMutex);
    auto found = mArmed.find(id);
    if (found == mArmed.end()) return nullptr;
    Owned connection = std::move(found->second);
    mArmed.erase(found);
    mArmedBytes -= connection->counted;
    mBufferedBytes.store(static_cast<int64_t>(mArmedBytes), std::memory_order_relaxed);
    return connection;
}

void HttpConnections::ArmLocked(Owned connection) {
    const int op = connection->inSet ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
    if (!Watch(mEpoll, op, connection->fd, kArmedEvents, connection->id)) {
        engine::Log::Warning(std::string("HTTP: a connection could not be watched: ") + std::strerror(errno));
        return;   // closed
    }
    connection->inSet = true;
    connection->counted = connection->Buffered();
    mArmedBytes += connection->counted;
    mBufferedBytes.store(static_cast<int64_t>(mArmedBytes), std::memory_order_relaxed);
    const uint64_t id = connection->id;
    mArmed.emplace(id, std::move(connection));
}

void HttpConnections::ArmUnfinished(Owned connection) {
    std::vector<Owned> closed;   // closed once the lock is let go
    std::lock_guard lock(mMutex);
    if (mStopping) return;
    EnforceCaps(connection->Buffered(), &connection, closed);
    if (connection) ArmLocked(std::move(connection));
}

void HttpConnections::Arm(Owned connection) {
    std::lock_guard lock(mMutex);
    if (mStopping) {
        // Closed as it goes, outside the lock.
        std::vector<Owned> closed;
        closed.push_back(std::move(connection));
        return;
    }
    ArmLocked(std::move(connection));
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

HttpConnections::Scan HttpConnections::ScanBuffer(Connection& connection) {
    if (connection.buffer.empty()) return Scan::NeedMore;
    switch (connection.framing.Scan(connection.buffer)) {
        case HttpRequestFraming::Result::Complete: {
            size_t size = connection.framing.RequestSize();
            if (size == connection.buffer.size()) {
                connection.request.swap(connection.buffer);   // the common case: taken whole, not copied
                connection.buffer.clear();
            } else {
                connection.request = connection.buffer.substr(0, size);
                connection.buffer.erase(0, size);
            }
            // A large request's buffer is not kept for the idle wait that follows.
            if (connection.buffer.capacity() > 2 * kReadChunk) connection.buffer.shrink_to_fit();
            connection.framing.Reset();
            return Scan::Whole;
        }
        case HttpRequestFraming::Result::Refused: return Scan::Refused;
        case HttpRequestFraming::Result::NeedMore:
            // Grown once to the announced size, not doubled past it.
            if (size_t announced = connection.framing.AnnouncedSize(); announced > connection.buffer.capacity())
                connection.buffer.reserve(announced);
            if (connection.framing.WantsContinue() && !connection.continueSent) {
                connection.continueSent = true;
                SendAll(connection.fd, kContinue, Clock::now() + mSettings.writeTimeout);
            }
            return Scan::NeedMore;
    }
    return Scan::NeedMore;
}

HttpConnections::Scan HttpConnections::ReadAndScan(Connection& connection) {
    if (!ReadInto(connection)) return Scan::Gone;
    return ScanBuffer(connection);
}

void HttpConnections::RefuseFraming(Owned connection) {
    const int status = connection->framing.RefusalStatus();
    const std::string reason = connection->framing.RefusalReason();
    Refuse(std::move(connection), status, reason);
}

void HttpConnections::Refuse(Owned connection, int status, const std::string& reason) {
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

HttpConnections::Clock::time_point HttpConnections::DeadlineOf(const Connection& connection) const {
    return connection.since + (connection.Unfinished() ? mSettings.readTimeout : mSettings.idleTimeout);
}

void HttpConnections::EnforceCaps(size_t extraBytes, Owned* held, std::vector<Owned>& closed) {
    size_t buffered = mArmedBytes + extraBytes;
    int open = mOpen;   // the closed ones are destroyed after the lock is let go
    bool closedAny = false;
    for (;;) {
        const bool tooMany = open > mSettings.maxConnections;
        const bool tooMuch = buffered > mSettings.maxBufferedBytes;
        if (!tooMany && !tooMuch) break;
        // The oldest unfinished request; for too many connections, else the longest idle one (an
        // idle connection holds no request bytes).
        auto first = [](const Connection& a, const Connection& b) {
            return a.Unfinished() != b.Unfinished() ? a.Unfinished() : a.since < b.since;
        };
        auto candidate = [&](const Connection& c) { return tooMany || c.Unfinished(); };
        auto victim = mArmed.end();
        for (auto it = mArmed.begin(); it != mArmed.end(); ++it) {
            if (!candidate(*it->second)) continue;
            if (victim == mArmed.end() || first(*it->second, *victim->second)) victim = it;
        }
        const bool heldGoes = held && *held && candidate(**held) &&
                              (victim == mArmed.end() || first(**held, *victim->second));
        if (heldGoes) {
            buffered -= extraBytes;
            closed.push_back(std::move(*held));
        } else if (victim != mArmed.end()) {
            buffered -= victim->second->counted;
            mArmedBytes -= victim->second->counted;
            closed.push_back(std::move(victim->second));
            mArmed.erase(victim);
        } else {
            break;
        }
        --open;
        closedAny = true;
        mCapClosed.overConnections |= tooMany;
        mCapClosed.overBytes |= tooMuch;
        ++mCapClosed.count;
    }
    mBufferedBytes.store(static_cast<int64_t>(mArmedBytes), std::memory_order_relaxed);
    if (closedAny || mCapClosed.count > 0) LogCapClosed();
}

void HttpConnections::LogCapClosed() {
    // One line a second at most, however many a flood of clients makes the front close.
    const auto now = Clock::now();
    if (mCapClosed.count == 0 || now - mCapClosed.logged < std::chrono::seconds(1)) return;
    std::string why =
        mCapClosed.overConnections ? "over " + std::to_string(mSettings.maxConnections) + " open connections" : "";
    if (mCapClosed.overBytes)
        why += (why.empty() ? "over " : " and ") + std::to_string(mSettings.maxBufferedBytes >> 20) +
               " MiB of requests still arriving";
    engine::Log::Warning("HTTP: closed " + std::to_string(mCapClosed.count) +
                         " connection(s), the oldest unfinished request first: " + why);
    mCapClosed = {};
    mCapClosed.logged = now;
}

void HttpConnections::WorkLoop() {
    epoll_event event{};
    for (;;) {
        Owned mine;
        {
            std::lock_guard lock(mMutex);
            if (mStopping) return;
            if (!mReady.empty()) {
                mine = std::move(mReady.front());
                mReady.pop_front();
            }
        }
        if (mine) {
            ServeAll(std::move(mine));
            continue;
        }
        mIdleWorkers.fetch_add(1, std::memory_order_relaxed);
        const int woken = epoll_wait(mEpoll, &event, 1, -1);
        mIdleWorkers.fetch_sub(1, std::memory_order_relaxed);
        if (woken < 0 && errno != EINTR) {
            engine::Log::Error(std::string("HTTP: a worker cannot wait for its connections: ") + std::strerror(errno));
            return;
        }
        if (woken <= 0) continue;
        if (event.data.u64 == kStopId) return;
        if (event.data.u64 == kReadyId) {
            uint64_t count;
            (void)!::read(mReadySignal, &count, sizeof count);
            continue;   // the queue is looked at above
        }
        Owned connection = Claim(event.data.u64);
        if (!connection) continue;   // the watcher took it, or it is gone
        switch (ReadAndScan(*connection)) {
            case Scan::Whole: ServeAll(std::move(connection)); break;
            case Scan::Refused: RefuseFraming(std::move(connection)); break;
            case Scan::Gone: break;   // closed
            case Scan::NeedMore: ArmUnfinished(std::move(connection)); break;
        }
    }
}

void HttpConnections::WatchLoop() {
    std::unique_lock lock(mMutex);
    while (!mStopping) {
        const auto now = Clock::now();
        auto next = now + kWatchEvery;
        std::vector<Owned> due;
        for (auto it = mArmed.begin(); it != mArmed.end();) {
            const auto deadline = DeadlineOf(*it->second);
            if (deadline > now) {
                next = std::min(next, deadline);
                ++it;
                continue;
            }
            mArmedBytes -= it->second->counted;
            due.push_back(std::move(it->second));
            it = mArmed.erase(it);
        }
        mBufferedBytes.store(static_cast<int64_t>(mArmedBytes), std::memory_order_relaxed);
        if (mCapClosed.count > 0) LogCapClosed();
        if (due.empty()) {
            mWatcherWake.wait_until(lock, next);
            continue;
        }
        // Read one last time: a request that waited for a busy worker is queued for the first one
        // done; the rest are past their deadline.
        lock.unlock();
        std::vector<Owned> ready;
        for (Owned& connection : due) {
            switch (ReadAndScan(*connection)) {
                case Scan::Whole: ready.push_back(std::move(connection)); break;
                case Scan::Refused: RefuseFraming(std::move(connection)); break;
                case Scan::Gone: break;
                case Scan::NeedMore:
                    if (DeadlineOf(*connection) > Clock::now()) Arm(std::move(connection));   // it just started
                    else if (connection->Unfinished())
                        Refuse(std::move(connection), 408, "the request did not arrive in time");
                    break;   // idle too long: closed
            }
        }
        due.clear();
        lock.lock();
        for (Owned& connection : ready) mReady.push_back(std::move(connection));
        if (!ready.empty()) Signal(mReadySignal);
    }
}

void HttpConnections::ServeAll(Owned connection) {
    while (ServeOne(*connection)) {
        // A served connection may hold the next request already (pipelining), or get it soon.
        Scan scan = ScanBuffer(*connection);
        if (scan == Scan::NeedMore) scan = AwaitNext(*connection);
        if (scan == Scan::Whole) continue;
        if (scan == Scan::Refused) return RefuseFraming(std::move(connection));
        if (scan == Scan::Gone) return;   // closed
        connection->since = Clock::now();
        if (connection->Unfinished()) return ArmUnfinished(std::move(connection));
        return Arm(std::move(connection));
    }
}

HttpConnections::Scan HttpConnections::AwaitNext(Connection& connection) {
    // Only while another worker waits on the set: no other connection's request waits for this.
    if (mIdleWorkers.load(std::memory_order_relaxed) == 0) return Scan::NeedMore;
    const auto until = Clock::now() + kAwaitNext;
    for (;;) {
        if (!ReadInto(connection)) return Scan::Gone;
        // A request that is not whole in its first read goes on in the set, under the caps.
        if (!connection.buffer.empty()) return ScanBuffer(connection);
        if (Clock::now() >= until) return Scan::NeedMore;
        // The processor goes to any thread waiting for it (the writer of the calls, say, on a
        // busy machine); with none waiting this returns at once.
        sched_yield();
    }
}

bool HttpConnections::ServeOne(Connection& connection) {
    ++connection.served;
    bool closeConnection = connection.served >= mSettings.maxRequestsPerConnection;
    const auto deadline = Clock::now() + mSettings.writeTimeout;
    if (mDirect && !connection.continueSent) {
        DirectAnswer answer;
        bool answered = false;
        try {
            answered = mDirect(connection.request, closeConnection, answer);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("HTTP request failed: ") + e.what());
            return false;
        } catch (...) {
            engine::Log::Error("HTTP request failed");
            return false;
        }
        if (answered) {
            const bool sent = SendAll(connection.fd, answer.head, deadline, answer.body);
            std::string().swap(connection.request);   // no request's memory is kept while idle
            return sent && !answer.close && !closeConnection;
        }
    }
    BufferedRequest stream(connection.fd, connection.request, deadline, connection.continueSent);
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
    std::string().swap(connection.request);   // no request's memory is kept while idle
    connection.continueSent = false;
    return kept && !connectionClosed && !closeConnection && sent;
}

}  // namespace server
