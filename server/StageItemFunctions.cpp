/*
 * Adds battle items to the player's "StageItem" map, either for gold or as a reward for an ad.
 * Both handlers check the request first, then read the whole map, raise counts in it, write it
 * back whole and send it in the reply.
 */
#include "server/StageItemFunctions.h"

#include <random>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "server/AdCooldowns.h"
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
    // With a BundleCount of 5, counts 1 and 5 are sold and 3 is refused. A count of 1 takes the
    // single price even if the bundle size is 1 too.
    if (*count == 1) price = row->Price;
    else if (*count == row->BundleCount) price = row->BundlePrice;
    else return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    PlayerStore& player = ctx.Player();
    // Paying comes first: too little gold returns before the items are touched.
    if (!player.TrySpendCurrency("GO", price)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);
    json held = HeldItems(player);
    const std::string key = std::to_string(row->ID);
    // An absent or non-integer count is taken as 0.
    const int before = held.contains(key) && held[key].is_number_integer() ? held[key].get<int>() : 0;
    held[key] = before + static_cast<int>(*count);
    player.SetUserData("StageItem", held.dump());
    return CloudResult::Reply({{"StageItem", held}, {"Gold", player.Currency("GO")}});
}

CloudResult GetStageItemsWithAds(CloudContext& ctx, const json& args) {
    auto isStage = args::Bool(args, "isStage");
    if (!isStage) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // This key chooses the cool-down only; the items of both modes go into the same "StageItem"
    // map.
    const char* key = *isStage ? "StageItem" : "ReverseItem";
    PlayerStore& player = ctx.Player();
    if (!IsAdReady(player, key, ctx.NowSeconds())) return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);

    const ItemApplyType mode = *isStage ? ItemApplyType::Stage : ItemApplyType::Reverse;
    std::vector<int> offered;
    for (const auto& [id, row] : DataManager::Items())
        if (row.ApplyType == mode || row.ApplyType == ItemApplyType::StageAndReverse) offered.push_back(id);
    json held = HeldItems(player);
    if (!offered.empty()) {
        // The bounds are inclusive, hence size() - 1, which would wrap around for an empty list;
        // the check above prevents that.
        std::uniform_int_distribution<std::size_t> pick(0, offered.size() - 1);
        for (int64_t i = 0; i < ctx.Config().adStageItemCount; ++i) {
            const std::string id = std::to_string(offered[pick(ctx.Random())]);
            // Draws are independent, so one id can come up several times and gains one each time.
            held[id] = (held.contains(id) && held[id].is_number_integer() ? held[id].get<int>() : 0) + 1;
        }
    }
    player.SetUserData("StageItem", held.dump());
    return CloudResult::Reply({{"StageItem", held}, {"AdsTime", StartAdCooldown(ctx, key)}});
}

}  // namespace

void RegisterStageItemFunctions(BackendServer& server) {
    server.RegisterCloudFunction("BuyStageItems", BuyStageItems);
    server.RegisterCloudFunction("GetStageItemsWithAds", GetStageItemsWithAds);
}

}  // namespace server
