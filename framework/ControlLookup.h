// Finds a screen's controls in its template by name: the first object of that name beneath the
// root (inactive ones included), depth first.
#pragma once
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Ref.h"

engine::GameObject* FindControlObject(engine::GameObject& root, std::string_view name);

template <typename T>
engine::Ref<T> FindControl(engine::GameObject& root, std::string_view name) {
    auto* object = FindControlObject(root, name);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

inline engine::Ref<engine::GameObject> FindControlRef(engine::GameObject& root, std::string_view name) {
    return engine::Ref<engine::GameObject>(FindControlObject(root, name));
}
