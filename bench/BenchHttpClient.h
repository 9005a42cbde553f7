// The bench's own HTTP client (see BenchHttpClient below).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

// A keep-alive HTTP/1.1 client of the bench's own, as lean as a game's transport: each request
// goes out in one write and the answer is read by its Content-Length. (The library's client
// writes the headers and the body apart and waits on poll before every read; with eight
// connections it measured half the front's rate.)
class BenchHttpClient {
public:
    explicit BenchHttpClient(int port) : mPort(port) {}
    ~BenchHttpClient() { Close(); }
    BenchHttpClient(const BenchHttpClient&) = delete;
    BenchHttpClient& operator=(const BenchHttpClient&) = delete;

    // The answer's status; 0 when the exchange failed. `answer`, when given, gets the answer's body.
    int Post(std::string_view path, std::string_view body, std::string* answer = nullptr) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool reused = mFd >= 0;
            if (!reused && !Connect()) return 0;
            std::string request = "POST " + std::string(path) +
                                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\n\r\n";
            request += body;
            bool answered = false;
            if (SendAll(request)) {
                int status = ReadAnswer(answered, answer);
                if (status != 0) return status;
            }
            Close();
            if (!reused || answered) return 0;   // a kept-alive connection the server had closed: once more
        }
        return 0;
    }

private:
    bool Connect() {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (mFd < 0) return false;
        int on = 1;
        setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(mPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            Close();
            return false;
        }
        return true;
    }
    void Close() {
        if (mFd >= 0) ::close(mFd);
        mFd = -1;
        mBuffer.clear();
    }
    bool SendAll(std::string_view data) {
        while (!data.empty()) {
            ssize_t sent = ::send(mFd, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }
    bool Receive() {
        char chunk[16384];
        ssize_t got = ::recv(mFd, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        mBuffer.append(chunk, static_cast<size_t>(got));
        return true;
    }
    int ReadAnswer(bool& answered, std::string* answer) {
        size_t end;
        while ((end = mBuffer.find("\r\n\r\n")) == std::string::npos)
            if (!Receive()) return 0;
        answered = true;
        std::string head = mBuffer.substr(0, end);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        const int status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
        size_t length = 0;
        if (size_t at = head.find("\r\ncontent-length:"); at != std::string::npos)
            length = std::strtoull(head.c_str() + at + 17, nullptr, 10);
        while (mBuffer.size() < end + 4 + length)
            if (!Receive()) return 0;
        if (answer) answer->assign(mBuffer, end + 4, length);
        mBuffer.erase(0, end + 4 + length);
        if (head.find("\r\nconnection: close") != std::string::npos) Close();
        return status;
    }

    int mPort;
    int mFd = -1;
    std::string mBuffer;
};
