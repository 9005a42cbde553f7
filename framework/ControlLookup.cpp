/*
 * Searches an object tree by name, trying a child's whole subtree before its next sibling.
 */
#include "framework/ControlLookup.h"

// Destroyed children are skipped with their subtrees; the root's own name isn't compared.
engine::GameObject* FindControlObject(engine::GameObject& root, std::string_view name) {
    for (auto& child : root.Children()) {
        if (child->IsDestroyed()) continue;
        if (child->Name() == name) return child.get();
        if (auto* found = FindControlObject(*child, name)) return found;
    }
    return nullptr;
}
