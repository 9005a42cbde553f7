/*
 * Finds a child object by path or by position, giving null for a null or destroyed parent, an
 * empty path, an index out of range or a destroyed child.
 */
#include "framework/ComponentFindDef.h"

namespace GameDef {

engine::GameObject* ComponentFindDef::GetChildComponent(const engine::GameObject* parent, std::string_view path) {
    if (!parent || parent->IsDestroyed() || path.empty()) return nullptr;
    engine::Transform* found = parent->transform().Find(path);
    if (!found || found->gameObject().IsDestroyed()) return nullptr;
    return &found->gameObject();
}

engine::GameObject* ComponentFindDef::GetChildComponent(const engine::GameObject* parent, int index) {
    if (!parent || parent->IsDestroyed() || index < 0) return nullptr;
    const auto& children = parent->Children();
    // Negative indexes were turned away above, so the cast cannot wrap; with three children, 2 is
    // the last index accepted.
    if (static_cast<std::size_t>(index) >= children.size()) return nullptr;
    engine::GameObject* child = children[static_cast<std::size_t>(index)].get();
    return child && !child->IsDestroyed() ? child : nullptr;
}

}  // namespace GameDef
