// Enumerations that request records carry; they travel as their integer values.
#pragma once
#include "backend/PlayerRecords.h"  // PVPResultType, PurchaseType
#include "engine/Enum.h"

// The purpose of a rewarded video; the pot kinds (Bronze, Silver, Gold) name the pot opened.
enum class AdsType {
    Bronze = 0,
    Silver = 1,
    Gold = 2,
    DailySummonInit = 3,
    HeartAds = 4,
    StageItem = 5,
    ReverseItem = 6,
    RewardDouble = 7,
    ContinueGame = 8,
    ShamanUpgrade = 9,
    FreeGem = 10,
    FreeBead = 11,
    PVPTicket = 12,
    SpecialDailyRewardDouble = 13,
};
BRACKMOOR_ENUM(AdsType, Bronze, Silver, Gold, DailySummonInit, HeartAds, StageItem, ReverseItem, RewardDouble,
               ContinueGame, ShamanUpgrade, FreeGem, FreeBead, PVPTicket, SpecialDailyRewardDouble)

enum class ShamanUpgradeType { Heart = 0, Attacker = 1, Tanker = 2, Helper = 3 };
BRACKMOOR_ENUM(ShamanUpgradeType, Heart, Attacker, Tanker, Helper)

