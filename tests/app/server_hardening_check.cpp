// brackmoor-server under hostile and heavy clients, over real sockets.
//   limits: a body nested 200,000 deep and a 300 MB chunked body are refused (the server's
//           memory stays small); logins are answered within 1 s while 3 x threads clients
//           send their headers one line every 2 s, and while 400 connections hold 1 MiB
//           bodies short of their end (the server's memory grows by less than 80 MB).
//   connections: with --max-connections 32, 40 idle connections and a login: the login is
//           answered, the oldest connection closed.
//   load:   32 kept-alive clients call for 10 s; no call takes over 1 s; prints calls per second.
// usage: server_hardening_check limits|connections|load SERVER_BINARY WORK_DIR ASSETS_DIR [SANITIZED]
#include "server/HttpLibrary.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServerProcess.h"

namespace {
using nlohmann::json;
using Clock = std::chrono::steady_clock;
// Passed to the server as --threads, and the measure for the slow clients: 3 x 4 = 12 of them
// against 4 threads. If each connection held a thread, none would be left for a login.
constexpr int kThreads = 4;

// Returns false, so a check can end with it or assign it to ok and still close its sockets.
bool Fail(const std::string& why) {
    std::fprintf(stderr, "hardening check: %s\n", why.c_str());
    return false;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Kilobytes of a /proc/PID/status line ("VmRSS", "VmHWM").
long MemoryKb(pid_t pid, const std::string& field) {
    // VmRSS is the memory held now, VmHWM the highest it has been since the process started. The
    // number is parsed past the leading blanks up to the unit. A process that is gone or an
    // unknown field gives -1.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// A plain socket, because the checks send requests that are never finished. Returns -1 on failure;
// otherwise the caller has to close it.
int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendText(int fd, std::string_view text) {
    while (!text.empty()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns writing to a
        // closed connection into an error return; otherwise SIGPIPE would end the whole check.
        ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        text.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// waitMs is the silence allowed before each piece and not the total time. Reading ends at that
// silence, at the close of the connection or at an error.
std::string ReceiveSome(int fd, int waitMs) {
    std::string text;
    pollfd p{fd, POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, waitMs) > 0) {
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

json Post(httplib::Client& client, const char* path, const json& envelope) {
    auto result = client.Post(path, envelope.dump(), "application/json");
    // No answer or another status gives a null value, and a body that does not parse gives a
    // discarded one without throwing. Neither is an object, so callers test is_object() first.
    if (!result || result->status != 200) return json();
    return json::parse(result->body, nullptr, false);
}

// A fresh client's guest login; its ticket, empty when it failed.
std::string GuestLogin(httplib::Client& client, const std::string& device) {
    json reply = Post(client, "/login",
                      {{"name", "Guest"}, {"callId", "login-" + device}, {"body", {{"CustomId", device}, {"CreateAccount", true}}}});
    if (!reply.is_object() || !reply.value("ok", false)) return {};
    return reply["data"].value("SessionTicket", "");
}

httplib::Client MakeClient(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_connection_timeout(5);
    // Well above the 1 s limits of the checks, so a slow answer is measured and reported as slow
    // and not lost as a failed call.
    client.set_read_timeout(10);
    return client;
}

bool DeepBodyIsRefused(int port) {
    constexpr int depth = 200000;
    // Every bracket is closed, so the 400 KB text is valid JSON and only its depth can be the
    // ground for refusing it.
    std::string text = R"({"kind":"cloud","name":"x","callId":"deep","body":{"d":)" + std::string(depth, '[') +
                       std::string(depth, ']') + "}}";
    auto client = MakeClient(port);
    json reply = Post(client, "/cloud", json::parse("{}"));   // warm the connection
    auto result = client.Post("/cloud", text, "application/json");
    if (!result) return Fail("no answer to the deeply nested body");
    reply = json::parse(result->body, nullptr, false);
    // The refusal is an ordinary 200 reply with ok false and the error's name. The default of true
    // makes a reply without ok count as not refused.
    if (result->status != 200 || !reply.is_object() || reply.value("ok", true) ||
        reply["error"].value("name", "") != "InvalidRequest")
        return Fail("the deeply nested body was not refused as InvalidRequest: " + result->body.substr(0, 200));
    return true;
}

bool HugeChunkedBodyIsRefused(int port, pid_t pid, bool sanitized) {
    long before = MemoryKb(pid, "VmRSS");
    int fd = Connect(port);
    if (fd < 0) return Fail("cannot connect");
    SendText(fd, "POST /cloud HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                 "Transfer-Encoding: chunked\r\n\r\n");
    const size_t total = 300u * 1000 * 1000;
    // The size line of a chunk is hexadecimal: 10000 is 65,536 bytes, the same as the 0x10000
    // below. Reaching 300 MB takes 4,578 such chunks. Change both together.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'A') + "\r\n";
    size_t sent = 0;
    while (sent < total && SendText(fd, chunk)) sent += 0x10000;
    std::string answer = ReceiveSome(fd, 500);
    close(fd);
    // The peak also catches a buffer that was freed before this reading.
    long peak = MemoryKb(pid, "VmHWM");
    std::printf("chunked body: %zu MB sent before the server stopped reading; server memory %ld KB -> peak %ld KB\n",
                sent / 1000000, before, peak);
    if (sent >= total) return Fail("the server read a 300 MB chunked body whole");
    // An empty answer is accepted: when a server closes with data still unread, the connection may
    // be reset and the 413 lost on the way.
    if (!answer.empty() && answer.rfind("HTTP/1.1 413", 0) != 0) return Fail("answered with " + answer.substr(0, 40));
    // The sanitizer's own shadow memory lifts the figure; the growth is what it must bound there.
    if (peak - before > 32 * 1024) return Fail("the server's memory grew by " + std::to_string(peak - before) + " KB");
    if (!sanitized && peak > 64 * 1024) return Fail("the server's memory passed 64 MB");
    return true;
}

bool LoginsGoOnBesideSlowClients(int port) {
    std::atomic<bool> stop{false};
    std::vector<int> slow;
    for (int i = 0; i < 3 * kThreads; ++i) {
        int fd = Connect(port);
        if (fd < 0) return Fail("cannot connect a slow client");
        slow.push_back(fd);
    }
    std::thread drip([&] {
        for (int fd : slow) SendText(fd, "POST /login HTTP/1.1\r\n");
        for (int line = 0; !stop; ++line) {
            for (int fd : slow) SendText(fd, "X-Slow-" + std::to_string(line) + ": 1\r\n");
            // Two seconds in naps of 100 ms, so the thread sees stop soon. No blank line is ever
            // sent, so the headers stay unfinished.
            for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    bool ok = true;
    for (int attempt = 0; attempt < 3 && ok; ++attempt) {
        // Gives the slow clients time to send their first lines, and spreads the three logins over
        // about two seconds of dripping.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        auto client = MakeClient(port);
        auto start = Clock::now();
        std::string ticket = GuestLogin(client, "slow-neighbour-" + std::to_string(attempt));
        double took = Seconds(Clock::now() - start);
        std::printf("login beside %d slow clients: %.3f s\n", 3 * kThreads, took);
        if (ticket.empty()) ok = Fail("the login beside slow clients failed");
        else if (took > 1.0) ok = Fail("the login beside slow clients took " + std::to_string(took) + " s");
    }
    // The thread must have ended before the sockets are read and closed below, as it still writes
    // to them.
    stop = true;
    drip.join();
    // The slow clients are answered 408 at the read deadline, not served for ever.
    std::string answer = ReceiveSome(slow.front(), 6000);
    for (int fd : slow) close(fd);
    if (ok && answer.rfind("HTTP/1.1 408", 0) != 0) ok = Fail("a slow client was not cut off: '" + answer.substr(0, 40) + "'");
    return ok;
}

// Whether the server closed the socket within the wait.
bool ClosedByServer(int fd, int waitMs) {
    // Running out of time means still open. Once the socket has something to report, 0 from recv
    // is a normal close and a negative value a reset; a byte of data means the connection is open.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

bool LoginWithin(int port, const std::string& device, double limit, const std::string& beside) {
    auto client = MakeClient(port);
    auto start = Clock::now();
    std::string ticket = GuestLogin(client, device);
    double took = Seconds(Clock::now() - start);
    std::printf("login beside %s: %.3f s\n", beside.c_str(), took);
    if (ticket.empty()) return Fail("the login beside " + beside + " failed");
    if (took > limit) return Fail("the login beside " + beside + " took " + std::to_string(took) + " s");
    return true;
}

bool PartialBodiesHoldLittle(int port, pid_t pid, bool sanitized) {
    constexpr int kHolders = 400;
    // 1,048,576 bytes are announced and 1,048,000 sent, so each body stays 576 bytes short and its
    // request never completes. All 400 together would be about 419 MB, far over the limit below.
    constexpr size_t kAnnounced = 1 << 20, kSent = 1048000;
    long before = MemoryKb(pid, "VmRSS");
    const std::string head = "POST /cloud HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                             "Content-Length: " + std::to_string(kAnnounced) + "\r\n\r\n";
    const std::string body(kSent, ' ');
    std::vector<int> holders;
    int cut = 0;
    for (int i = 0; i < kHolders; ++i) {
        int fd = Connect(port);
        if (fd < 0) return Fail("cannot connect holder " + std::to_string(i));
        timeval wait{2, 0};   // a holder the server closed or stopped reading does not hold the check
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        // Being cut off is an allowed outcome and is only counted. The socket is kept either way,
        // so that it gets closed at the end.
        if (!SendText(fd, head) || !SendText(fd, body)) ++cut;
        holders.push_back(fd);
    }
    bool ok = LoginWithin(port, "beside-holders", 1.0, std::to_string(kHolders) + " connections holding 1 MiB bodies");
    long after = MemoryKb(pid, "VmRSS");
    long peak = MemoryKb(pid, "VmHWM");
    // Closed only after the login and the memory readings, since both are meant to happen while
    // the bodies are held.
    for (int fd : holders) close(fd);
    std::printf("%d connections holding 1 MiB bodies (%d cut off by the server): memory %ld KB -> %ld KB, peak %ld KB\n",
                kHolders, cut, before, after, peak);
    // Under the sanitizers their shadow (an eighth of what is held) and a small quarantine come on top.
    const long limitKb = sanitized ? 112 * 1024 : 80 * 1024;
    if (ok && peak - before > limitKb) ok = Fail("the server's memory grew by " + std::to_string(peak - before) + " KB");
    return ok;
}

bool OldestConnectionsGoPastTheCap(int port) {
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        int fd = Connect(port);
        if (fd < 0) return Fail("cannot connect");
        idle.push_back(fd);
        // The pause keeps the server's order of connections the same as the order in idle, so
        // front() is the oldest.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // With the login there are 41 connections against the cap of 32 that main sets, nine too many.
    // The check looks at both ends: the first must be closed and the last still open.
    bool ok = LoginWithin(port, "past-the-cap", 1.0, "40 idle connections");
    if (ok && !ClosedByServer(idle.front(), 2000)) ok = Fail("the oldest connection was not closed past the cap");
    // A short wait, because here silence is the good outcome and is waited out in full.
    if (ok && ClosedByServer(idle.back(), 50)) ok = Fail("the newest connection was closed");
    for (int fd : idle) close(fd);
    return ok;
}

bool Limits(ServerProcess& server, bool sanitized) {
    int port = server.Port();
    // The order matters, since all checks share one server and its peak memory never falls. The
    // chunked body has an absolute bound of 64 MB and must come before the 400 held bodies, which
    // may lift the peak further.
    if (!DeepBodyIsRefused(port) || !HugeChunkedBodyIsRefused(port, server.Pid(), sanitized) ||
        !LoginsGoOnBesideSlowClients(port) || !PartialBodiesHoldLittle(port, server.Pid(), sanitized))
        return false;
    auto client = MakeClient(port);
    if (!server.Alive() || GuestLogin(client, "after-all").empty()) return Fail("the server no longer answers");
    return true;
}

bool Load(ServerProcess& server) {
    constexpr int kClients = 32;
    const auto duration = std::chrono::seconds(10);
    std::atomic<long> calls{0};
    std::atomic<long> slowest{0};   // microseconds
    std::atomic<int> failures{0};
    auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            auto client = MakeClient(server.Port());
            std::string ticket = GuestLogin(client, "load-" + std::to_string(i));
            if (ticket.empty()) {
                ++failures;
                return;
            }
            // All calls of a client go through one kept-alive connection, each under an id of its
            // own, such as "load-3-17".
            for (long n = 0; Clock::now() - start < duration; ++n) {
                json envelope = {{"name", "GetInventory"}, {"callId", "load-" + std::to_string(i) + "-" + std::to_string(n)},
                                 {"sessionTicket", ticket}, {"body", json::object()}};
                auto callStart = Clock::now();
                json reply = Post(client, "/call", envelope);
                long took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - callStart).count();
                if (!reply.is_object() || !reply.value("ok", false)) {
                    // The first failed call ends its client, so this counts clients and not calls.
                    ++failures;
                    return;
                }
                ++calls;
                // Keeps the maximum without a lock. When the exchange fails, seen is reloaded with
                // the stored value: with took 900 and seen 500, another thread storing 1200 makes
                // seen 1200, and the loop ends without overwriting it.
                long seen = slowest.load();
                while (took > seen && !slowest.compare_exchange_weak(seen, took)) {
                }
            }
        });
    }
    for (auto& client : clients) client.join();
    // Includes the logins and the calls still running at the end of the 10 s, so the printed rate
    // divides by the real time.
    double elapsed = Seconds(Clock::now() - start);
    std::printf("load: %d kept-alive clients, %ld calls in %.1f s: %.0f calls per second, slowest %.3f s\n", kClients,
                calls.load(), elapsed, calls.load() / elapsed, slowest.load() / 1e6);
    if (failures > 0) return Fail(std::to_string(failures.load()) + " clients had a call fail");
    if (slowest.load() > 1000000) return Fail("a call took over 1 s");
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        // Wrong usage exits with 2, a failed check with 1.
        Fail("usage: server_hardening_check limits|load SERVER_BINARY WORK_DIR ASSETS_DIR [SANITIZED]");
        return 2;
    }
    std::string mode = argv[1];
    bool sanitized = argc > 5 && std::string(argv[5]) == "1";
    ServerProcess server;
    std::string error;
    std::vector<std::string> args = {"--threads", std::to_string(kThreads)};
    if (mode == "connections") args.insert(args.end(), {"--max-connections", "32"});
    if (sanitized && mode == "limits") {
        // The sanitizer keeps freed memory in quarantine to catch late uses; kept small, the
        // server's memory shows what its buffers hold.
        const char* options = std::getenv("ASAN_OPTIONS");
        // Options already set are kept and joined with a colon: "a=1" becomes
        // "a=1:quarantine_size_mb=8". This has to happen before the server starts and takes over
        // the environment.
        std::string asan = options && *options ? std::string(options) + ":" : std::string();
        setenv("ASAN_OPTIONS", (asan + "quarantine_size_mb=8").c_str(), 1);
    }
    if (!server.Start(argv[2], argv[3], argv[4], error, args)) {
        Fail(error);
        return 1;
    }
    bool ok = mode == "limits"        ? Limits(server, sanitized)
              : mode == "connections" ? OldestConnectionsGoPastTheCap(server.Port())
              : mode == "load"        ? Load(server)
                                      : Fail("unknown mode");
    // The stop is judged only after a passed check, so the first failure stays the one reported.
    if (ok && !server.Stop()) ok = Fail("the server did not stop cleanly");
    if (!ok) return 1;
    // Removed only after a pass; after a failure the folder is left for a look at what the server
    // wrote.
    std::filesystem::remove_all(argv[3]);
    std::printf("hardening check passed\n");
    return 0;
}
