/*
 * Sells the cards of the daily summon for gold and renews the offer after an advertisement. Both
 * handlers load the stored offer, change it in memory, store it whole and send the same object
 * back, so the reply matches what was saved. The advertisement path also depends on a cooldown,
 * checked before the roll and restarted at the end.
 */
#include <string>

#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "server/AdCooldowns.h"
#include "server/BackendServer.h"
#include "server/CardPool.h"
#include "server/DailyOffers.h"
#include "server/DailySummonRecord.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"
#include "server/StoreFunctions.h"

namespace server {
namespace {

using nlohmann::json;

CloudResult BuyDailySummon(CloudContext& ctx, const json& args) {
    auto cardId = args::Int(args, "cardId");
    if (!cardId) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    json summon = LoadDailySummon(player);
    json* offer = nullptr;
    // `card` refers into `summon`, so marking the offer as bought through this pointer changes the
    // object that is stored and returned below.
    for (auto& [slot, card] : summon["cards"].items())
        if (card.is_object() && card.value("id", 0) == *cardId) {
            offer = &card;
            break;
        }
    auto grade = GradeOfCard(static_cast<int>(*cardId));
    // The piece count comes from the stored offer, never from the request; without an offer it is
    // 0 and the purchase is refused.
    const int pieces = offer ? offer->value("count", 0) : 0;
    if (!offer || !grade || pieces <= 0) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (offer->value("isBuy", false)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    const int price = CardPiecePrice(DataManager::GameSettings(), *grade, pieces);
    // The spend is the last check, after the refusals for a bad or already bought card, so those
    // never touch the gold.
    if (!player.TrySpendCurrency("GO", price)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);

    GrantOutcome outcome;
    GrantCardPieces(player, static_cast<int>(*cardId), pieces, outcome);
    (*offer)["isBuy"] = true;
    StoreDailySummon(player, summon);

    QuestProgress progress(player);
    progress.Count(ProgressEvent::CardPiecesGained, pieces);
    json reply = {{"Card", outcome.cards},
                  {"Gold", player.Currency("GO")},
                  {"DailySummon", summon},
                  {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)}};
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult UpdateDailySummonForAds(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    if (!IsAdReady(player, kDailySummonInitKey, ctx.NowSeconds()))
        return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    json summon = RollDailySummon(ctx.Random());
    // The video renews the cards only: the day's free chest, taken or not, stays.
    summon["freeChest"] = LoadDailySummon(player)["freeChest"];
    // The old free chest had to be read before this write replaces the record. The new cards all
    // start unbought, so a card bought earlier today can be offered again.
    StoreDailySummon(player, summon);
    return CloudResult::Reply({{"AdsTime", StartAdCooldown(ctx, kDailySummonInitKey)}, {"DailySummon", summon}});
}

}  // namespace

void RegisterDailySummonFunctions(BackendServer& server) {
    server.RegisterCloudFunction("BuyDailySummon", BuyDailySummon);
    server.RegisterCloudFunction("UpdateDailySummonForAds", UpdateDailySummonForAds);
}

}  // namespace server
