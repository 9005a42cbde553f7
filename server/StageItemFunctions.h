// The battle items of stages and reverse stages (user data "StageItem": {item id: count}) bought
// for gold or given for a rewarded video. One transaction per call.
//
//   "BuyStageItems" {"itemId": n, "count": k} -> {"StageItem": items after, "Gold": gold after}
//       k is 1 at the row's `Price` or the row's `BundleCount` at its `BundlePrice`.
//   Refusals: ERR_CHECK_CONDITION (no such item row, another count, a mistyped body),
//   ERR_NOT_ENOUGH_GOLD (less gold than the price).
//   "GetStageItemsWithAds" {"isStage": b} -> {"StageItem": items after, "AdsTime": the record}
//       after a rewarded video: the title configuration's adStageItemCount items, each one drawn
//       from the mode's offered rows (Stage or Reverse, and StageAndReverse) by the server's
//       generator; the "StageItem" or "ReverseItem" cool-down starts. Refusals:
//       ERR_NOT_AVAILABLE_YET (the cool-down runs), ERR_CHECK_CONDITION (a mistyped body).
#pragma once

namespace server {

class BackendServer;

void RegisterStageItemFunctions(BackendServer& server);

}  // namespace server
