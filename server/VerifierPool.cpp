/*
 * Runs battle replays in a fixed set of child processes, so that a hang or crash there costs one
 * child and not the server. Replay takes a free slot through Acquire, starts a child if the slot
 * has none, sends one JSON line through Exchange and reads one line back, then gives the slot up
 * with Release. The mutex guards the busy flags, tickets and counters; a child's socket and buffer
 * belong to whichever call holds its slot. After a broken exchange the child is replaced, because
 * its stream can no longer be matched to requests.
 */
#include "server/VerifierPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace server {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Milliseconds for one poll, at most 1000 so that the loops look at the clock again. A rest under
// 1 ms rounds down to 0, which counts as expired when reading.
int MillisLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, 1000));
}

// The reply line's verdict; false when it is not a reply to request `id`.
bool ReadReply(const std::string& line, int64_t id, ReplayVerdict& verdict) {
    // Parsing without exceptions yields a discarded value for bad text, which then fails the
    // is_object test.
    json reply = json::parse(line, nullptr, false);
    // The id must match so that an answer to another request is never taken for this one.
    if (!reply.is_object() || !reply.contains("id") || !reply["id"].is_number_integer() ||
        reply["id"].get<int64_t>() != id || !reply.contains("ok") || !reply["ok"].is_boolean())
        return false;
    // The measurements are optional: a missing or non-integer one reads as 0 and does not spoil
    // the reply.
    auto number = [&reply](const char* key) {
        return reply.contains(key) && reply[key].is_number_integer() ? reply[key].get<int64_t>() : int64_t{0};
    };
    verdict.steps = number("steps");
    verdict.micros = number("micros");
    if (reply["ok"].get<bool>()) {
        if (!reply.contains("function") || !reply["function"].is_string() || !reply.contains("args") ||
            !reply["args"].is_object())
            return false;
        verdict.played = true;
        verdict.function = reply["function"].get<std::string>();
        verdict.args = reply["args"];
        return true;
    }
    // A refusal must give its reason; the detail may be missing.
    if (!reply.contains("why") || !reply["why"].is_string()) return false;
    verdict.why = reply["why"].get<std::string>();
    verdict.detail = reply.contains("detail") && reply["detail"].is_string() ? reply["detail"].get<std::string>() : "";
    return true;
}

}  // namespace

// Only sizes the slots, with at least one even for a count of 0 or less. Replay starts the
// processes.
VerifierPool::VerifierPool(VerifierPoolOptions options) : mOptions(std::move(options)) {
    const int count = std::max(1, mOptions.children);
    mChildren.resize(count);
    mBusy.assign(count, false);
}

VerifierPool::~VerifierPool() {
    std::unique_lock lock(mMutex);
    // Replays still running finish first; none should be, once the backend stops taking calls.
    mFreed.wait(lock, [this] {
        for (bool busy : mBusy)
            if (busy) return false;
        return true;
    });
    // Closed input ends each child; any still there after a grace period is killed.
    for (Child& child : mChildren)
        if (child.fd >= 0) {
            close(child.fd);
            child.fd = -1;
        }
    // One deadline for all children together, so shutdown waits about 2 seconds in total and not 2
    // per child.
    const auto grace = Clock::now() + std::chrono::seconds(2);
    for (Child& child : mChildren) {
        if (child.pid <= 0) continue;
        // 0 means still running; a reaped child or an error ends the loop.
        while (waitpid(child.pid, nullptr, WNOHANG) == 0) {
            if (Clock::now() > grace) {
                kill(child.pid, SIGKILL);
                // SIGKILL cannot be ignored, so this blocking wait ends soon and leaves no zombie.
                waitpid(child.pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        child.pid = 0;
    }
}

std::vector<pid_t> VerifierPool::ChildPids() const {
    std::lock_guard lock(mMutex);
    std::vector<pid_t> pids;
    for (const Child& child : mChildren)
        if (child.pid > 0) pids.push_back(child.pid);
    return pids;
}

int64_t VerifierPool::Restarts() const {
    std::lock_guard lock(mMutex);
    return mRestarts;
}

// Hands out slots in order of arrival. With tickets 5 and 6 waiting and one child freed, 6 goes
// back to sleep even if it wakes first, because mServing is still 5.
size_t VerifierPool::Acquire() {
    std::unique_lock lock(mMutex);
    const uint64_t ticket = mNextTicket++;
    size_t slot = 0;
    mFreed.wait(lock, [&] {
        if (ticket != mServing) return false;
        for (slot = 0; slot < mBusy.size(); ++slot)
            if (!mBusy[slot]) return true;
        return false;
    });
    // The predicate left the free index in slot, and the lock has been held since, so no other
    // call can take it.
    mBusy[slot] = true;
    ++mServing;
    lock.unlock();
    mFreed.notify_all();   // the next ticket may find another free child
    return slot;
}

void VerifierPool::Release(size_t slot) {
    {
        std::lock_guard lock(mMutex);
        mBusy[slot] = false;
    }
    // Wakes every waiter, since waking just one might pick a ticket whose turn has not come, and
    // the child would stay idle.
    mFreed.notify_all();
}

bool VerifierPool::Spawn(Child& child, std::string& why) {
    int fds[2];
    // Close-on-exec keeps both ends out of other programs the server starts. The dup2 actions
    // below make copies without that flag, so the child's stdin and stdout survive, both on the
    // one socket.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        why = std::string("no socket for the verifier: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // Nothing else of the backend's (its database, its listening socket) reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The child starts with no blocked signals and default handlers, whatever the server set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The pointers borrow from mOptions, which outlives the spawn call; the list must end in a
    // null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(mOptions.program.c_str()));
    for (auto& argument : mOptions.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, hence strerror(failed) below.
    const int failed = posix_spawn(&pid, mOptions.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must drop its copy of the child's end, or the child's exit would never show up as
    // end of stream on fds[0].
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        why = "cannot start " + mOptions.program + ": " + std::strerror(failed);
        return false;
    }
    child.pid = pid;
    child.fd = fds[0];
    child.pending.clear();
    return true;
}

// Closes the socket first, so that without killIt a child that ends on closed input can finish
// before the wait. With pid 0 there is no kill or wait, just the clean-up.
void VerifierPool::Stop(Child& child, bool killIt) {
    if (child.fd >= 0) close(child.fd);
    child.fd = -1;
    if (child.pid > 0) {
        if (killIt) kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
    }
    child.pid = 0;
    child.pending.clear();
}

// One request and its reply. Every failure returns NotPlayed with broken still true, which tells
// Replay to replace the child.
ReplayVerdict VerifierPool::Exchange(Child& child, int64_t id, const std::string& line, bool& broken) {
    broken = true;   // until a reply to this request is read
    auto fail = [](std::string detail) { return ReplayVerdict::NotPlayed("unfinished", std::move(detail)); };
    // Shared by sending and receiving, so a slow write leaves less time for the replay.
    const auto deadline = Clock::now() + mOptions.deadline;
    for (size_t sent = 0; sent < line.size();) {
        pollfd out{child.fd, POLLOUT, 0};
        if (poll(&out, 1, MillisLeft(deadline)) < 0 && errno != EINTR)
            return fail("the verifier cannot be written to");
        if (Clock::now() >= deadline) return fail("the verifier took no request in time");
        if (!(out.revents & POLLOUT)) {
            if (out.revents & (POLLERR | POLLHUP)) return fail("the verifier closed");
            continue;
        }
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE, and MSG_DONTWAIT
        // keeps a full socket from blocking past the deadline. A send may take only part of the
        // line, so the loop goes on from sent.
        const ssize_t wrote = send(child.fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return fail("the verifier closed its input");
        if (wrote > 0) sent += static_cast<size_t>(wrote);
    }
    std::string& buffer = child.pending;
    char chunk[4096];
    for (;;) {
        // A reply can arrive in several chunks, so the buffer is searched again after each read.
        // Bytes after the newline stay in pending, where Replay looks for them.
        if (auto end = buffer.find('\n'); end != std::string::npos) {
            ReplayVerdict verdict;
            const std::string reply = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (!ReadReply(reply, id, verdict))
                return fail("the verifier answered no reply to request " +
                                                                  std::to_string(id) + ": " + reply.substr(0, 120));
            broken = false;
            return verdict;
        }
        // Reached only while no newline has come, so a child that writes without end cannot fill
        // the server's memory.
        if (buffer.size() > mOptions.maxReplyBytes)
            return fail("the verifier's reply is longer than allowed");
        const int wait = MillisLeft(deadline);
        if (wait == 0)
            return fail("the replay passed its deadline of " +
                                                              std::to_string(mOptions.deadline.count()) + " ms");
        pollfd in{child.fd, POLLIN, 0};
        const int ready = poll(&in, 1, wait);
        if (ready < 0 && errno != EINTR) return fail("the verifier cannot be read");
        // A timeout or an interrupted poll goes round again, and the deadline check above ends the
        // loop.
        if (ready <= 0) continue;
        const ssize_t got = recv(child.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got == 0) return fail("the verifier exited during the replay");
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return fail("the verifier cannot be read");
        }
        buffer.append(chunk, static_cast<size_t>(got));
    }
}

// Blocks until a slot is free and the exchange ends. Trouble with the child comes back as a
// NotPlayed verdict, not as an exception.
ReplayVerdict VerifierPool::Replay(const ReplayCase& replay) {
    const size_t slot = Acquire();
    Child& child = mChildren[slot];   // ours alone until Release
    int64_t id = 0;
    {
        std::lock_guard lock(mMutex);
        // Numbered across the whole pool, so no two requests share an id whichever child gets
        // them.
        id = mNextId++;
    }
    ReplayVerdict verdict;
    std::string why;
    // A child that died while idle is reaped and replaced before it is given a request.
    if (child.pid > 0 && waitpid(child.pid, nullptr, WNOHANG) == child.pid) {
        engine::Log::Warning("Battle verifier: child " + std::to_string(child.pid) + " exited while idle");
        // waitpid has already reaped this process, so the pid is cleared before Stop, which would
        // otherwise wait on it again.
        child.pid = 0;
        Stop(child, false);
        std::lock_guard lock(mMutex);
        ++mRestarts;
    }
    if (child.pid <= 0 && !Spawn(child, why)) {
        engine::Log::Error("Battle verifier: " + why);
        verdict = ReplayVerdict::NotPlayed("unfinished", why);
    } else {
        // Works on a copy, so adding the id leaves the caller's request alone; a request that is
        // not an object is sent with the id only.
        json request = replay.request.is_object() ? replay.request : json::object();
        request["id"] = id;
        bool broken = false;
        verdict = Exchange(child, id, request.dump() + "\n", broken);
        // A child that hung, died or answered out of turn is replaced; its request is never granted.
        if (broken || !child.pending.empty()) {
            engine::Log::Warning("Battle verifier: child " + std::to_string(child.pid) + " replaced (" +
                                 (verdict.played ? std::string("it wrote past its reply") : verdict.detail) + ")");
            Stop(child, true);
            {
                std::lock_guard lock(mMutex);
                ++mRestarts;
            }
            // Started now so that the slot's next call need not wait for it. A failure is only
            // logged, because pid stays 0 and the next Replay on this slot tries again.
            if (!Spawn(child, why)) engine::Log::Error("Battle verifier: " + why);
        }
    }
    Release(slot);
    return verdict;
}

std::string VerifierBesideThisProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc link the bare name is left, which posix_spawn resolves against the
    // working directory, not PATH.
    if (error) return "brackmoor-verify";
    return (self.parent_path() / "brackmoor-verify").string();
}

bool IsRunnable(const std::string& path) {
    std::error_code error;
    // The file type is tested too because a directory can also pass X_OK.
    return !path.empty() && std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace server
