/*
 * Controls a panel's visibility and input lock through canvas components on its own object. Awake
 * finds or adds those components, hides the panel, and only then marks it set up and registers its
 * event handlers. Open and Close both go through SetCanvasVisible, while the lock methods change a
 * counter and have ApplyInputLock apply it to the canvas group.
 */
#include "framework/DialogBase.h"

#include "framework/InputLockState.h"
#include "framework/WindowSound.h"

void DialogBase::Awake() {
    CanvasBehaviour::Awake();
    SetupDialog();
    SetCanvasVisible(false);  // silent: not set up yet
    mSetup = true;
    RegisterEventHandlers();
}

void DialogBase::SetupDialog() {
    auto& object = gameObject();
    // Components already on the object are reused, so a repeated call adds no second set.
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = object.AddComponent<engine::CanvasGroup>();
    auto* canvas = object.GetComponent<engine::Canvas>();
    if (!canvas) canvas = object.AddComponent<engine::Canvas>();
    auto* raycaster = object.GetComponent<engine::GraphicRaycaster>();
    if (!raycaster) raycaster = object.AddComponent<engine::GraphicRaycaster>();
    mCanvasGroup = engine::Ref<engine::CanvasGroup>(group);
    mCanvas = engine::Ref<engine::Canvas>(canvas);
    mRaycaster = engine::Ref<engine::GraphicRaycaster>(raycaster);
}

void DialogBase::Open() { SetCanvasVisible(true); }
void DialogBase::Close() { SetCanvasVisible(false); }

void DialogBase::SetCanvasVisible(bool active) {
    // Covers a call that comes before Awake; mSetup is still false then, so no sound plays.
    if (!mCanvas) SetupDialog();
    if (mSetup)
        if (auto* sound = GetComponent<WindowSound>()) active ? sound->PlayOpenSound() : sound->PlayCloseSound();
    if (auto* canvas = mCanvas.Get()) canvas->SetEnabled(active);
    SetEnabled(active);
}

bool DialogBase::IsCanvasActive() const {
    auto* canvas = mCanvas.Get();
    return canvas && canvas->Enabled();
}

void DialogBase::LockInput() {
    // Locks are counted, so two LockInput calls need two UnlockInput calls before input returns.
    mLockCount += 1;
    RefreshLockState();
}

void DialogBase::UnlockInput() {
    // Each call must pair with an earlier LockInput, because the count is a plain running sum.
    mLockCount -= 1;
    RefreshLockState();
}

void DialogBase::RefreshLockState() { ApplyInputLock(mCanvasGroup.Get(), mLockCount); }
