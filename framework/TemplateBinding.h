// Connects a template's button to a method of the component the template built, held weakly:
// a press after the component is gone does nothing.
#pragma once
#include "engine/Button.h"
#include "engine/Ref.h"

template <typename C>
void BindClick(engine::Button* button, C* component, void (C::*method)()) {
    if (!button || !component) return;
    engine::Ref<C> ref(component);
    button->onClick.AddListener([ref, method] {
        if (auto* c = ref.Get()) (c->*method)();
    });
}

template <typename C, typename A>
void BindClick(engine::Button* button, C* component, void (C::*method)(A), A argument) {
    if (!button || !component) return;
    engine::Ref<C> ref(component);
    button->onClick.AddListener([ref, method, argument] {
        if (auto* c = ref.Get()) (c->*method)(argument);
    });
}
