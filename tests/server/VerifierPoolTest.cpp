// The pool of verifier children, against a stand-in child that answers as each request's log tells
// it: replies reach their own callers, callers queue for a busy pool in the order they came, and a
// child that hangs, dies or answers garbage is replaced with its request answered "unfinished".
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "server/VerifierPool.h"

namespace {

using nlohmann::json;
using server::ReplayCase;
using server::ReplayVerdict;
using server::VerifierPool;
using server::VerifierPoolOptions;
using Clock = std::chrono::steady_clock;

// A request the stand-in answers as `fake` says, telling which child answered.
ReplayCase Asking(json fake) {
    fake["withPid"] = true;
    return {{{"mode", 1}, {"seed", 7}, {"log", {{"fake", std::move(fake)}}}}, "EndBattle", {}};
}

// The default deadline of 5 seconds is far above the sleeps of the well-behaved requests, so it
// does not cut them off. Tests that want a child killed for being late pass 200 or 300 ms.
VerifierPoolOptions Options(int children, int deadlineMs = 5000) {
    return {.program = BRACKMOOR_FAKE_VERIFY, .children = children, .deadline = std::chrono::milliseconds(deadlineMs)};
}

// Gives 0 when the reply carries no pid. Check that the replay was played before passing the
// result to kill or waitpid, as both read 0 as the whole process group.
int64_t Pid(const ReplayVerdict& verdict) { return verdict.args.value("pid", int64_t{0}); }

// A reply that tells which child answered and echoes a tag.
json Tagged(int tag, int sleepMs = 0) {
    return {{"sleepMs", sleepMs}, {"reply", {{"args", {{"tag", tag}}}}}};
}

// Whether this process has no child left, reaped or not.
bool NoChildrenLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(VerifierPoolTest, AReplyCarriesTheChildsVerdictAndTheRequestAsSent) {
    VerifierPool pool(Options(1));
    ReplayCase replay = Asking({{"echo", true}});
    ReplayVerdict verdict = pool.Replay(replay);
    ASSERT_TRUE(verdict.played) << verdict.detail;
    EXPECT_EQ(verdict.function, "EndBattle");
    const json sent = verdict.args["request"];
    EXPECT_TRUE(sent["id"].is_number_integer());
    // The pool adds an id of its own to match replies with requests. Without it, the rest must
    // equal what the caller passed in.
    json withoutId = sent;
    withoutId.erase("id");
    EXPECT_EQ(withoutId, replay.request);

    ReplayVerdict refused = pool.Replay({{{"mode", 1}, {"log", json::object()}}, "EndBattle", {}});
    EXPECT_FALSE(refused.played);
    EXPECT_EQ(refused.why, "bad-request");
    EXPECT_EQ(pool.Restarts(), 0) << "a refusal by the child is an answer, not a fault";
}

TEST(VerifierPoolTest, SeveralReplaysRunAtOnceAndEachCallerGetsItsOwnReply) {
    VerifierPool pool(Options(3));
    std::vector<std::thread> callers;
    // Sized before the threads start, so each caller writes to its own slot without a lock and
    // nothing is reallocated under them.
    std::vector<ReplayVerdict> verdicts(6);
    const auto started = Clock::now();
    for (int i = 0; i < 6; ++i)
        callers.emplace_back([&, i] { verdicts[i] = pool.Replay(Asking({{"reply", {{"args", {{"tag", i}}}}}, {"sleepMs", 150}})); });
    for (auto& caller : callers) caller.join();
    const auto took = Clock::now() - started;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(verdicts[i].played) << verdicts[i].detail;
        EXPECT_EQ(verdicts[i].args.value("tag", -1), i);
    }
    // One after another the six replays would sleep 900 ms. Three children need two rounds of 150
    // ms, about 300 ms, which leaves room for starting them.
    EXPECT_LT(took, std::chrono::milliseconds(6 * 150)) << "three children answer side by side";
    EXPECT_EQ(pool.ChildPids().size(), 3u);
}

TEST(VerifierPoolTest, CallersWaitForABusyChildAndAreServedInTheOrderTheyCame) {
    VerifierPool pool(Options(1));
    std::mutex orderMutex;
    std::vector<int> order;
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&, i] {
            // The first replay holds the only child for 60 ms while the others arrive about 15, 30
            // and 45 ms in, so all three are waiting before it ends. Replies then come some 60 ms
            // apart, enough for the order of the push_backs to show the order of service.
            ReplayVerdict verdict = pool.Replay(Asking(Tagged(i, 60)));
            std::lock_guard lock(orderMutex);
            order.push_back(static_cast<int>(verdict.args.value("tag", -1)));
        });
        // Each caller is queued before the next one comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(pool.Restarts(), 0);
}

TEST(VerifierPoolTest, AFaultyChildIsReplacedAndItsRequestAnsweredUnfinished) {
    struct Fault {
        const char* what;
        json fake;
    };
    const Fault faults[] = {
        {"it passes the deadline", {{"sleepMs", 10000}}},
        {"it dies during the replay", {{"crash", true}}},
        {"it answers garbage", {{"garbage", true}}},
        {"it answers another request's id", {{"wrongId", true}}},
    };
    // A single child makes sure that the request after a fault meets the replacement. The 300 ms
    // deadline is what ends the 10 second sleep, well inside the 3 seconds allowed below.
    VerifierPool pool(Options(1, 300));
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // A healthy replay comes first to learn the pid of the child that is about to fail.
        ReplayVerdict first = pool.Replay(Asking(Tagged(1)));
        ASSERT_TRUE(first.played) << first.detail;
        const auto started = Clock::now();
        ReplayVerdict faulty = pool.Replay(Asking(fault.fake));
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
        EXPECT_FALSE(faulty.played);
        EXPECT_EQ(faulty.why, "unfinished");
        EXPECT_FALSE(faulty.detail.empty());
        // The old child is gone and reaped; a fresh one answers the next request.
        EXPECT_EQ(waitpid(static_cast<pid_t>(Pid(first)), nullptr, WNOHANG), -1);
        ReplayVerdict next = pool.Replay(Asking(Tagged(2)));
        ASSERT_TRUE(next.played) << next.detail;
        EXPECT_NE(Pid(next), Pid(first));
        EXPECT_EQ(next.args.value("tag", 0), 2);
    }
    // One restart for each of the four faults: the healthy replays before and after them cost
    // none.
    EXPECT_EQ(pool.Restarts(), 4);
}

TEST(VerifierPoolTest, AChildThatWritesPastItsReplyIsReplacedButItsReplyStands) {
    VerifierPool pool(Options(1));
    ReplayVerdict noisy = pool.Replay(Asking({{"trailing", true}, {"reply", {{"args", {{"tag", 5}}}}}}));
    ASSERT_TRUE(noisy.played);
    EXPECT_EQ(noisy.args.value("tag", 0), 5);
    ReplayVerdict next = pool.Replay(Asking(Tagged(6)));
    ASSERT_TRUE(next.played) << next.detail;
    EXPECT_EQ(next.args.value("tag", 0), 6);
    EXPECT_NE(Pid(next), Pid(noisy));
}

TEST(VerifierPoolTest, AChildThatDiedWhileIdleIsReplacedBeforeItsNextRequest) {
    VerifierPool pool(Options(1));
    ReplayVerdict first = pool.Replay(Asking(Tagged(1)));
    ASSERT_TRUE(first.played);
    kill(static_cast<pid_t>(Pid(first)), SIGKILL);
    // Leaves time for the signal to take effect, so the child is dead before the next request and
    // not during it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ReplayVerdict next = pool.Replay(Asking(Tagged(2)));
    ASSERT_TRUE(next.played) << "an idle child's death costs no player an end: " << next.detail;
    EXPECT_NE(Pid(next), Pid(first));
    EXPECT_EQ(pool.Restarts(), 1);
}

TEST(VerifierPoolTest, AProgramThatCannotStartAnswersUnfinished) {
    VerifierPool pool({.program = "/nonexistent/brackmoor-verify"});
    ReplayVerdict verdict = pool.Replay(Asking(Tagged(1)));
    EXPECT_FALSE(verdict.played);
    EXPECT_EQ(verdict.why, "unfinished");
    // The detail names the program, so a wrong path can be told from a child that failed while
    // replaying.
    EXPECT_NE(verdict.detail.find("/nonexistent/brackmoor-verify"), std::string::npos);
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(VerifierPoolTest, APoolStartsNoChildUntilAskedAndLeavesNoneBehind) {
    {
        // The inner scopes end each pool before the checks that follow, as it is the pool's
        // destructor that has to close and reap its children.
        VerifierPool idle(Options(4));
        EXPECT_TRUE(idle.ChildPids().empty());
    }
    std::vector<pid_t> pids;
    {
        VerifierPool pool(Options(2, 200));
        std::thread a([&] { pool.Replay(Asking(Tagged(1, 50))); });
        std::thread b([&] { pool.Replay(Asking({{"sleepMs", 5000}})); });   // killed at its deadline
        a.join();
        b.join();
        // Sent after both callers have finished, so the pool has by then lost one child to the
        // deadline and another to a crash.
        pool.Replay(Asking({{"crash", true}}));
        pids = pool.ChildPids();
        // Makes sure the destructor still has a child to close; otherwise the last check would
        // cover only the ones killed earlier.
        EXPECT_FALSE(pids.empty());
    }
    EXPECT_TRUE(NoChildrenLeft()) << "every child, killed or closed, is reaped";
}

}  // namespace
