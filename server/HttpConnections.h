// The connections of the HTTP front, and the threads that serve them. Every idle worker waits on
// the connections at once (one epoll set, each connection armed for one wake-up): the kernel
// wakes one worker for a connection with bytes, which reads them, gathers the request whole
// (HttpRequestFraming) and serves it itself, with no hand-over to another thread; a request still
// arriving goes back into the set and holds no worker. Only then is the request answered from
// memory and the answer written with a deadline. A watcher thread keeps the deadlines: a
// connection past its own is read one last time (a request that waited for a busy worker is
// queued for the first one done), then answered 408 or closed. So a client that sends slowly, or
// sends nothing on a kept-alive connection, holds no worker: it costs a buffer until its
// deadline.
// A worker that served a request waits a few microseconds for the connection's next one before it
// gives the connection back to the set (only while another worker is idle, so no other connection
// waits for it): a client that sends again at once is served without the set's round trip and
// another worker's wake-up. Requests the front answers itself (`Direct`) skip the HTTP library.
// Open connections and the request bytes buffered across them are capped: past either cap the
// oldest unfinished request is closed first (then the longest idle connection), with a logged
// line, so that new requests such as logins keep being answered.
//
//   HttpConnections connections(settings, serve, direct);   // serve: runs one buffered request
//   connections.Adopt(socket);                        // from the accepting thread
//   connections.Stop();                               // closes everything, joins the threads
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/HttpRequestFraming.h"

namespace httplib {
class Stream;
}

namespace server {

struct HttpConnectionSettings {
    int threads = 0;                                   // workers; 0: one per core
    std::chrono::milliseconds readTimeout{5000};       // for a whole request, from its first byte
    std::chrono::milliseconds writeTimeout{5000};      // for a whole answer
    std::chrono::milliseconds idleTimeout{5000};       // between requests on a kept-alive connection
    int maxRequestsPerConnection = 100;
    int maxConnections = 1024;                          // open at once, served or not
    size_t maxBufferedBytes = size_t{64} << 20;         // of requests still arriving, over all connections
    HttpFramingLimits limits;
};

class HttpConnections {
public:
    // Serves one request read from `stream` and writes its answer there; `closeConnection` asks
    // to end the connection after it. False, or `connectionClosed` set, ends the connection.
    using Serve = std::function<bool(httplib::Stream& stream, bool closeConnection, bool& connectionClosed)>;
    // An answer written without the HTTP library: its head and body go out in one write.
    struct DirectAnswer {
        std::string head;
        std::string body;
        bool close = false;   // the connection ends after it
    };
    // Answers one whole `request` itself when it can; false leaves it to `Serve`.
    using Direct = std::function<bool(std::string_view request, bool closeConnection, DirectAnswer& answer)>;

    HttpConnections(HttpConnectionSettings settings, Serve serve, Direct direct = nullptr);
    ~HttpConnections();
    HttpConnections(const HttpConnections&) = delete;
    HttpConnections& operator=(const HttpConnections&) = delete;

    // Takes over an accepted socket; it is closed here when its client is done.
    void Adopt(int socket);
    void Stop();
    int Threads() const { return static_cast<int>(mWorkers.size()); }
    int OpenConnections() const { return mOpen; }
    // What the requests still arriving hold in memory (the buffered-bytes cap's count).
    int64_t BufferedBytes() const { return mBufferedBytes.load(std::memory_order_relaxed); }

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;
    using Owned = std::unique_ptr<Connection>;
    enum class Scan { Whole, NeedMore, Refused, Gone };

    void WorkLoop();
    void WatchLoop();
    // Takes a connection out of the set for this thread; none when it is gone or taken.
    Owned Claim(uint64_t id);
    // Reads what the socket has (false when the client is gone), and looks for a whole request.
    bool ReadInto(Connection& connection);
    Scan ScanBuffer(Connection& connection);
    Scan ReadAndScan(Connection& connection);
    // After an answer: the connection's next request if it comes within a few microseconds.
    Scan AwaitNext(Connection& connection);
    // Serves the whole request in `connection`, and any next one it already holds.
    void ServeAll(Owned connection);
    // Serves one whole request; whether the connection stays open.
    bool ServeOne(Connection& connection);
    // Puts a connection back into the set for its next bytes (ArmLocked: under mMutex).
    void Arm(Owned connection);
    void ArmLocked(Owned connection);
    // The same for a connection whose request is still arriving, under the caps.
    void ArmUnfinished(Owned connection);
    void Refuse(Owned connection, int status, const std::string& reason);
    void RefuseFraming(Owned connection);
    // The connection's deadline: for the rest of its request, or for the idle wait.
    Clock::time_point DeadlineOf(const Connection& connection) const;
    // Under mMutex: closes armed connections, the oldest unfinished request first, until both
    // caps hold counting `extraBytes` of a connection a thread holds; `held`, when given, is a
    // candidate too and reset when it goes.
    void EnforceCaps(size_t extraBytes, Owned* held, std::vector<Owned>& closed);
    void LogCapClosed();
    void Signal(int fd);

    HttpConnectionSettings mSettings;
    std::atomic<int> mOpen{0};   // every connection alive, wherever it is
    std::atomic<int64_t> mBufferedBytes{0};
    Serve mServe;
    Direct mDirect;
    std::atomic<int> mIdleWorkers{0};   // waiting on the set
    int mEpoll = -1;
    int mStopRead = -1, mStopWrite = -1;   // readable once stopping: wakes every worker
    int mReadySignal = -1;                  // an eventfd: a request is queued in mReady
    bool mStopped = false;

    std::mutex mMutex;   // guards what follows
    bool mStopping = false;
    uint64_t mNextId = 2;                                     // 0 and 1 name the two signals
    std::unordered_map<uint64_t, Owned> mArmed;               // waiting for bytes, held by no thread
    size_t mArmedBytes = 0;                                   // what mArmed's unfinished requests hold
    std::deque<Owned> mReady;                                 // whole requests the watcher found
    std::condition_variable mWatcherWake;
    struct CapClosed {                                        // closed past a cap, not yet logged
        int count = 0;
        bool overConnections = false;
        bool overBytes = false;
        Clock::time_point logged;
    } mCapClosed;
    std::thread mWatcher;
    std::vector<std::thread> mWorkers;
};

}  // namespace server
