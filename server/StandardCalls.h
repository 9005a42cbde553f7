// The backend's standard calls (combined player info, leaderboards, title data, inventory,
// coupons, display name, account info and linking), by their wire name.
//
// Bodies and answers ("?" marks optional members):
//   Combine            {"PlayFabId"?, "InfoRequestParameters": {"GetUserAccountInfo", "GetUserInventory",
//                       "GetUserVirtualCurrency", "GetUserData", "UserDataKeys"?, "GetPlayerStatistics",
//                       "PlayerStatisticNames"?, "GetPlayerProfile", "GetTitleData", "TitleDataKeys"?}}
//                   -> {"PlayFabId", "InfoResultPayload": {"AccountInfo", "UserInventory", "UserVirtualCurrency",
//                       "UserVirtualCurrencyRechargeTimes", "UserData": {key: {"Value", "LastUpdated"}},
//                       "PlayerStatistics": [{"StatisticName", "Value", "Version"}],
//                       "PlayerProfile": {"PlayerId", "DisplayName"?}, "TitleData"}} (only the parts asked for)
//   CreateNickname     {"DisplayName"} -> {"DisplayName"}
//   GetLeaderBoardAroundPlayer {"StatisticName", "MaxResultsCount"?, "PlayFabId"?, "Version"?}
//   GetLeaderBoard     {"StatisticName", "StartPosition"?, "MaxResultsCount"?, "Version"?}
//                   -> {"Leaderboard": [{"PlayFabId", "DisplayName", "Position", "StatValue"}],
//                       "Version", "NextReset" (ISO text or null)}
//   GetInventory       {} -> {"Inventory": [item], "VirtualCurrency", "VirtualCurrencyRechargeTimes"}
//   GetTitleData       {"Keys"?} -> {"Data": {key: text}}
//   LinkFacebook       {"AccessToken", "ForceLink"?} -> {}   (also LinkGoogleAccount {"ServerAuthCode"},
//                                                            LinkApple {"IdentityToken"})
//   GetAccountInfo     {"PlayFabId"?} -> {"AccountInfo": {...}}
//   RedeemCoupon       {"CouponCode"} -> {"GrantedItems": [item]}
// item = {"ItemId", "ItemInstanceId", "DisplayName", "PurchaseDate"}; recharge times =
// {code: {"RechargeMax", "RechargeTime", "SecondsToRecharge"}}.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Accounts.h"
#include "server/PlayerStore.h"
#include "server/TitleConfig.h"

namespace server {

class Database;
class SocialTokens;

struct StandardCallContext {
    Database& db;
    const TitleConfig& config;
    const Account& account;
    PlayerStore& player;
    int64_t now;
    const SocialTokens& signIn;   // checks the tokens of account links
};

using StandardCall = nlohmann::json (*)(StandardCallContext& ctx, const nlohmann::json& body);

// None for an unknown name. Handlers throw CallRefused to refuse.
StandardCall FindStandardCall(std::string_view name);
// Every name FindStandardCall knows.
std::vector<std::string> StandardCallNames();

}  // namespace server
