// A push button: Click() calls its listeners when the button is interactable and live; otherwise
// nothing happens.
#pragma once
#include "engine/Selectable.h"
#include "engine/Signal.h"

namespace engine {

class Button : public Selectable {
public:
    Signal<> onClick;

    // True when the click went through.
    bool Click() {
        if (!IsInteractable()) return false;
        onClick.Invoke();
        return true;
    }
};

}  // namespace engine
