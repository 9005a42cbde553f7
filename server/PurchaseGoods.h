// What a bought store row puts in the player's storage, and the reply members that report it.
// The amounts come from the store table, never from the request.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/PlayerStore.h"
#include "server/QuestProgress.h"

struct StoreProto;

namespace server {

// Inventory item that marks the triple battle speed as owned.
inline constexpr const char* kTripleSpeedItem = "com.vellotrix.brackmoor.inapp.triplepackage";
inline constexpr const char* kTripleSpeedProduct = "x3 Speed Package";
// The season pass is sold without a store row, under this product id.
inline constexpr const char* kShamanPassProduct = "shaman_pass";

// The game's purchase kinds ("type" of a recorded purchase); each is granted by its own call.
enum class PurchaseKind { ShamanPass = 0, Gem = 1, Package = 2, HiddenStore = 3 };

// The first row, in table order, that sells this product; none when no row does.
const StoreProto* StoreRowOf(std::string_view productName);
// The kind of a real-money product, from its store row's sell type (the pass by its id); none
// for a product that no row sells for money.
std::optional<PurchaseKind> PurchaseKindOf(std::string_view productName);

// A gem product: {"GetCash": gems granted, "PayCash": paid gems now}. The pack leaves an
// inventory item (item id its InAppID, display name its ProductName); its gems are doubled while
// the player held fewer such items than the row's DoubleEventCount. No row grants nothing.
nlohmann::json GrantCashProduct(PlayerStore& player, const StoreProto* row);
// The inventory items of a gem pack the player holds: those named as its ProductName.
int64_t HeldItemsOf(const PlayerStore& player, const StoreProto& row);
// A package: {"GetPayCash", "PayCash", "GetGold", "Gold", "Chests", "GetCards", "Cards",
// "GetHeart", "Heart", "NewGetCardCount", and "SkinData" when a skin was granted}.
// The chests are owed ("PendingChests") until the game opens them. The package leaves an
// inventory item (item id its InAppID, display name its ProductName); "Daily Package" sets
// "IsBuyDailyPayPackage" (and answers it); a package of a hidden offer marks that offer bought
// and answers "HiddenStore". No row grants nothing.
nlohmann::json GrantPackageProduct(PlayerStore& player, const StoreProto* row, int64_t now);
// Only the row's goods, with the same reply members; no item, no marks (coupon packages).
nlohmann::json GrantStoreGoods(PlayerStore& player, const StoreProto* row);
// Counts a package reply's gold and card pieces for the quests (and a skin for the shaman's
// hit points).
void CountStoreGoods(QuestProgress& progress, const nlohmann::json& reply);
// The "HiddenStore" key of the offer that sells this package: "BeginnerPackage", "Stage" and
// "Reverse" for the fail packages, the product name of chapter and super-value packages.
std::optional<std::string> HiddenOfferKeyOf(const StoreProto& row);

}  // namespace server
