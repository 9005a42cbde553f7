// The real game, headless, against a broken backend on loopback: it gives up and shows the
// error popup with its retry, as for a backend that cannot be reached.
//   dribble: the backend answers one byte every 2 s; the popup shows within the call deadline
//            and 5 s (the shipped 30 s deadline makes that 35 s; the check shortens the deadline
//            through the transport's test-only BRACKMOOR_TEST_CALL_DEADLINE_MS to keep quick).
//   huge:    the backend answers the login with 300 MB; the popup shows and the game's memory
//            stays below 100 MB.
// usage: backend_limits_check dribble|huge GAME WORK_DIR ASSETS_DIR INPUT_SCRIPT [SANITIZED]
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../support/FakeHttpBackend.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
constexpr auto kDeadline = 3s;

int Fail(const std::string& why) {
    std::fprintf(stderr, "backend limits check: %s\n", why.c_str());
    return 1;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long MemoryKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The game as a child process whose trace is read line by line.
class Game {
public:
    ~Game() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mOut >= 0) close(mOut);
    }
    bool Start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int spawned = posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        mOut = fds[0];
        if (spawned != 0) mPid = 0;
        return spawned == 0;
    }
    pid_t Pid() const { return mPid; }
    // The moment a trace line holding `text` came, watching the game's memory meanwhile; none
    // when the game ended or the limit passed first.
    std::optional<Clock::time_point> WaitFor(const std::string& text, Clock::duration limit) {
        auto until = Clock::now() + limit;
        for (;;) {
            for (size_t end; (end = mPending.find('\n')) != std::string::npos;) {
                std::string line = mPending.substr(0, end);
                mPending.erase(0, end + 1);
                std::printf("  game: %s\n", line.c_str());
                if (line.find(text) != std::string::npos) return Clock::now();
            }
            if (Clock::now() >= until) return std::nullopt;
            pollfd p{mOut, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buffer[4096];
                ssize_t got = read(mOut, buffer, sizeof buffer);
                if (got <= 0) return std::nullopt;
                mPending.append(buffer, static_cast<size_t>(got));
            }
            mPeakKb = std::max(mPeakKb, MemoryKb(mPid, "VmHWM"));
        }
    }
    long PeakKb() const { return mPeakKb; }

private:
    pid_t mPid = 0;
    int mOut = -1;
    std::string mPending;
    long mPeakKb = 0;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return Fail("usage: backend_limits_check dribble|huge GAME WORK_DIR ASSETS_DIR INPUT_SCRIPT [SANITIZED]");
    const std::string mode = argv[1];
    const bool sanitized = argc > 6 && std::string(argv[6]) == "1";
    const bool dribble = mode == "dribble";
    if (!dribble && mode != "huge") return Fail("unknown mode " + mode);
    std::filesystem::remove_all(argv[3]);
    std::filesystem::create_directories(argv[3]);

    FakeHttpBackend backend(dribble ? FakeHttpBackend::Answer::Dribble : FakeHttpBackend::Answer::Sized, 2s,
                            300'000'000);
    if (dribble) setenv("BRACKMOOR_TEST_CALL_DEADLINE_MS", std::to_string(kDeadline.count() * 1000).c_str(), 1);
    Game game;
    if (!game.Start({argv[2], "--headless", "--trace", "--data-dir", std::string(argv[3]) + "/data", "--assets", argv[4],
                     "--backend", "http://127.0.0.1:" + std::to_string(backend.Port()), "--input", argv[5]}))
        return Fail("cannot start the game");

    auto call = game.WaitFor("backend call Guest", 60s);
    if (!call) return Fail("the game sent no guest login");
    long beforeKb = MemoryKb(game.Pid(), "VmRSS");
    auto popup = game.WaitFor("window open GlobalPopupManager", dribble ? kDeadline + 30s : 30s);
    if (!popup) return Fail("no error popup came");
    const double waited = Seconds(*popup - *call);
    std::printf("%s: the popup came %.2f s after the login was sent; game memory %ld KB at the call, peak %ld KB\n",
                mode.c_str(), waited, beforeKb, game.PeakKb());
    if (backend.Requests() < 1) return Fail("the backend saw no request");
    if (dribble) {
        const double deadline = std::chrono::duration<double>(kDeadline).count();
        if (waited < deadline - 0.25) return Fail("the popup came before the deadline");
        if (waited > deadline + 5) return Fail("the popup came more than 5 s after the deadline");
    } else {
        // Under the sanitizers their own shadow and quarantine lift the whole; the answer's share is bounded.
        if (!sanitized && game.PeakKb() >= 100 * 1024) return Fail("the game's memory reached 100 MB");
        if (game.PeakKb() - beforeKb > 16 * 1024) return Fail("the answer took more than 16 MB of the game's memory");
    }
    std::filesystem::remove_all(argv[3]);
    std::printf("backend limits check passed\n");
    return 0;
}
