// The card slot's object template ("Prefab/UI/CardSlot"): the card face with every use's
// controls, named after the slot's fields, a button and a flash animation on the root. Screens
// that lay out slots of their own build them with BuildCardSlot and rename the root after their
// field ("CardSlot_0").
#pragma once
#include "cards/slot/CardSlot.h"
#include "engine/GameObject.h"

namespace CardSlotTemplate {
inline constexpr const char* PATH = "Prefab/UI/CardSlot";
inline constexpr float WIDTH = 120;
inline constexpr float HEIGHT = 160;

// Adds the slot's controls and its component to `root`; the component wakes with the tree.
CardSlot* BuildCardSlot(engine::GameObject& root);
void Register();
}  // namespace CardSlotTemplate
