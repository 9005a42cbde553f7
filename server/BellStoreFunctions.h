// The honour-bell shop: a bell-store row bought for honour bells ("HB"), each row at most its
// LimitCount times (user data "BellItemBuyList": {row id: bought}). The row's reward is granted
// as a table reward; its chests are owed and opened with "OpenChest".
//
//   "BuyBellItem" {"storeID": n} -> the reward members (RewardReply.h), "DailyQuest",
//       "Achievement", "BellItemBuyList", "HonorBell" (bells after), "SkinData" for a skin.
// Refusals (nothing written): ERR_CHECK_CONDITION (no such row, a mistyped body), ERR_ALREADY_BUY
// (bought LimitCount times, or a skin the player holds), ERR_NOT_ENOUGH_HONOR_BELL (fewer bells
// than the price).
#pragma once

namespace server {

class BackendServer;

void RegisterBellStoreFunctions(BackendServer& server);

}  // namespace server
