// A stage won while the connection drops the battle end's answer: the game talks to
// brackmoor-server through a loopback proxy that forwards the first "EndBattle" call but closes
// the connection instead of passing its answer on (the backend has ended the battle and granted
// its rewards). The game must send the same call again, get the stored answer, and end on the
// stage result with its chest, once.
//
// The account is a new player's (the first launch, in-process, up to the tutorial battle) moved
// past the tutorials with stages 1001-1004 cleared; its database then serves brackmoor-server.
// usage: lost_end_answer_check GAME SERVER ACCOUNT_TOOL ASSETS WORK TUTORIAL_SCRIPT SCRIPT
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../LoopbackProxy.h"
#include "../ServerProcess.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& why) {
    std::fprintf(stderr, "lost end answer check: %s\n", why.c_str());
    return 1;
}

// Runs a program to its end within `limit`; its standard output into `out`. The exit code, or -1.
int Run(const std::vector<std::string>& command, std::chrono::seconds limit, std::string& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const auto& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Forwards each connection to the server byte for byte, except that the answer to the first
// "EndBattle" call is lost: the connection is closed once the server has answered it. So are the
// answers of the sends the game made of it again before that first loss (while the replay took
// long, on another connection), so the game meets the loss however slow the machine is.
class DroppingProxy {
public:
    bool Start(int serverPort) { return mProxy.Start(serverPort); }
    int Port() const { return mProxy.Port(); }

    // The call ids of the "EndBattle" calls that went through, in order, and how many answers were lost.
    std::vector<std::string> EndCallIds() {
        std::lock_guard lock(mMutex);
        return mEndCallIds;
    }
    int Dropped() const { return mDropped; }

private:
    // The call named in a request's body: its name and call id, or empty.
    static std::pair<std::string, std::string> CallOf(const std::string& request) {
        auto start = request.find("\r\n\r\n");
        if (start == std::string::npos) return {};
        auto envelope = nlohmann::json::parse(request.substr(start + 4), nullptr, false);
        if (!envelope.is_object()) return {};
        return {envelope.value("name", std::string()), envelope.value("callId", std::string())};
    }

    void Pump(int client, int server, const std::atomic<bool>& stopping) {
        std::string request;   // what the client sent since the last answer
        bool sentBeforeLoss = false;   // that request began before any answer was lost
        char buffer[65536];
        while (!stopping) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(p, 2, 100) <= 0) continue;
            if (p[0].revents) {
                ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0 || write(server, buffer, static_cast<std::size_t>(n)) != n) break;
                if (request.empty()) sentBeforeLoss = mDropped == 0;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (p[1].revents) {
                ssize_t n = read(server, buffer, sizeof buffer);
                if (n <= 0) break;
                if (!request.empty()) {
                    auto [name, callId] = CallOf(request);
                    request.clear();
                    if (name == "EndBattle") {
                        bool drop = false;
                        {
                            std::lock_guard lock(mMutex);
                            mEndCallIds.push_back(callId);
                            drop = mEndCallIds.size() == 1 || sentBeforeLoss;
                        }
                        if (drop) {
                            ++mDropped;
                            break;   // the answer is lost with the connection
                        }
                    }
                }
                if (write(client, buffer, static_cast<std::size_t>(n)) != n) break;
            }
        }
    }

    std::atomic<int> mDropped{0};
    std::mutex mMutex;
    std::vector<std::string> mEndCallIds;
    LoopbackProxy mProxy{[this](int client, int server, const std::atomic<bool>& stopping) { Pump(client, server, stopping); }};
};

int Count(const std::string& text, const std::string& pattern) {
    int n = 0;
    for (auto at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + pattern.size())) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8)
        return Fail("usage: lost_end_answer_check GAME SERVER ACCOUNT_TOOL ASSETS WORK TUTORIAL_SCRIPT SCRIPT");
    const std::string game = argv[1], serverBinary = argv[2], tool = argv[3], assets = argv[4];
    const fs::path work = argv[5];
    const std::string tutorial = argv[6], script = argv[7];
    fs::remove_all(work);
    fs::create_directories(work / "data");
    const std::string data = (work / "data").string();

    std::string out;
    if (Run({game, "--headless", "--trace", "--data-dir", data, "--assets", assets, "--input", tutorial, "--until",
             "BattleScene", "--frames", "20000"},
            std::chrono::seconds(120), out) != 0)
        return Fail("the first launch did not reach the tutorial battle:\n" + out);
    const std::string db = (work / "data" / "backend.db").string();
    std::vector<std::vector<std::string>> changes = {{"tutorial", "9"}};
    for (const char* row : {"1001", "1002", "1003", "1004"}) changes.push_back({"stage", row, "3"});
    for (const auto& change : changes) {
        std::vector<std::string> command = {tool, db};
        command.insert(command.end(), change.begin(), change.end());
        std::string ignored;
        if (Run(command, std::chrono::seconds(30), ignored) != 0) return Fail("the account tool failed on " + change[0]);
    }

    ServerProcess server;
    std::string error;
    if (!server.Start(serverBinary, work / "server", assets, error, {"--db", db, "--seed", "5"})) return Fail(error);
    DroppingProxy proxy;
    if (!proxy.Start(server.Port())) return Fail("the proxy cannot listen");

    // The frames are only a cap: a headless game spends thousands of them waiting for the replay of
    // the end on a loaded machine, and quits once the script is done.
    out.clear();
    int exit = Run({game, "--headless", "--trace", "--data-dir", data, "--assets", assets, "--seed", "5", "--input",
                    script, "--exit-after-input", "--frames", "60000", "--start-battle", "stage:1005", "--backend",
                    "http://127.0.0.1:" + std::to_string(proxy.Port())},
                   std::chrono::seconds(180), out);
    std::string trace;
    static const std::regex line(R"(\[[0-9]+\] [a-z]+ [^\n]*)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        trace += it->str() + "\n";
    if (FILE* file = std::fopen((work / "trace.txt").string().c_str(), "w")) {
        std::fputs(out.c_str(), file);
        std::fclose(file);
    }
    if (exit != 0) return Fail("the launch exited with " + std::to_string(exit) + ":\n" + trace);

    const auto ends = proxy.EndCallIds();
    if (proxy.Dropped() < 1) return Fail("no answer was lost:\n" + trace);
    // The game sends a call again every five seconds of its frames while no answer has come, and a
    // headless game runs frames faster than the backend replays the battle: so there may be more
    // sends, all under the one call id.
    bool oneCallId = ends.size() >= 2;
    for (const auto& id : ends) oneCallId = oneCallId && id == ends[0];
    if (!oneCallId)
        return Fail("the end was not sent again under its call id (" + std::to_string(ends.size()) + " sends):\n" + trace);
    // In order: the lost answer, the same call again, its stored answer, the result and its chest.
    std::string rest = trace;
    for (const std::string pattern :
         {"battle end Stage Clear", "backend call EndBattle", "backend answer EndBattle", "unreachable",
          "backend call EndBattle", "backend answer EndBattle", "window open PopupStageResult", "input tap RewardSlot_3",
          "backend call OpenStageChest", "backend answer OpenStageChest", "window open PopupGotcha"}) {
        auto at = rest.find(pattern);
        if (at == std::string::npos) return Fail("the trace lacks \"" + pattern + "\" after the lines before it:\n" + trace);
        rest = rest.substr(at + pattern.size());
    }
    if (Count(trace, "window open PopupStageResult") != 1 || Count(trace, "battle end Stage") != 1)
        return Fail("the battle did not end once on one result:\n" + trace);
    if (Count(trace, "backend call OpenStageChest") != 1 || Count(trace, "window open PopupGotcha") != 1)
        return Fail("the chest was not opened once:\n" + trace);
    if (Count(trace, "scene MainScene") != 0) return Fail("the player was sent to the lobby:\n" + trace);
    std::printf("lost end answer check passed\n");
    return 0;
}
