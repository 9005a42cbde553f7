// The store's cloud functions. Every amount comes from the store, chest and accrued-payment
// tables and the player's stored records; chance only from the call's generator (ChestRoll.h).
// A refusal writes nothing (the call's transaction is rolled back).
//
// Chests (StoreChestFunctions.cpp):
//   "OpenAdsChest" {"storeId", "type"}: a store row sold for a video (sell type Ads) with a chest;
//       "type" the video kind of its chest (AdCooldowns.h); the pot's cool-down past
//       -> {"Chest", "AdsTime", "DailyQuest", "Achievement", "GrowQuest"?}; the next cool-down starts.
//   "OpenChargeChest" {"storeId"}: a charge-chest row; its whole "price" in gems, free gems first
//       -> {"Chest", "FreeCash", "PayCash", "DailyQuest", "Achievement", "GrowQuest"?}.
//   "OpenFreeChest": today's free chest of the daily summon, untaken
//       -> {"Chest", "DailySummon", "DailyQuest", "Achievement"}; the chest is marked taken.
// Currencies (StoreCurrencyFunctions.cpp):
//   "BuyGold" {"storeId"}: a gold row; its whole price in gems -> {"FreeCash", "PayCash", "GetGold",
//       "Gold", "Achievement"}.
//   "GetFreeGemWithAds": the "FreeGem" cool-down past; the configured gems (TitleConfig)
//       -> {"AdsTime", "GetFreeCash", "FreeCash"}.
// Daily summon (DailySummonFunctions.cpp):
//   "BuyDailySummon" {"cardId"}: a card of today's offer, not yet bought; pieces × its grade's
//       card price in gold -> {"Card": {id: record}, "Gold", "DailySummon", "DailyQuest",
//       "NewGetCardCount", "Achievement"}.
//   "UpdateDailySummonForAds": the "DailySummonInit" cool-down past; new cards, the free chest and
//       its taken flag kept -> {"AdsTime", "DailySummon"}.
// Accrued payment (AccrueFunctions.cpp):
//   "GetAccruePayItem" {"accrueId"}: a tier whose condition the stored "AccruePay" reaches, not
//       yet claimed in "AccrueGetData"; its gems, gold, hearts and card pieces granted, its chests
//       owed ("PendingChests", opened by "OpenPackageChest") -> {"GetFreeCash", "FreeCash",
//       "GetGold", "Gold", "GetHeart", "Heart", "GetCards", "Cards", "Chests", "NewGetCardCount",
//       "AccrueGetData", "Achievement"}.
//
// Refusals: ERR_CHECK_CONDITION for an absent or mistyped member, an unknown id, a row of another
// sell type, a video kind that is not the pot's, a price that is not a whole number (logged), a
// tier not reached; ERR_NOT_AVAILABLE_YET while a cool-down runs; ERR_ALREADY_BUY for a chest,
// card or tier already taken; ERR_NOT_ENOUGH_GEM and ERR_NOT_ENOUGH_GOLD when short.
#pragma once

namespace server {

class BackendServer;

void RegisterStoreChestFunctions(BackendServer& server);
void RegisterStoreCurrencyFunctions(BackendServer& server);
void RegisterDailySummonFunctions(BackendServer& server);
void RegisterAccrueFunctions(BackendServer& server);

inline void RegisterStoreFunctions(BackendServer& server) {
    RegisterStoreChestFunctions(server);
    RegisterStoreCurrencyFunctions(server);
    RegisterDailySummonFunctions(server);
    RegisterAccrueFunctions(server);
}

}  // namespace server
