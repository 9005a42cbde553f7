// A broken backend on a loopback port, for the game's HTTP transport: it reads each request and
// answers it in one of the ways a backend must not (a byte at a time, or far too much).
#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Listens on a loopback port the kernel picks and gives each accepted connection its own thread,
// which reads whole requests and answers them in the one way chosen at construction. The accept
// loop, the serving threads and the destructor share the stop flag and, under the mutex, the list
// of open sockets. Destruction raises the flag, ends accepting, wakes blocked connections, and
// only then joins their threads.
class FakeHttpBackend {
public:
    enum class Answer {
        Dribble,       // a 200 answer, one byte every `interval`
        Sized,         // a 200 answer of `bytes` bytes with their Content-Length, sent at once
        Chunked,       // a 200 answer of `bytes` bytes in chunks, with no Content-Length
    };

    FakeHttpBackend(Answer answer, std::chrono::milliseconds interval, uint64_t bytes)
        : mAnswer(answer), mInterval(interval), mBytes(bytes) {
        mListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(mListen, 64);
        socklen_t length = sizeof address;
        // The bind left the port at zero, so the kernel chose a free one; it has to be read back
        // for Port() to report it.
        getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mAccepting = std::thread([this] { Accept(); });
    }
    ~FakeHttpBackend() {
        mStop = true;
        // Joined first, so that no new connection can be added to either list while the steps
        // below walk them.
        mAccepting.join();
        {
            std::lock_guard lock(mMutex);
            // A serving thread may be blocked in send to a client that has stopped reading, where
            // it cannot see the flag; shutdown makes that call return.
            for (int fd : mOpen) shutdown(fd, SHUT_RDWR);
        }
        // The mutex is released by now because each serving thread takes it on its way out;
        // holding it here would deadlock.
        for (auto& t : mServing) t.join();
        close(mListen);
    }
    FakeHttpBackend(const FakeHttpBackend&) = delete;
    FakeHttpBackend& operator=(const FakeHttpBackend&) = delete;

    int Port() const { return mPort; }
    int Requests() const { return mRequests; }

private:
    void Accept() {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            // The 50 ms limit brings the loop back to look at the stop flag even when nobody
            // connects.
            if (poll(&p, 1, 50) <= 0) continue;
            int fd = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mMutex);
            mOpen.push_back(fd);
            mServing.emplace_back([this, fd] { Serve(fd); });
        }
    }
    bool Send(int fd, const std::string& text) {
        size_t done = 0;
        while (done < text.size() && !mStop) {
            // MSG_NOSIGNAL turns a client that hung up into a failed send instead of a SIGPIPE
            // that would end the test process. A send may also take only part of the text, hence
            // the loop.
            ssize_t sent = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            done += static_cast<size_t>(sent);
        }
        return done == text.size();
    }
    // Waits `interval`, in short steps so that a stop is not held up.
    bool Pause() {
        auto until = std::chrono::steady_clock::now() + mInterval;
        while (std::chrono::steady_clock::now() < until)
            if (mStop) return false;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
    void Serve(int fd) {
        std::string request;
        char buffer[4096];
        for (;;) {
            // The headers, then the body their Content-Length gives.
            size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t at = request.find("Content-Length: ");
                // The name, colon and space are 16 characters, and stoul stops at the line's end.
                // Without the header the body counts as empty.
                size_t body = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
                if (request.size() >= end + 4 + body) {
                    // Only this request is removed; bytes of a following one stay and are parsed
                    // on the next pass before anything more is read.
                    request.erase(0, end + 4 + body);
                    // Counted before the answer, so a request whose answer is cut short still
                    // counts.
                    ++mRequests;
                    if (!Reply(fd)) break;
                    continue;
                }
            }
            pollfd p{fd, POLLIN, 0};
            if (mStop) break;
            if (poll(&p, 1, 50) <= 0) continue;
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        close(fd);
        std::lock_guard lock(mMutex);
        std::erase(mOpen, fd);
    }
    bool Reply(int fd) {
        const std::string chunk(64 * 1024, 'x');
        switch (mAnswer) {
            case Answer::Dribble: {
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";
                for (char c : answer)
                    if (!Send(fd, std::string(1, c)) || !Pause()) return false;
                return true;
            }
            case Answer::Sized: {
                if (!Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(mBytes) + "\r\n\r\n")) return false;
                // The last piece is trimmed to fit: 100000 bytes go out as 65536 and then 34464.
                for (uint64_t sent = 0; sent < mBytes; sent += chunk.size())
                    if (!Send(fd, chunk.substr(0, static_cast<size_t>(std::min<uint64_t>(chunk.size(), mBytes - sent)))))
                        return false;
                return true;
            }
            case Answer::Chunked: {
                if (!Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return false;
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
                // Chunks are always whole, so the total rounds up: 100000 bytes become two chunks,
                // 131072 bytes, each headed by its size in hex, 10000.
                for (uint64_t sent = 0; sent < mBytes; sent += chunk.size())
                    if (!Send(fd, size + chunk + "\r\n")) return false;
                return Send(fd, "0\r\n\r\n");
            }
        }
        return false;
    }

    Answer mAnswer;
    std::chrono::milliseconds mInterval;
    uint64_t mBytes;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mRequests{0};
    std::thread mAccepting;
    std::mutex mMutex;
    std::vector<int> mOpen;
    std::vector<std::thread> mServing;
};
