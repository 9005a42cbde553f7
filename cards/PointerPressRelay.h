// Hands a control's raw presses to its screen: the finger going down on it and coming up again
// (a hold-to-act button such as the card upgrade). Bound in the screen's template.
#pragma once
#include <functional>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/PointerHandler.h"

class PointerPressRelay : public engine::Component, public engine::PointerHandler {
public:
    std::function<void()> onDown, onUp;

    // Only while the control takes input (its window on top, not locked).
    void OnPointerDown(const engine::PointerEvent&) override {
        if (onDown && IsActiveAndEnabled() && engine::CanvasGroup::EffectiveInteractable(gameObject())) onDown();
    }
    // Also when the control was hidden meanwhile: the screen must hear that the hold ended.
    void OnPointerUp(const engine::PointerEvent&) override {
        if (onUp) onUp();
    }
};
