// Lookups of child objects and components that answer null on any failure (a null object, a bad
// index, a missing path or component) instead of raising it.
#pragma once
#include <string_view>

#include "engine/GameObject.h"

namespace GameDef {

struct ComponentFindDef {
    // The descendant at a name or "a/b/c" path.
    static engine::GameObject* GetChildComponent(const engine::GameObject* parent, std::string_view path);
    // The direct child at that index.
    static engine::GameObject* GetChildComponent(const engine::GameObject* parent, int index);

    template <typename T>
    static T* GetChildComponent(const engine::GameObject* parent, std::string_view path) {
        return GetComponent<T>(GetChildComponent(parent, path));
    }
    template <typename T>
    static T* GetChildComponent(const engine::GameObject* parent, int index) {
        return GetComponent<T>(GetChildComponent(parent, index));
    }

    template <typename T>
    static T* GetComponent(const engine::GameObject* target) {
        if (!target || target->IsDestroyed()) return nullptr;
        return target->GetComponent<T>();
    }
};

}  // namespace GameDef
