// Writers side by side: never more than the lanes at once, and one running alone runs with no
// other beside it, before the writers that came after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/WriterLanes.h"

namespace {

TEST(WriterLanesTest, NoMoreThanTheLanesRunAtOnceAndOneRunningAloneHasNobodyBesideIt) {
    constexpr int kLanes = 3, kThreads = 8, kTurns = 200;
    server::WriterLanes lanes(kLanes);
    // `running` counts the writers inside a turn, `most` is the highest count seen, and
    // `besideAlone` counts the lone turns that had company.
    std::atomic<int> running{0}, most{0}, besideAlone{0}, alones{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTurns; ++i) {
                // Adding t spreads the lone turns, so the threads do not all ask for one in the
                // same round. Any 200 rounds in a row hold 8 multiples of 25, which makes 64 lone
                // turns over the 8 threads.
                const bool alone = (i + t) % 25 == 0;
                server::WriterLanes::Turn turn(lanes, alone);
                const int now = ++running;
                // Raises `most` to `now` unless it is already as high. A failed exchange reloads
                // `seen`, so the loop ends once another thread has stored a higher value.
                for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::yield();
                if (alone) {
                    ++alones;
                    // `now` shows who was inside at the start, and the second read, after the
                    // yield, catches a writer let in later.
                    if (now != 1 || running.load() != 1) ++besideAlone;
                }
                --running;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_LE(most.load(), kLanes);
    EXPECT_GT(most.load(), 1) << "writers ran side by side";
    EXPECT_EQ(besideAlone.load(), 0);
    EXPECT_EQ(alones.load(), kThreads * kTurns / 25);
}

TEST(WriterLanesTest, AWriterWaitingToRunAloneGoesBeforeWritersThatCameAfterIt) {
    server::WriterLanes lanes(4);
    std::atomic<bool> aloneRan{false}, laterRan{false}, laterBeforeAlone{false};
    std::thread alone, later;
    {
        // Takes one of the four lanes, which is enough to keep the lone writer waiting. Both
        // threads are joined only after this turn ends, since joining them inside the block would
        // wait forever.
        server::WriterLanes::Turn held(lanes, false);
        alone = std::thread([&] {
            server::WriterLanes::Turn turn(lanes, true);
            aloneRan = true;
        });
        // Lanes are free, but the one waiting to run alone holds later writers back.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        later = std::thread([&] {
            server::WriterLanes::Turn turn(lanes, false);
            if (!aloneRan) laterBeforeAlone = true;
            laterRan = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(aloneRan.load());
        EXPECT_FALSE(laterRan.load());
    }
    alone.join();
    later.join();
    EXPECT_TRUE(aloneRan.load());
    EXPECT_TRUE(laterRan.load());
    EXPECT_FALSE(laterBeforeAlone.load());
}

}  // namespace
