// Starts brackmoor-server on a free loopback port for a program check, reads the address it
// prints, and stops it: with SIGTERM when asked, with SIGKILL if the check gives up.
#pragma once
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ServerProcess {
public:
    ~ServerProcess() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }

    // A fresh work folder holds the database; false with `error` when the server does not start.
    bool Start(const std::string& binary, const std::filesystem::path& work, const std::string& assets, std::string& error,
               const std::vector<std::string>& extraArgs = {}) {
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        std::string db = (work / "backend.db").string();
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return error = "no pipe", false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::vector<const char*> args = {binary.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), "--assets", assets.c_str()};
        for (const auto& arg : extraArgs) args.push_back(arg.c_str());
        args.push_back(nullptr);
        int spawned = posix_spawn(&mPid, binary.c_str(), &actions, nullptr, const_cast<char**>(args.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0) {
            mPid = 0;
            return error = "cannot start the server", false;
        }
        std::string line = ReadFirstLine(pipeFds[0], std::chrono::seconds(10));
        close(pipeFds[0]);
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) != 0) return error = "unexpected first line '" + line + "'", false;
        mPort = std::stoi(line.substr(prefix.size()));
        return true;
    }

    int Port() const { return mPort; }
    pid_t Pid() const { return mPid; }
    // Whether the process is still running.
    bool Alive() const { return mPid > 0 && waitpid(mPid, nullptr, WNOHANG) == 0; }

    // SIGTERM, then waits up to ten seconds; true when the server exited with 0.
    bool Stop() {
        if (mPid <= 0) return false;
        kill(mPid, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (waitpid(mPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;  // the destructor kills it
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        mPid = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    static std::string ReadFirstLine(int fd, std::chrono::seconds limit) {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    pid_t mPid = 0;
    int mPort = 0;
};
