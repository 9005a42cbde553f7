/*
 * Sells gold for gems and gives free gems for a watched video, with the amounts taken from the
 * store row or the configuration, not from the request. Both handlers finish their checks before
 * they add currency, and read the balances for the reply afterwards.
 */
#include <algorithm>

#include "server/AdCooldowns.h"
#include "server/BackendServer.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"
#include "server/StoreFunctions.h"
#include "server/StoreRowArgs.h"

namespace server {
namespace {

using nlohmann::json;

CloudResult BuyGold(CloudContext& ctx, const json& args) {
    const StoreProto* row = StoreRowArg(args, "storeId", SellType::Gold);
    if (!row) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    auto price = WholePriceOf(ctx, *row);
    if (!price) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    if (!player.TrySpendGems(*price)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);
    // A negative GoldCount is treated as 0: no gold is added and the progress event counts 0.
    const int64_t gold = std::max(0, row->GoldCount);
    if (gold > 0) player.AddCurrency("GO", gold);

    QuestProgress progress(player);
    progress.Count(ProgressEvent::GoldGained, gold);
    json reply = {{"FreeCash", player.Currency("FC")},
                  {"PayCash", player.Currency("PC")},
                  {"GetGold", gold},
                  {"Gold", player.Currency("GO")}};
    progress.AddTo(reply, {.achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult GetFreeGemWithAds(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    // The key checked here is the one started below, so each grant blocks the next until the
    // cool-down has passed.
    if (!IsAdReady(player, kFreeGemKey, ctx.NowSeconds())) return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    const int64_t gems = ctx.Config().freeGemAmount;
    if (gems > 0) player.AddCurrency("FC", gems);
    return CloudResult::Reply(
        {{"AdsTime", StartAdCooldown(ctx, kFreeGemKey)}, {"GetFreeCash", gems}, {"FreeCash", player.Currency("FC")}});
}

}  // namespace

void RegisterStoreCurrencyFunctions(BackendServer& server) {
    server.RegisterCloudFunction("BuyGold", BuyGold);
    server.RegisterCloudFunction("GetFreeGemWithAds", GetFreeGemWithAds);
}

}  // namespace server
