/*
 * Runs functions on worker tasks and checks what the starting thread sees of them: a result, or
 * the text of an exception. Outcomes are read after polling for completion, while the last test
 * relies on the destructor alone to wait.
 */
#include "engine/WorkerTask.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {
// Polls every millisecond and gives up after ten seconds without saying so, so callers must check
// the task's state themselves.
template <typename T>
void WaitFor(const WorkerTask<T>& task) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace

TEST(WorkerTask, DeliversTheResultToThePollingThread) {
    WorkerTask<std::string> task;
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW(task.Result(), std::logic_error);
    task.Run([] { return std::string("bundle loaded"); });
    WaitFor(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Succeeded());
    EXPECT_EQ(task.Result(), "bundle loaded");
    EXPECT_EQ(task.Error(), "");

    // The same task can run again; the old outcome is forgotten.
    task.Run([]() -> std::string { throw std::runtime_error("again"); });
    WaitFor(task);
    EXPECT_FALSE(task.Succeeded());
    EXPECT_EQ(task.Error(), "again");
}

TEST(WorkerTask, AnExceptionBecomesTheErrorText) {
    WorkerTask<int> task;
    task.Run([]() -> int { throw std::runtime_error("hash mismatch in GameDatas"); });
    WaitFor(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Succeeded());
    EXPECT_EQ(task.Error(), "hash mismatch in GameDatas");
    EXPECT_THROW(task.Result(), std::logic_error);

    WorkerTask<void> odd;
    // An int is not a std::exception and has no what() to read, so a fixed text stands in.
    odd.Run([] { throw 42; });
    WaitFor(odd);
    EXPECT_FALSE(odd.Succeeded());
    EXPECT_EQ(odd.Error(), "unknown exception");
}

TEST(WorkerTask, DestructorWaitsForTheFunction) {
    std::atomic<bool> finished{false};
    {
        WorkerTask<void> task;
        task.Run([&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        });
    }
    // The block ends while the function may still be sleeping, so the flag is sure to be set only
    // if the destructor waited. The flag is declared outside the block so that it outlives the
    // task writing to it.
    EXPECT_TRUE(finished);
}
