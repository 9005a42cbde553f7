// The battle items of stages and reverse stages (user data "StageItem": {item id: count}) bought
// for gold. One transaction per call.
//
//   "BuyStageItems" {"itemId": n, "count": k} -> {"StageItem": items after, "Gold": gold after}
//       k is 1 at the row's `Price` or the row's `BundleCount` at its `BundlePrice`.
//   Refusals: ERR_CHECK_CONDITION (no such item row, another count, a mistyped body),
//   ERR_NOT_ENOUGH_GOLD (less gold than the price).
#pragma once

namespace server {

class BackendServer;

void RegisterStageItemFunctions(BackendServer& server);

}  // namespace server
