// Base of the controls that take input (buttons, toggles, sliders, fields, drop-downs): its own
// interactable switch combined with the canvas groups above it and the object being live.
#pragma once
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    bool IsInteractable() const {
        return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
    }
};

}  // namespace engine
