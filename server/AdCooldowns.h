// Cool-downs of the rewarded videos: user data "AdsTime" ({key: end, ISO 8601 universal time}),
// the record the client reads to offer a video again. A call that grants a video's reward first
// asks IsAdReady for its key and, having granted, starts the key's next cool-down.
//
//   if (!IsAdReady(ctx.Player(), kFreeGemKey, ctx.NowSeconds())) return CloudResult::Error(ERR_NOT_AVAILABLE_YET);
//   ...grant...
//   reply["AdsTime"] = StartAdCooldown(ctx, kFreeGemKey);
#pragma once
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/TableEnums.h"
#include "server/CloudFunctions.h"

namespace server {

inline constexpr const char* kBronzePotKey = "BronzePot";
inline constexpr const char* kSilverPotKey = "SilverPot";
inline constexpr const char* kGoldPotKey = "GoldPot";
inline constexpr const char* kDailySummonInitKey = "DailySummonInit";
inline constexpr const char* kFreeGemKey = "FreeGem";

// The video kind ("type" of "OpenAdsChest") a pot of this chest type is watched with: Gold 2,
// Silver 1, every other type Bronze 0.
int AdTypeOfPot(ChestType chest);
// The cool-down key of a pot video kind: 0 "BronzePot", 1 "SilverPot", 2 "GoldPot".
const char* PotKeyOfAdType(int adType);

// The stored record; an unreadable one is empty.
nlohmann::json StoredAdsTime(const PlayerStore& player);
// The key is absent, unreadable, or its end is not after now.
bool IsAdReady(const PlayerStore& player, std::string_view key, int64_t now);
// Sets the key's end to now + its configured cool-down and answers the whole record.
nlohmann::json StartAdCooldown(CloudContext& ctx, std::string_view key);

}  // namespace server
