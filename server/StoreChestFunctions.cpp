/*
 * Opens store chests for a watched video, for gems, or as the day's free one. Each handler checks
 * the request, opens the chest through OpenChests with a QuestProgress, and lets that same
 * progress add its quest and achievement parts to the reply. The gem and free-chest handlers write
 * the payment or the taken mark before opening, so a failed opening relies on the refused call's
 * transaction being rolled back.
 */
#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "server/AdCooldowns.h"
#include "server/BackendServer.h"
#include "server/ChestOpening.h"
#include "server/DailySummonRecord.h"
#include "server/GameArgs.h"
#include "server/Protocol.h"
#include "server/StoreFunctions.h"
#include "server/StoreRowArgs.h"

namespace server {
namespace {

using nlohmann::json;

// The chest row the store row sells; null when the tables have none.
const ChestProto* ChestOfRow(const StoreProto& row) { return DataManager::Chests().Find(row.ChestID); }

CloudResult OpenAdsChest(CloudContext& ctx, const json& args) {
    const StoreProto* row = StoreRowArg(args, "storeId", SellType::Ads);
    auto type = args::Int(args, "type");
    const ChestProto* chest = row ? ChestOfRow(*row) : nullptr;
    // The kind goes with the pot's chest, so one video kind never opens another pot.
    if (!chest || !type || *type != AdTypeOfPot(chest->ChestType))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // The readiness check and StartAdCooldown below must use this same key, or the video would not
    // block its own next use.
    const char* key = PotKeyOfAdType(static_cast<int>(*type));
    if (!IsAdReady(ctx.Player(), key, ctx.NowSeconds())) return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);

    QuestProgress progress(ctx.Player());
    // A row with a ChestCount of 0 or less still opens one chest.
    auto opened = OpenChests(ctx, progress, chest->ID, std::max(1, row->ChestCount));
    if (!opened) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    progress.Count(ProgressEvent::AdsChestOpened);
    // The cool-down starts only after the chests have opened, and the value it returns goes to the
    // client.
    json reply = {{"AdsTime", StartAdCooldown(ctx, key)}};
    reply["Chest"] = std::move(*opened);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult OpenChargeChest(CloudContext& ctx, const json& args) {
    const StoreProto* row = StoreRowArg(args, "storeId", SellType::ChargeChest);
    const ChestProto* chest = row ? ChestOfRow(*row) : nullptr;
    if (!chest) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    auto price = WholePriceOf(ctx, *row);
    if (!price) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    if (!player.TrySpendGems(*price)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);

    QuestProgress progress(player);
    auto opened = OpenChests(ctx, progress, chest->ID, std::max(1, row->ChestCount));
    if (!opened) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Counted before AddTo, so that the reply's parts can include this event.
    progress.Count(ProgressEvent::ShopChestOpened);
    // Read after the payment, so the client gets the balances that are left.
    json reply = {{"FreeCash", player.Currency("FC")}, {"PayCash", player.Currency("PC")}};
    reply["Chest"] = std::move(*opened);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult OpenFreeChest(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    json summon = LoadDailySummon(player);
    auto free = FreeChestOf(summon);
    if (!free) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (free->taken) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    // JSON object keys are text, so the chest id is converted. The same `summon` is stored and
    // later returned, which keeps the client's copy equal to the record.
    summon["freeChest"][std::to_string(free->chestId)] = true;
    StoreDailySummon(player, summon);

    QuestProgress progress(player);
    // This handler passes no count and, unlike the other two, counts no chest event of its own.
    auto opened = OpenChests(ctx, progress, free->chestId);
    if (!opened) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json reply = {{"DailySummon", summon}};
    reply["Chest"] = std::move(*opened);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterStoreChestFunctions(BackendServer& server) {
    server.RegisterCloudFunction("OpenAdsChest", OpenAdsChest);
    server.RegisterCloudFunction("OpenChargeChest", OpenChargeChest);
    server.RegisterCloudFunction("OpenFreeChest", OpenFreeChest);
}

}  // namespace server
