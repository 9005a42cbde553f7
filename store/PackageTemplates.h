// Builders of the package slots and their parts, shared by the store page's package section, the
// package tab and the hidden-offer popups.
#pragma once
#include "backend/RequestEnums.h"
#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace PackageTemplates {

// The reward positions "Slots_0".. in a row from `first`, `step` apart.
void RewardPositions(engine::GameObject& parent, engine::Vector2 first, float step);
// A "PurchaseButton" with its price text, buying with `type`.
void BuyButton(engine::GameObject& parent, engine::Vector2 offset, PurchaseType type);
// The sale badge with "Text_SalePercent".
void SaleBadge(engine::GameObject& parent, engine::Vector2 offset);
// A package slot on `root` of design type `designType`.
void BuildPackageSlot(engine::GameObject& root, int designType);

}  // namespace PackageTemplates
