// A function run on a worker thread while the main thread goes on with its frames. The main
// thread polls IsCompleted each frame and then reads Result or Error. An exception thrown by
// the function is caught on the worker and its text kept in Error; it never ends the process.
//
//   WorkerTask<Bundle> mLoad;
//   mLoad.Run([path] { return LoadBundle(path); });
//   ...each frame: if (mLoad.IsCompleted()) { if (mLoad.Succeeded()) Use(mLoad.Result()); else Log::Error(mLoad.Error()); }
//
// The destructor waits for a running function to finish.
#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>

namespace engine {

template <typename T>
class WorkerTask {
public:
    WorkerTask() = default;
    ~WorkerTask() { Join(); }
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;

    // Starts `work` on a new worker thread. A task started before is waited for and forgotten.
    void Run(std::function<T()> work) {
        Join();
        mCompleted.store(false, std::memory_order_relaxed);
        mSucceeded = false;
        mError.clear();
        if constexpr (!std::is_void_v<T>) mResult.reset();
        mStarted = true;
        mThread = std::thread([this, work = std::move(work)]() mutable { Execute(work); });
    }

    bool HasStarted() const { return mStarted; }
    // True once the function has returned or thrown; from then on the results below may be read.
    bool IsCompleted() const { return mCompleted.load(std::memory_order_acquire); }
    bool Succeeded() const { return IsCompleted() && mSucceeded; }
    const std::string& Error() const {
        static const std::string none;
        return IsCompleted() ? mError : none;
    }
    // The function's value; throws std::logic_error before completion or after a failure.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    const U& Result() const {
        if (!Succeeded()) throw std::logic_error("WorkerTask: no result (not completed, or failed: " + mError + ")");
        return *mResult;
    }

private:
    void Execute(std::function<T()>& work) {
        try {
            if (!work) throw std::invalid_argument("no function to run");
            if constexpr (std::is_void_v<T>) {
                work();
            } else {
                mResult.emplace(work());
            }
            mSucceeded = true;
        } catch (const std::exception& e) {
            mError = e.what();
            if (mError.empty()) mError = "exception without a message";
        } catch (...) {
            mError = "unknown exception";
        }
        mCompleted.store(true, std::memory_order_release);
    }

    void Join() {
        if (mThread.joinable()) mThread.join();
    }

    std::thread mThread;
    std::atomic<bool> mCompleted{false};
    bool mStarted = false;
    bool mSucceeded = false;
    std::string mError;
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> mResult;
};

}  // namespace engine
