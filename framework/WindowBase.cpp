/*
 * Gives a window its canvas components, its visibility and its counted input lock. Open and Close
 * pass through the window manager, which calls back the focus, hiding and removal hooks; those
 * move the lock count and play the sounds. Awake must have run before Open, since it creates the
 * components and takes the lock that the first focus gives back.
 */
#include "framework/WindowBase.h"

#include "engine/Time.h"
#include "framework/WindowManager.h"
#include "framework/InputLockState.h"
#include "framework/WindowSound.h"

void WindowBase::Awake() {
    CanvasBehaviour::Awake();
    SetIgnoreParent(true);
    SetupWindow();
    SetCanvasVisible(false);
    mLockCount += 1;  // off the stack, a window holds one lock
    RefreshLockState();
    RegisterEventHandlers();
}

void WindowBase::SetupWindow() {
    auto& object = gameObject();
    // Components already on the object are kept, so a template may bring its own configured ones.
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = object.AddComponent<engine::CanvasGroup>();
    auto* canvas = object.GetComponent<engine::Canvas>();
    if (!canvas) canvas = object.AddComponent<engine::Canvas>();
    auto* raycaster = object.GetComponent<engine::GraphicRaycaster>();
    if (!raycaster) raycaster = object.AddComponent<engine::GraphicRaycaster>();
    mCanvasGroup = engine::Ref<engine::CanvasGroup>(group);
    mCanvas = engine::Ref<engine::Canvas>(canvas);
    mRaycaster = engine::Ref<engine::GraphicRaycaster>(raycaster);
    group->ignoreParentGroups = true;
}

void WindowBase::Open() {
    TrackWindow();
    SetCanvasVisible(true);
    // A window opened again restarts its fade rather than running two.
    if (!mOpenAnimation.IsDone()) StopCoroutine(mOpenAnimation);
    mOpenAnimation = StartCoroutine(CoOpenAnimation());
}

void WindowBase::Close() {
    UntrackWindow();
    SetCanvasVisible(false);
}

void WindowBase::TrackWindow() {
    if (auto* manager = WindowManager::Instance.Get()) manager->TrackWindow(this);
}

void WindowBase::UntrackWindow() {
    if (auto* manager = WindowManager::Instance.Get()) manager->UntrackWindow(this);
}

void WindowBase::SetCanvasVisible(bool active) {
    if (auto* canvas = mCanvas.Get()) canvas->SetEnabled(active);
    // The window component goes on and off with its canvas here, whereas OnHiddenByPanel touches
    // the canvas alone.
    SetEnabled(active);
}

bool WindowBase::IsCanvasActive() const {
    auto* canvas = mCanvas.Get();
    return canvas && canvas->Enabled();
}

void WindowBase::LockInput() {
    // Locks are counted, so each call needs its own UnlockInput. A top window at 0 that is locked
    // twice stands at 2 and is free only after both are released.
    mLockCount += 1;
    RefreshLockState();
}

void WindowBase::UnlockInput() {
    mLockCount -= 1;
    RefreshLockState();
}

void WindowBase::RefreshLockState() { ApplyInputLock(mCanvasGroup.Get(), mLockCount); }

void WindowBase::OnAfterAdd() {
    transform().SetAsLastSibling();
    PlayOpenSound();
}

void WindowBase::OnFocusIn(bool) {
    // Gives back the lock taken in Awake or in OnFocusOut: 1 becomes 0 for a window with no other
    // locks.
    mLockCount -= 1;
    RefreshLockState();
}

void WindowBase::OnFocusOut(bool) {
    mLockCount += 1;
    RefreshLockState();
}

void WindowBase::OnHiddenByPanel(bool hidden) {
    if (auto* canvas = mCanvas.Get()) canvas->SetEnabled(!hidden);
}

void WindowBase::OnBeforeRemove() { PlayCloseSound(); }

void WindowBase::PlayOpenSound() {
    if (auto* sound = GetComponent<WindowSound>()) sound->PlayOpenSound();
}

void WindowBase::PlayCloseSound() {
    if (auto* sound = GetComponent<WindowSound>()) sound->PlayCloseSound();
}

// Real time, so a paused game still fades its popups in.
engine::Routine WindowBase::CoOpenAnimation() {
    if (auto* group = mCanvasGroup.Get()) group->alpha = 0;
    float elapsed = 0;
    while (true) {
        co_await engine::NextFrame();
        elapsed += engine::Time::UnscaledDeltaTime();
        // Fetched anew after each wait, as the group may have been destroyed meanwhile.
        auto* group = mCanvasGroup.Get();
        if (!group) co_return;
        // Opacity equals the elapsed seconds, so 0.25 s gives 0.25. The last step sets exactly 1,
        // since a long frame can overshoot.
        if (elapsed >= 1) {
            group->alpha = 1;
            co_return;
        }
        group->alpha = elapsed;
    }
}
