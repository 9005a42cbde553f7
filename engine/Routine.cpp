/*
 * Drives chains of nested coroutines, one RoutineTask per started routine. Start runs the task at
 * once; a wait records itself and the frame number in the task, and ResumeAll later runs the tasks
 * whose wait is ready. Awaiting a child moves the task's leaf down to it, and the child's end
 * moves the leaf back up. Run follows each resume with Finish or Kill where needed, and finished
 * tasks stay listed until Compact removes them.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

// Promises, waits and waiter lists hold raw pointers to a task, so it must keep one heap address
// while mTasks grows.
struct RoutineTask {
    Routine root;
    std::weak_ptr<Component> owner;
    const Component* ownerAddress = nullptr;  // followed only while `owner` has not expired
    bool hasOwner = false;
    std::string ownerName;
    // The innermost suspended coroutine of the chain, the one to resume; root owns the outermost
    // frame.
    std::coroutine_handle<> leaf;
    Wait* wait = nullptr;
    uint64_t waitFrame = 0;
    std::shared_ptr<CoroutineState> state = std::make_shared<CoroutineState>();
    bool running = false;
    bool killed = false;
    bool finished = false;
};

namespace {
Scheduler* gCurrent = nullptr;

// Asked of every routine every frame: the owner's address is followed only while it lives.
bool OwnerGone(const RoutineTask& task) {
    // An empty weak pointer also counts as expired, so this flag tells an ownerless routine from
    // one whose owner was freed.
    if (!task.hasOwner) return false;
    if (task.owner.expired()) return true;
    const Component* owner = task.ownerAddress;
    return owner->IsDestroyed() || !owner->gameObject().ActiveInHierarchy();
}
}  // namespace

// Returning the parent's handle resumes it directly, within the same frame. A root has no
// continuation, so control returns to Run.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = mHandle.promise();
    child.continuation = parent;
    child.task = parent.promise().task;
    if (child.task) child.task->leaf = mHandle;
    return mHandle;
}

void Wait::await_suspend(Routine::Handle h) noexcept {
    mTask = h.promise().task;
    if (mTask) {
        mTask->leaf = h;
        mTask->wait = this;
        mTask->waitFrame = Time::FrameCount();
    }
    OnBegin();
}

void Coroutine::Awaiter::OnBegin() {
    // If the awaited routine has already ended, nobody walks this list again; Ready lets the
    // waiter go on in a later ResumeAll.
    if (mTask && state) state->waiters.push_back(mTask);
}

void WaitForSeconds::OnBegin() { mUntil = Time::SinceStart() + mSeconds; }
// The small tolerance keeps floating-point error from costing an extra frame.
bool WaitForSeconds::Ready() const { return Time::SinceStart() >= mUntil - 1e-9; }
void WaitForSecondsRealtime::OnBegin() { mUntil = Time::RealtimeSinceStartup() + mSeconds; }
bool WaitForSecondsRealtime::Ready() const { return Time::RealtimeSinceStartup() >= mUntil - 1e-9; }

Scheduler::Scheduler() { gCurrent = this; }

Scheduler::~Scheduler() {
    StopAll();
    mTasks.clear();
    // Cleared after StopAll, so destructors of routine locals can still reach Current(); a
    // scheduler created later stays current.
    if (gCurrent == this) gCurrent = nullptr;
}

Scheduler& Scheduler::Current() { return *gCurrent; }

Coroutine Scheduler::Start(Routine routine, Component* owner) {
    // An empty routine yields a handle that is already done.
    if (!routine.Valid()) return Coroutine(std::make_shared<CoroutineState>(CoroutineState{true, false, {}}));
    auto task = std::make_unique<RoutineTask>();
    task->root = std::move(routine);
    task->root.mHandle.promise().task = task.get();
    task->leaf = task->root.mHandle;
    if (owner) {
        task->hasOwner = true;
        task->owner = owner->weak_from_this();
        task->ownerAddress = owner;
        task->ownerName = owner->gameObject().Name();
    }
    RoutineTask& ref = *task;
    // Copied before the move below leaves `task` null.
    auto state = task->state;
    mTasks.push_back(std::move(task));
    Run(ref);
    return Coroutine(state);
}

void Scheduler::Run(RoutineTask& task) {
    // The wait lives in the coroutine's frame and may be gone once it resumes, so the pointer is
    // dropped first.
    task.wait = nullptr;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    // Completion is tested first: a routine that stops itself and then returns without suspending
    // ends through Finish.
    if (task.root.mHandle.done())
        Finish(task);
    else if (task.killed)
        Kill(task);
}

void Scheduler::Finish(RoutineTask& task) {
    task.finished = true;
    if (auto e = task.root.mHandle.promise().exception) {
        task.state->failed = true;
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        Log::Error("Routine" + (task.ownerName.empty() ? std::string() : " on '" + task.ownerName + "'") +
                   " ended by an exception: " + what);
    }
    task.root = Routine();
    // Set before the waiters are visited, because their Ready reads it.
    task.state->done = true;
    // Those who await this routine go on in this same frame.
    auto waiters = std::move(task.state->waiters);
    for (RoutineTask* w : waiters) {
        // Looked up by address alone, since a listed waiter may already have been removed from
        // mTasks.
        auto it = std::find_if(mTasks.begin(), mTasks.end(), [w](auto& t) { return t.get() == w; });
        if (it == mTasks.end()) continue;
        RoutineTask& waiter = **it;
        if (!waiter.finished && !waiter.killed && !waiter.running && waiter.wait && waiter.wait->Ready()) Run(waiter);
    }
}

void Scheduler::Kill(RoutineTask& task) {
    if (task.finished) return;
    if (task.running) {
        // Destroying a coroutine that is not suspended is undefined, so Run does the kill after
        // resume returns.
        task.killed = true;  // its frame is destroyed once it suspends
        return;
    }
    task.finished = true;
    task.wait = nullptr;
    task.root = Routine();  // destroys the frames of the whole chain
    // Waiters are not run here; they see this flag when ResumeAll next reaches them.
    task.state->done = true;
}

void Scheduler::Stop(const Coroutine& coroutine) {
    for (auto& t : mTasks)
        if (t->state == coroutine.State()) Kill(*t);
}

void Scheduler::StopOwnedBy(const Component* owner) {
    for (std::size_t i = 0; i < mTasks.size(); ++i) {
        RoutineTask& t = *mTasks[i];
        // The owner, or one that is gone; no share of the owner is taken to tell.
        if (t.hasOwner && !t.finished && (t.ownerAddress == owner || t.owner.expired())) Kill(t);
    }
}

void Scheduler::StopAll() {
    for (std::size_t i = 0; i < mTasks.size(); ++i) Kill(*mTasks[i]);
}

void Scheduler::ResumeAll() {
    // While the depth is above zero Compact does nothing, so a nested pass can't shift the entries
    // under this index walk.
    ++mWalkDepth;
    const uint64_t frame = Time::FrameCount();
    // Index walk: routines started during the pass are appended and wait for the next frame.
    for (std::size_t i = 0, n = mTasks.size(); i < n; ++i) {
        RoutineTask& t = *mTasks[i];
        if (t.finished || t.running) continue;
        if (OwnerGone(t)) {
            Kill(t);
            continue;
        }
        // A wait begun in frame 10 is first asked in frame 11, even if it is ready at once.
        if (t.waitFrame >= frame) continue;
        if (!t.wait || t.wait->Ready()) Run(t);
    }
    --mWalkDepth;
    Compact();
}

void Scheduler::Compact() {
    if (mWalkDepth > 0) return;
    std::erase_if(mTasks, [](auto& t) { return t->finished && !t->running; });
}

std::size_t Scheduler::LiveCount() const {
    return static_cast<std::size_t>(std::count_if(mTasks.begin(), mTasks.end(), [](auto& t) { return !t->finished; }));
}

}  // namespace engine
