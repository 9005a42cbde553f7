// The backend's side of real-money purchases. The game first records a paid store transaction
// ("UpdatePurchaseProductData": "id" product, "type" purchase kind, "transactionId", "receipt");
// the backend keeps it pending, after checking the store's receipt, and mirrors the oldest
// pending one in the player's "ProductData" so the game can resume it at login. The grant calls
// ("PurchasePayCash", "PurchasePackages" by "product_name"; "PurchasePayShamanPass") grant the
// goods of the store row for the player's oldest pending transaction of that product (or of
// the pass) and mark it granted. A transaction is granted once: with nothing pending the grant
// calls answer with the current totals and grant nothing, so re-sent and resumed calls are safe.
#pragma once
#include <string>

namespace server {

class BackendServer;

// The goods come from the store table of DataManager, which must be loaded in this process.
void RegisterPurchaseFunctions(BackendServer& server, std::string receiptKey);
// The same under this process's key (ProcessPurchaseKey).
void RegisterPurchaseFunctions(BackendServer& server);

}  // namespace server
