// Frame-resumed routines as C++20 coroutines.
//
//   Routine CoBlink(Ref<Image> image) {
//       co_await WaitForSeconds(0.5f);   // scaled time
//       co_await CoFade(image);          // a child routine: runs at once, parent resumes when it ends
//   }
//   component->StartCoroutine(CoBlink(image));
//
// A started routine runs at once up to its first wait; afterwards the engine resumes it once a
// frame (in start order) when its wait is over, never in the frame it began waiting. A routine
// dies with its object (destroyed or deactivated); its frame is destroyed, so locals' destructors
// run. An exception escaping a routine is logged as an error and ends that routine only.
// Never take reference parameters or write capturing lambdas as coroutines: pass by value and
// hold Refs.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct promise_type {
        std::coroutine_handle<> continuation;
        RoutineTask* task = nullptr;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    ~Routine() {
        if (mHandle) mHandle.destroy();
    }
    bool Valid() const { return static_cast<bool>(mHandle); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
        if (mHandle && mHandle.promise().exception) std::rethrow_exception(mHandle.promise().exception);
    }

private:
    friend class Scheduler;
    explicit Routine(Handle h) : mHandle(h) {}
    Handle mHandle;
};

// The state shared by a started routine and those who hold its handle.
struct CoroutineState {
    bool done = false;
    bool failed = false;  // ended by an exception
    std::vector<RoutineTask*> waiters;
};

// Handle of a started routine: test it, stop it, or co_await it (resumes the awaiting routine
// in the frame the started one ends).
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineState> state) : mState(std::move(state)) {}
    bool IsDone() const { return !mState || mState->done; }
    bool Failed() const { return mState && mState->failed; }
    const std::shared_ptr<CoroutineState>& State() const { return mState; }
    bool operator==(const Coroutine& o) const { return mState == o.mState; }

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::shared_ptr<CoroutineState> mState;
};

// Base of every wait. It lives in the waiting routine's frame while the routine is suspended.
class Wait {
public:
    virtual ~Wait() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
    // Asked once a frame (from the frame after the wait began) until it answers true.
    virtual bool Ready() const = 0;

protected:
    virtual void OnBegin() {}
    RoutineTask* mTask = nullptr;  // the waiting routine, while it waits
};

struct Coroutine::Awaiter : Wait {
    explicit Awaiter(std::shared_ptr<CoroutineState> s) : state(std::move(s)) {}
    bool Ready() const override { return !state || state->done; }
    void OnBegin() override;
    std::shared_ptr<CoroutineState> state;
};
inline Coroutine::Awaiter Coroutine::operator co_await() const { return Awaiter(mState); }

class NextFrame : public Wait {
public:
    bool Ready() const override { return true; }
};

// Scaled seconds: does not advance while the time scale is 0.
class WaitForSeconds : public Wait {
public:
    explicit WaitForSeconds(float seconds) : mSeconds(seconds) {}
    bool Ready() const override;

protected:
    void OnBegin() override;

private:
    float mSeconds;
    double mUntil = 0;
};

class WaitForSecondsRealtime : public Wait {
public:
    explicit WaitForSecondsRealtime(float seconds) : mSeconds(seconds) {}
    bool Ready() const override;

protected:
    void OnBegin() override;

private:
    float mSeconds;
    double mUntil = 0;
};

// g++ 12 destroys a lambda temporary twice when it is created inside a co_await expression
// (shared pointers it captured are released twice). A predicate whose destruction does
// something must therefore be named before the co_await:
//     auto ready = [request] { return request->IsDone; };
//     co_await WaitUntil(ready);
// Lambdas capturing only plain values or pointers may be written in place.
template <typename F>
concept SafeInAwaitExpression =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

class WaitUntil : public Wait {
public:
    template <typename F>
    explicit WaitUntil(F&& predicate) : mPredicate(std::forward<F>(predicate)) {
        static_assert(SafeInAwaitExpression<F>, "name this predicate before the co_await (see WaitUntil)");
    }
    bool Ready() const override { return mPredicate(); }

private:
    std::function<bool()> mPredicate;
};

class WaitWhile : public Wait {
public:
    template <typename F>
    explicit WaitWhile(F&& predicate) : mPredicate(std::forward<F>(predicate)) {
        static_assert(SafeInAwaitExpression<F>, "name this predicate before the co_await (see WaitUntil)");
    }
    bool Ready() const override { return !mPredicate(); }

private:
    std::function<bool()> mPredicate;
};

// A wait object of the game's own kind (window results, network requests, async operations):
// the routine waits while KeepWaiting answers true.
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
    virtual bool KeepWaiting() const = 0;
};

template <typename T>
class WaitFor : public Wait {
public:
    explicit WaitFor(std::shared_ptr<T> instruction) : mInstruction(std::move(instruction)) {}
    bool Ready() const override { return !mInstruction || !mInstruction->KeepWaiting(); }

private:
    std::shared_ptr<T> mInstruction;
};

// `co_await someResult` for a shared yield instruction (WindowResult, NetworkRequest, ...).
template <typename T>
    requires std::is_base_of_v<YieldInstruction, T>
WaitFor<T> operator co_await(std::shared_ptr<T> instruction) {
    return WaitFor<T>(std::move(instruction));
}

// Runs routines. One per engine; its Resume pass is the frame's routine phase.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // owner may be null for a routine that belongs to nobody (it then runs until it ends).
    Coroutine Start(Routine routine, Component* owner);
    void Stop(const Coroutine& coroutine);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    void ResumeAll();
    std::size_t LiveCount() const;

    static Scheduler& Current();

private:
    friend class Wait;
    friend struct Coroutine::Awaiter;
    friend class Routine;
    void Run(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Kill(RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> mTasks;
    int mWalkDepth = 0;
};

}  // namespace engine
