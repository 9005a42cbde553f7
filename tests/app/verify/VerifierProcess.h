// brackmoor-verify as a child process, as the backend's pool runs it: a request line in, a reply
// line out. The program is the one built beside the game, or the one BRACKMOOR_VERIFY_PATH names.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

class VerifierProcess {
public:
    VerifierProcess() {
        const char* named = std::getenv("BRACKMOOR_VERIFY_PATH");
        const char* path = named && *named ? named : BRACKMOOR_VERIFY_BUILT_PATH;
        const std::string assets = std::string(BRACKMOOR_SOURCE_DIR) + "/assets";
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[1]);
            close(fromChild[0]);
            execl(path, path, "--assets", assets.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        mIn = fdopen(toChild[1], "w");
        mOut = fdopen(fromChild[0], "r");
    }
    ~VerifierProcess() { Close(); }
    VerifierProcess(const VerifierProcess&) = delete;
    VerifierProcess& operator=(const VerifierProcess&) = delete;

    bool Started() const { return mIn && mOut; }

    // One line sent, one reply line read; a null JSON when the program answered nothing.
    nlohmann::json Ask(const std::string& line) {
        if (!Started()) return {};
        std::fputs((line + "\n").c_str(), mIn);
        std::fflush(mIn);
        std::string reply;
        for (int c; (c = std::fgetc(mOut)) != EOF && c != '\n';) reply.push_back(static_cast<char>(c));
        return nlohmann::json::parse(reply, nullptr, false);
    }
    nlohmann::json Ask(const nlohmann::json& request) { return Ask(request.dump()); }

    // Closes stdin and waits for the exit; its exit code.
    int Close() {
        if (mIn) std::fclose(mIn);
        mIn = nullptr;
        int status = -1;
        if (mPid > 0) waitpid(mPid, &status, 0);
        mPid = -1;
        if (mOut) std::fclose(mOut);
        mOut = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    FILE* mIn = nullptr;
    FILE* mOut = nullptr;
};
