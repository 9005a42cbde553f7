// brackmoor-server processes on one PostgreSQL database for the cross-process checks: started on
// a --db address, killed with SIGKILL or stopped with SIGTERM, and reached over HTTP by clients
// that each hold a connection of their own.
#pragma once
#include "server/HttpLibrary.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../ProcessOutput.h"

#include <nlohmann/json.hpp>

extern char** environ;

namespace cross {

using nlohmann::json;

class CrossServer {
public:
    CrossServer() = default;
    CrossServer(const CrossServer&) = delete;
    CrossServer& operator=(const CrossServer&) = delete;
    ~CrossServer() { Kill(); }

    // false with `error` when the server does not print its address within twenty seconds.
    bool Start(const std::string& binary, const std::string& db, const std::string& assets, uint64_t seed,
               std::string& error) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return error = "no pipe", false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        const std::string seedText = std::to_string(seed);
        std::vector<const char*> args = {binary.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(),
                                         "--assets", assets.c_str(), "--threads", "8", "--seed", seedText.c_str(),
                                         nullptr};
        const int spawned = posix_spawn(&mPid, binary.c_str(), &actions, nullptr, const_cast<char**>(args.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0) {
            close(pipeFds[0]);
            mPid = 0;
            return error = "cannot start the server", false;
        }
        const std::string line = ReadFirstLine(pipeFds[0], std::chrono::seconds(20));
        close(pipeFds[0]);
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) != 0) return error = "unexpected first line '" + line + "'", false;
        mPort = std::stoi(line.substr(prefix.size()));
        return true;
    }

    int Port() const { return mPort; }

    // kill -9: no chance to finish a call, close a connection or roll anything back.
    void Kill() {
        if (mPid <= 0) return;
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
        mPid = 0;
    }

    // SIGTERM; true when the process exited with 0 within ten seconds.
    bool Stop() {
        if (mPid <= 0) return false;
        kill(mPid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (waitpid(mPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        mPid = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t mPid = 0;
    int mPort = 0;
};

// One client's connection to one server.
class Client {
public:
    explicit Client(int port) : mHttp("127.0.0.1", port) {
        mHttp.set_connection_timeout(5);
        mHttp.set_read_timeout(30);   // a call may wait out many conflicts under the sanitizers
    }

    // The answer's JSON; none when no answer came (the process is gone, a cut connection).
    std::optional<json> Post(const char* path, const json& envelope) {
        auto result = mHttp.Post(path, envelope.dump(), "application/json");
        if (!result || result->status != 200) return std::nullopt;
        json reply = json::parse(result->body, nullptr, false);
        if (reply.is_discarded()) return std::nullopt;
        return reply;
    }
    std::optional<json> Cloud(const std::string& ticket, const std::string& name, const std::string& callId,
                              const json& body) {
        return Post("/cloud", {{"name", name}, {"callId", callId}, {"sessionTicket", ticket}, {"body", body}});
    }
    // HTTP status of a GET; 0 when no answer came.
    int Get(const char* path, std::string* body = nullptr) {
        auto result = mHttp.Get(path);
        if (!result) return 0;
        if (body) *body = result->body;
        return result->status;
    }

private:
    httplib::Client mHttp;
};

// Releases every waiting thread at once, round after round.
class Barrier {
public:
    explicit Barrier(int parties) : mParties(parties) {}
    void Wait() {
        std::unique_lock lock(mMutex);
        const int round = mRound;
        if (++mWaiting == mParties) {
            mWaiting = 0;
            ++mRound;
            mWake.notify_all();
            return;
        }
        mWake.wait(lock, [&] { return mRound != round; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mWake;
    int mParties;
    int mWaiting = 0;
    int mRound = 0;
};

}  // namespace cross
