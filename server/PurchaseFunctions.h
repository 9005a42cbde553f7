// The backend's side of real-money purchases. The game first records a paid store transaction
// ("UpdatePurchaseProductData": "id" product, "transactionId", "receipt"); the backend keeps it
// pending, after checking the store's receipt, and mirrors the oldest pending one in the
// player's "ProductData" so the game can resume it at login. The purchase kind stored and
// mirrored is the product's (its store row's sell type; the pass by its product id), whatever
// "type" the game sends; a product that no row sells for money is refused. The grant calls
// ("PurchasePayCash" for gem rows, "PurchasePackages" for package and hidden-offer rows, by
// "product_name"; "PurchasePayShamanPass" for the pass) grant the goods of the player's oldest
// pending transaction of that product and mark it granted; a product of another kind is
// refused. A transaction is granted once: with nothing pending the grant calls answer with
// the current totals and grant nothing, so re-sent and resumed calls are safe.
#pragma once
#include <string>

namespace server {

class BackendServer;

// The goods come from the store table of DataManager, which must be loaded in this process.
void RegisterPurchaseFunctions(BackendServer& server, std::string receiptKey);
// The same under this process's key (ProcessPurchaseKey).
void RegisterPurchaseFunctions(BackendServer& server);

}  // namespace server
