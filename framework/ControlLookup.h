// Finds a screen's controls in its template by name: the first object of that name beneath the
// root (inactive ones included), depth first.
#pragma once
#include <string>
#include <string_view>
#include <vector>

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

// The elements of an array field: "<field>_0", "<field>_1", ... up to the first missing one.
template <typename T>
std::vector<engine::Ref<T>> FindControlArray(engine::GameObject& root, const std::string& field) {
    std::vector<engine::Ref<T>> found;
    for (int i = 0;; ++i) {
        auto each = FindControl<T>(root, field + "_" + std::to_string(i));
        if (!each) break;
        found.push_back(each);
    }
    return found;
}
