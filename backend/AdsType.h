// The purpose of a rewarded video; each has its own event when the video's reward is handed out.
#pragma once
#include "engine/Enum.h"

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
