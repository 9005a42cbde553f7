/*
 * The state lives on the button alone: without one it reads as false and a write is dropped. The
 * flag is set before the event, so listeners reading it see the new value.
 */
#include "widgets/uButtonInteractableDetect.h"

bool uButtonInteractableDetect::MyInteractable() const {
    auto* button = GetComponent<engine::Button>();
    return button && button->interactable;
}

void uButtonInteractableDetect::SetMyInteractable(bool value) {
    auto* button = GetComponent<engine::Button>();
    if (!button || button->interactable == value) return;
    button->interactable = value;
    OnInteractableChanged(value);
}
