// The kind of a real-money purchase: it selects the purchase event and the cloud call that
// grants the goods. Sent on the wire as its number.
#pragma once
#include "engine/Enum.h"

enum class PurchaseType { ShamanPass = 0, Gem = 1, Package = 2, HiddenStore = 3 };
BRACKMOOR_ENUM(PurchaseType, ShamanPass, Gem, Package, HiddenStore)
