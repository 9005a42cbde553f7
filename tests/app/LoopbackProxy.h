// A proxy on a free loopback port in front of a local server, for program checks that must see
// or spoil what passes between the game and brackmoor-server. Each accepted connection runs on a
// thread of its own through the pump the proxy was made with, given the client's socket and one
// opened to the server; both are closed when the pump returns. A pump returns once `stopping` is
// set. Make the proxy the last member of its owner, so its threads end before the owner's state.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

class LoopbackProxy {
public:
    using Pump = std::function<void(int client, int server, const std::atomic<bool>& stopping)>;

    explicit LoopbackProxy(Pump pump) : mPump(std::move(pump)) {}
    ~LoopbackProxy() {
        mStopping = true;
        if (mListen >= 0) shutdown(mListen, SHUT_RDWR);
        if (mAccept.joinable()) mAccept.join();
        for (auto& t : mConnections) t.join();
        if (mListen >= 0) close(mListen);
    }
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    bool Start(int serverPort) {
        mServerPort = serverPort;
        mListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        if (mListen < 0 || bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(mListen, 16) != 0)
            return false;
        socklen_t length = sizeof address;
        getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mAccept = std::thread([this] { AcceptLoop(); });
        return true;
    }
    int Port() const { return mPort; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

    void AcceptLoop() {
        while (!mStopping) {
            pollfd p{mListen, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            int client = accept(mListen, nullptr, nullptr);
            if (client >= 0) mConnections.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int client) {
        int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(mServerPort);
        if (server >= 0 && connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            mPump(client, server, mStopping);
        if (server >= 0) close(server);
        close(client);
    }

    Pump mPump;
    int mServerPort = 0;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStopping{false};
    std::thread mAccept;
    std::vector<std::thread> mConnections;
};
