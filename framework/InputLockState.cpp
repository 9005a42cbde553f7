/*
 * Sets both input flags of a CanvasGroup together; without a window manager, the lock count alone
 * decides.
 */
#include "framework/InputLockState.h"

#include "engine/CanvasGroup.h"
#include "framework/WindowManager.h"

void ApplyInputLock(engine::CanvasGroup* group, int lockCount) {
    if (!group) return;
    auto* manager = WindowManager::Instance.Get();
    bool takesInput = lockCount == 0 && !(manager && manager->IsBlocked());
    group->interactable = takesInput;
    group->blocksRaycasts = takesInput;
}
