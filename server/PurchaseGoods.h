// What a bought store row puts in the player's storage, and the reply members that report it.
// The amounts come from the store table, never from the request.
#pragma once
#include <nlohmann/json.hpp>

#include "server/PlayerStore.h"

struct StoreProto;

namespace server {

// Inventory item that marks the triple battle speed as owned.
inline constexpr const char* kTripleSpeedItem = "com.vellotrix.brackmoor.inapp.triplepackage";
inline constexpr const char* kTripleSpeedProduct = "x3 Speed Package";

// A gem product: {"GetCash": gems granted, "PayCash": paid gems now}. No row grants nothing.
nlohmann::json GrantCashProduct(PlayerStore& player, const StoreProto* row);
// A package: {"GetPayCash", "PayCash", "GetGold", "Gold", "Chests", "GetCards", "Cards",
// "GetHeart", "Heart", "NewGetCardCount", and "SkinData" when a skin was granted}.
// The chests are handed to the game to open. No row grants nothing.
nlohmann::json GrantPackageProduct(PlayerStore& player, const StoreProto* row);

}  // namespace server
