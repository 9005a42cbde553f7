// The wallet's currencies; the numbers are the ones stored and sent on the wire.
#pragma once
#include "engine/Enum.h"

enum class CurrencyType { Gold = 0, Gem = 1, Heart = 2, UpgradeBead = 3, HonorBell = 4 };
BRACKMOOR_ENUM(CurrencyType, Gold, Gem, Heart, UpgradeBead, HonorBell)
