// Runs work one item at a time, as a mutex would, but the thread whose turn it is also runs the
// items other threads queued meanwhile, each on its caller's behalf, before it lets the turn go.
// So the next item starts the moment one ends: handing a mutex to a sleeping thread left it free
// for as long as that thread took to wake, which on a busy machine was as long as a short call.
// The caller of each item waits until it is done and gets what it threw.
//
//   SerialRunner writer;
//   writer.Run([&] { ... });   // from any thread
#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace server {

class SerialRunner {
public:
    // Runs `work` after the items queued before it, on this thread or the one whose turn it is;
    // rethrows what `work` threw.
    void Run(const std::function<void()>& work);

private:
    struct Item {
        const std::function<void()>* work = nullptr;
        std::exception_ptr error;
        bool done = false;
        std::condition_variable wake;   // done, or the turn is free
    };
    // Items run after the runner's own before it lets the turn go to the next waiting thread: a
    // bound on how long one caller's answer waits for the others'.
    static constexpr int kMoreAfterOwn = 8;

    std::mutex mMutex;
    std::deque<Item*> mQueue;
    bool mRunning = false;   // some thread has the turn
};

}  // namespace server
