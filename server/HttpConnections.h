// The connections of the HTTP front, and the threads that serve them. One thread at a time, the
// leader, watches every open connection and gathers each request whole (HttpRequestFraming);
// only then is the request answered from memory and the answer written with a deadline. An idle
// worker leads: when it finds a whole request it hands the watch to the next idle worker and
// serves the request itself, with no wake-up in between. While every worker is busy a watcher
// thread leads instead and queues what it finds, so deadlines and caps keep running. So a client
// that sends slowly, or sends nothing on a kept-alive connection, holds no worker: it costs a
// buffer until its deadline, and then it is answered 408 or closed.
// Open connections and the request bytes buffered across them are capped: past either cap the
// oldest unfinished request is closed first (then the longest idle connection), with a logged
// line, so that new requests such as logins keep being answered.
//
//   HttpConnections connections(settings, serve);   // serve: runs one buffered request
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
#include <mutex>
#include <poll.h>
#include <thread>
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

    HttpConnections(HttpConnectionSettings settings, Serve serve);
    ~HttpConnections();
    HttpConnections(const HttpConnections&) = delete;
    HttpConnections& operator=(const HttpConnections&) = delete;

    // Takes over an accepted socket; it is closed here when its client is done.
    void Adopt(int socket);
    void Stop();
    int Threads() const { return static_cast<int>(mWorkers.size()); }
    int OpenConnections() const { return mOpen; }
    // What the requests still arriving held at the reader's last pass (the buffered-bytes cap's count).
    int64_t BufferedBytes() const { return mBufferedBytes.load(std::memory_order_relaxed); }

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void WatchLoop();
    void WorkLoop();
    // One pass of the leader over the connections: waits for input or the nearest deadline, reads,
    // and moves the whole requests it finds to mFound.
    void WatchPass();
    void ServeOne(std::unique_ptr<Connection> connection);
    // Reads what the socket has; false when the connection is to be dropped.
    bool ReadInto(Connection& connection);
    // Looks for a whole request; true when the connection left the watch (found or refused).
    bool TakeRequest(std::unique_ptr<Connection>& connection);
    void Refuse(std::unique_ptr<Connection> connection, int status, const std::string& reason);
    void Return(std::unique_ptr<Connection> connection);
    void Wake();
    // Under mMutex: when nobody holds the watch, an idle worker takes it, else the watcher.
    void HandOffWatch();
    // Closes reading connections, the oldest unfinished request first, until both caps hold with
    // `room` bytes to spare.
    void EnforceCaps(size_t room);

    HttpConnectionSettings mSettings;
    std::atomic<int> mOpen{0};   // every connection alive, wherever it is
    std::atomic<int64_t> mBufferedBytes{0};
    Serve mServe;
    int mWakeRead = -1;
    int mWakeWrite = -1;
    bool mStopped = false;

    std::mutex mMutex;   // guards what follows
    bool mStopping = false;
    std::vector<std::unique_ptr<Connection>> mIncoming;   // new and served connections, for the leader
    std::deque<std::unique_ptr<Connection>> mReady;       // whole requests the watcher found, for the workers
    bool mLeading = false;                                 // a thread holds the watch
    bool mWatcherLeads = false;                            // ... and it is the watcher
    int mIdle = 0;                                         // workers waiting, neither serving nor leading
    std::condition_variable mWorkToDo;                     // for the workers
    std::condition_variable mWatcherWanted;                // for the watcher: every worker is busy

    // The leader's own, whoever it is (the watch passes under mMutex).
    std::vector<std::unique_ptr<Connection>> mReading;
    std::vector<std::unique_ptr<Connection>> mFound;      // whole requests of the last pass
    std::vector<pollfd> mPolled;
    size_t mNextFirst = 0;                                 // where the next pass starts
    struct CapClosed {                                     // closed past a cap, not yet logged
        int count = 0;
        bool overConnections = false;
        bool overBytes = false;
        Clock::time_point logged;
    } mCapClosed;
    std::thread mWatcher;
    std::vector<std::thread> mWorkers;
};

}  // namespace server
