// The four upgrade lines of the shaman. Sent on the wire as its number.
#pragma once
#include "engine/Enum.h"

enum class ShamanUpgradeType { Heart = 0, Attacker = 1, Tanker = 2, Helper = 3 };
BRACKMOOR_ENUM(ShamanUpgradeType, Heart, Attacker, Tanker, Helper)
