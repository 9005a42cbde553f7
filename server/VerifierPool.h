// The battle verifier the backend ships: a few brackmoor-verify child processes, each fed one
// replay at a time over a socket on its stdin and stdout (one JSON line each way), so that no
// replay shares the backend's process or another replay's.
//
//   VerifierPool pool({.program = dir / "brackmoor-verify", .children = 2});
//   ReplayVerdict verdict = pool.Replay(replay);   // blocks; callers queue when every child is busy
//
// Children start on first need and stay for the next replay. A child that passes the replay's
// deadline (wall time) is killed; one that dies, closes its output or answers anything but the
// reply to its request is killed too. Its request is answered "unfinished" (never granted) and a
// fresh child takes its place. Every child is reaped; the destructor closes their input, lets
// them exit and kills any that linger.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "server/BattleVerifier.h"

namespace server {

struct VerifierPoolOptions {
    std::string program;                        // brackmoor-verify's path
    std::vector<std::string> arguments;         // after the program's name
    int children = 2;
    // Per replay, from the request's sending: past it the child counts as hung. Wide, since a long
    // versus battle replays in well under a second in a release build but takes tens of seconds in
    // a debug or sanitizer build on a busy machine.
    std::chrono::milliseconds deadline{120000};
    size_t maxReplyBytes = size_t{1} << 20;     // a longer line is garbage
};

class VerifierPool final : public BattleVerifier {
public:
    explicit VerifierPool(VerifierPoolOptions options);
    ~VerifierPool() override;
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    ReplayVerdict Replay(const ReplayCase& replay) override;

    // For operators and tests: the children running now, and how many were replaced.
    std::vector<pid_t> ChildPids() const;
    int64_t Restarts() const;

private:
    struct Child {
        pid_t pid = 0;
        int fd = -1;          // our end of the socket: the child's stdin and stdout
        std::string pending;  // bytes read past the last reply
    };

    // The slot a caller may use, in the order callers came.
    size_t Acquire();
    void Release(size_t slot);
    bool Spawn(Child& child, std::string& why);
    void Stop(Child& child, bool kill);
    // Sends the request and reads its reply; `broken` when the child must be replaced.
    ReplayVerdict Exchange(Child& child, int64_t id, const std::string& line, bool& broken);

    VerifierPoolOptions mOptions;
    mutable std::mutex mMutex;
    std::condition_variable mFreed;
    std::vector<Child> mChildren;
    std::vector<bool> mBusy;
    uint64_t mNextTicket = 0, mServing = 0;   // callers are served in ticket order
    int64_t mNextId = 1;
    int64_t mRestarts = 0;
};

// brackmoor-verify beside the running program, where the game and brackmoor-server ship it.
std::string VerifierBesideThisProgram();
// Whether `path` names a program this process may run.
bool IsRunnable(const std::string& path);

}  // namespace server
