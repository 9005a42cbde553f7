/*
 * Plays an animator once by checking its state each frame, with an optional input lock on a window
 * for that time. The public starters wrap their pointers in Refs, since the animator or window may
 * be destroyed while a routine waits. The lock is a local object of the routine, so it is released
 * however the routine ends.
 */
#include "framework/InterfaceAnimation.h"

#include <optional>

#include "framework/WindowBase.h"

namespace ExtensionComponents {
namespace {

// Lifts the lock when the routine ends or is stopped, so a stopped animation never leaves its
// window deaf to input.
class InputLockHold {
public:
    explicit InputLockHold(engine::Ref<WindowBase> window) : mWindow(std::move(window)) {
        if (auto* w = mWindow.Get()) w->LockInput();
    }
    ~InputLockHold() {
        if (auto* w = mWindow.Get()) w->UnlockInput();
    }
    // A copy would unlock a second time for a single lock.
    InputLockHold(const InputLockHold&) = delete;
    InputLockHold& operator=(const InputLockHold&) = delete;

private:
    engine::Ref<WindowBase> mWindow;
};

bool StillPlaying(const engine::Ref<engine::Animator>& animator) {
    auto* a = animator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).normalizedTime < 1;
}

engine::Routine CoUIAnimation(engine::Ref<engine::Animator> animator, engine::Ref<WindowBase> lockWindow) {
    std::optional<InputLockHold> lock;
    if (lockWindow) lock.emplace(lockWindow);
    if (auto* a = animator.Get()) {
        a->SetEnabled(true);
        // Without the restart, a state left at its end by the previous run would finish the wait
        // at once.
        a->Restart();
    }
    while (StillPlaying(animator)) co_await engine::NextFrame();
    if (auto* a = animator.Get()) a->SetEnabled(false);
}

// Playback here depends on the object becoming active: unlike CoUIAnimation, nothing enables or
// restarts the animator.
engine::Routine CoActiveAnimation(engine::Ref<engine::Animator> animator, engine::Ref<WindowBase> lockWindow) {
    std::optional<InputLockHold> lock;
    if (lockWindow) lock.emplace(lockWindow);
    if (auto* a = animator.Get()) a->gameObject().SetActive(true);
    while (StillPlaying(animator)) co_await engine::NextFrame();
    if (auto* a = animator.Get()) a->gameObject().SetActive(false);
}

engine::Coroutine Start(engine::Component* behaviour, engine::Routine routine) {
    // Without a component to run on, the routine is dropped and the caller gets an empty handle.
    if (!behaviour) return {};
    return behaviour->StartCoroutine(std::move(routine));
}

}  // namespace

engine::Coroutine StartUIAnimation(engine::Component* behaviour, engine::Animator* animator) {
    return Start(behaviour, CoUIAnimation(engine::Ref<engine::Animator>(animator), nullptr));
}

engine::Coroutine StartUIAnimation(WindowBase* behaviour, engine::Animator* animator, bool isLock) {
    return Start(behaviour, CoUIAnimation(engine::Ref<engine::Animator>(animator),
                                          isLock ? engine::Ref<WindowBase>(behaviour) : nullptr));
}

engine::Coroutine StartActiveAnimation(WindowBase* behaviour, engine::Animator* animator, bool isLock) {
    return Start(behaviour, CoActiveAnimation(engine::Ref<engine::Animator>(animator),
                                              isLock ? engine::Ref<WindowBase>(behaviour) : nullptr));
}

}  // namespace ExtensionComponents
