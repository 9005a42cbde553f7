/*
 * Sells a bell-store row in a fixed order: checks, payment, purchase count, grant, reply. Payment
 * is the last step that can refuse, so the count and the reward are written only for a paid
 * purchase. Quest progress is counted from what the grant reports as given, not from the row, and
 * goes into the reply last.
 */
#include "server/BellStoreFunctions.h"

#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/IntMaps.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"
#include "server/RewardReply.h"
#include "server/SkinRecords.h"

namespace server {

using nlohmann::json;

namespace {

CloudResult BuyBellItem(CloudContext& ctx, const json& args) {
    auto id = args::Int(args, "storeID");
    const BellStoreProto* row = id ? DataManager::BellStores().Find(static_cast<int>(*id)) : nullptr;
    if (!row) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    std::map<int, int> bought = IntMapFrom(UserDataJson(player, "BellItemBuyList"));
    // A row not bought before reads as 0. With LimitCount 2, counts 0 and 1 pass and 2 is refused;
    // a limit of 0 closes the row.
    if (bought[row->ID] >= row->LimitCount) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    // The grant would skip a held skin, and the row has nothing to give instead: refused before
    // anything is spent or counted.
    if (row->ItemType == RewardItemType::Skin && StoredSkins(player).contains(std::to_string(row->ItemID)))
        return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    // A negative price is refused before it can reach the spend.
    if (row->Price < 0 || !player.TrySpendCurrency("HB", row->Price))
        return CloudResult::Error(GameError::ERR_NOT_ENOUGH_HONOR_BELL);
    bought[row->ID] += 1;
    player.SetUserDataJson("BellItemBuyList", IntMapJson(bought));

    QuestProgress progress(player);
    GrantOutcome outcome;
    GrantReward(player, row->ItemType, row->ItemID, row->ItemCount, outcome);
    if (!outcome.getCards.empty()) {
        int64_t pieces = 0;
        // Pieces are summed over all cards: 5 of one and 2 of another count as 7.
        for (const auto& [card, count] : outcome.getCards) pieces += count;
        progress.Count(ProgressEvent::CardPiecesGained, pieces);
    }
    if (outcome.getGold > 0) progress.Count(ProgressEvent::GoldGained, outcome.getGold);
    json reply = RewardReply(player, outcome);
    reply["BellItemBuyList"] = IntMapJson(bought);
    reply["HonorBell"] = player.Currency("HB");
    // Read after the grant, so the reply includes the skin just bought.
    if (row->ItemType == RewardItemType::Skin) reply["SkinData"] = UserDataJson(player, "SkinID");
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterBellStoreFunctions(BackendServer& server) { server.RegisterCloudFunction("BuyBellItem", BuyBellItem); }

}  // namespace server
