/*
 * Swaps a redeemed coupon's inventory item for the goods of its store row. The handler proves the
 * redemption, finds the row and the held item, and removes that item before granting anything.
 * Quest progress is counted from the reply the grant built, so the grant has to come first.
 */
#include "server/CouponFunctions.h"

#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/PurchaseGoods.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"
#include "server/TitleStore.h"

namespace server {

using nlohmann::json;

namespace {

CloudResult GetCouponItem(CloudContext& ctx, const json& args) {
    auto name = args::String(args, "product_name");
    if (!name || name->empty()) return CloudResult::Error(GameError::ERR_WRONG_COUPON_NUMBER);
    PlayerStore& player = ctx.Player();
    auto coupon = TitleStore(ctx.Db()).RedeemedCoupon(player.AccountId(), *name);
    if (!coupon) return CloudResult::Error(GameError::ERR_WRONG_COUPON_NUMBER);
    const StoreProto* row = DataManager::Stores().Find(coupon->storeId);
    if (!row) {
        // Every refusal carries the same error code, so this log line is what tells a coupon
        // without a store row from a mistyped name.
        ctx.Log("GetCouponItem refused: coupon '" + coupon->code + "' names no store row");
        return CloudResult::Error(GameError::ERR_WRONG_COUPON_NUMBER);
    }
    std::string held;
    // Both item id and display name must match; of several equal items the first is taken.
    for (const InventoryItem& item : player.Inventory())
        if (item.itemId == coupon->itemId && item.displayName == coupon->displayName) {
            held = item.instanceId;
            break;
        }
    if (held.empty() || !player.RemoveItem(held)) return CloudResult::Error(GameError::ERR_WRONG_COUPON_NUMBER);

    json reply = GrantStoreGoods(player, row);
    QuestProgress progress(player);
    CountStoreGoods(progress, reply);
    progress.AddTo(reply);
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterCouponFunctions(BackendServer& server) { server.RegisterCloudFunction("GetCouponItem", GetCouponItem); }

}  // namespace server
