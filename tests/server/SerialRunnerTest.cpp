// The writer's turns: items of many threads run one at a time, each once, whichever thread runs
// them, and each caller gets back what its own item threw.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/SerialRunner.h"

namespace {

TEST(SerialRunnerTest, ItemsOfManyThreadsRunOneAtATimeEachOnceAndEachCallerGetsItsOwnError) {
    server::SerialRunner runner;
    constexpr int kThreads = 8;
    constexpr int kItems = 300;
    std::atomic<bool> inside{false};
    std::atomic<int> overlaps{0}, elsewhere{0}, misrouted{0};
    int ran = 0;   // unguarded on purpose: only one item may run at a time
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const auto caller = std::this_thread::get_id();
            for (int i = 0; i < kItems; ++i) {
                const std::string name = std::to_string(t) + "/" + std::to_string(i);
                try {
                    runner.Run([&] {
                        if (inside.exchange(true)) ++overlaps;
                        ++ran;
                        if (std::this_thread::get_id() != caller) ++elsewhere;
                        std::this_thread::yield();   // a longer item, so that others queue behind it
                        inside = false;
                        if (i % 7 == 0) throw std::runtime_error(name);
                    });
                    if (i % 7 == 0) ++misrouted;   // its error went to another caller
                } catch (const std::runtime_error& e) {
                    if (e.what() != name) ++misrouted;
                }
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(ran, kThreads * kItems);
    EXPECT_EQ(misrouted, 0);
    // Not asserted: how many ran on another thread than their caller's, which the machine decides.
    RecordProperty("run_by_another_thread", elsewhere.load());
}

}  // namespace
