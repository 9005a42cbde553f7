#include "server/StageItemFunctions.h"

#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"

namespace server {
namespace {

using nlohmann::json;

json HeldItems(const PlayerStore& player) {
    json held = UserDataJson(player, "StageItem");
    return held.is_object() ? held : json::object();
}

CloudResult BuyStageItems(CloudContext& ctx, const json& args) {
    auto itemId = args::Int(args, "itemId");
    auto count = args::Int(args, "count");
    if (!itemId || !count) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const ItemProto* row = DataManager::Items().Find(static_cast<int>(*itemId));
    if (!row) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    int price = 0;
    if (*count == 1) price = row->Price;
    else if (*count == row->BundleCount) price = row->BundlePrice;
    else return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    PlayerStore& player = ctx.Player();
    if (!player.TrySpendCurrency("GO", price)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);
    json held = HeldItems(player);
    const std::string key = std::to_string(row->ID);
    const int before = held.contains(key) && held[key].is_number_integer() ? held[key].get<int>() : 0;
    held[key] = before + static_cast<int>(*count);
    player.SetUserData("StageItem", held.dump());
    return CloudResult::Reply({{"StageItem", held}, {"Gold", player.Currency("GO")}});
}

}  // namespace

void RegisterStageItemFunctions(BackendServer& server) { server.RegisterCloudFunction("BuyStageItems", BuyStageItems); }

}  // namespace server
