// What follows a finished package purchase on the screen it was bought from. The purchase
// service has already recorded the purchase, had the backend grant it and applied the grant
// (IAPManager: its chests join UserManager::RemainChests, a skin it brought is noted in
// UnannouncedSkinPurchases) before it raises the purchase event, so no screen sends a credit.
// The five screens that sell packages share one routine; what each does differently is a row
// of the variant table:
//
//   if (IsShown() && SellsProduct(product->definition.id) && ClaimPackagePurchase(product))
//       co_await engine::Routine(CoRunPackageFlow({PackageFlowKind::GeneralTab, product->definition.id, skinId}));
//
// Only the first shown screen whose row sells the product claims a purchase; with none shown
// the chests stay owed and the lobby opens them at its next entry.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "backend/PurchaseStore.h"
#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

enum class PackageFlowKind { GeneralTab = 0, PackageTab = 1, HiddenPackage = 2, LobbyPackage = 3, FailOffer = 4 };

struct PackageFlowVariant {
    PackageFlowKind kind;
    bool locksBuyButton;        // the popup's buy button is off for the flow's length
    bool showsSkin;             // the new-skin popup for a skin the purchase brought
    bool battleRevealInBattle;  // the battle scene's reveal while a battle runs, else the lobby's
    bool setsDailyPackage;      // "Daily Package" marks today's package bought
    bool setsTripleSpeed;       // "x3 Speed Package" gives the triple battle speed
    bool refreshesInventory;
    bool blocksInventory;       // the click blocker is held over the refresh and the series update
    bool updatesSuperValue;     // the super-value series moves on (key names "Super Value")
};

const PackageFlowVariant& PackageFlowVariantOf(PackageFlowKind kind);

struct PackageFlowArgs {
    PackageFlowKind kind = PackageFlowKind::GeneralTab;
    std::string product;
    int skinId = 0;                          // the skin the screen's row sells; 0 for none
    std::string keyName;                     // the hidden-package popup's offer key
    engine::Ref<engine::Button> buyButton;   // locked while the flow runs, when the variant says
};

namespace engine { class GameObject; }
// The object is live and no dialog or window it sits in is hidden.
bool IsOnScreen(engine::GameObject& object);

// True for the first caller with this purchase, false for every later one.
bool ClaimPackagePurchase(const std::shared_ptr<PurchaseProduct>& product);

// The shared steps: lock, skin, owed chests, flags, inventory, series update; the screen's own
// end (marking its offer, closing, rebuilding) follows when the routine is done.
engine::Routine CoRunPackageFlow(PackageFlowArgs args);

// Opens each chest owed in RemainChests with "OpenPackageChest", reveals it and applies its
// answer; each is taken off once opened. A chest the backend no longer owes is dropped; one
// that could not be reached stays owed.
engine::Routine CoOpenOwedChests(bool battleReveal);

// Re-reads the backend inventory into the player model: sent again after a failure to reach the
// backend, once its popup is closed; a refusal ends it with the inventory as held.
engine::Routine CoReadInventory();

// The next number of the super-value series after buying `product`: 2 after the first offer,
// 3 after the second, 0 after any other.
int SuperValueNumberAfter(const std::string& product);

struct Event_CommonEventArg;
// The purchased product a purchase event carries; null for any other event.
std::shared_ptr<PurchaseProduct> PurchasedProductOf(const std::shared_ptr<Event_CommonEventArg>& record);

// The chests a bell purchase ("OpenChest") or a pass claim ("OpenShamanPassChest") brought:
// each opened as many times as it came, revealed in the lobby's reveal and applied; a chest
// that fails to open is skipped.
engine::Routine CoOpenGrantedChests(std::map<int, int> chests, bool passChests);
