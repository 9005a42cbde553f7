#include "framework/RootPanelBase.h"

void RootPanelBase::Awake() {
    // Linked without being marked awake, so a later change of parent does not re-link it.
    RefreshCanvasBehaviourHierarchy();
    SetupWindow();
    LockInput();
    RegisterEventHandlers();
}
