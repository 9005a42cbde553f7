/*
 * Pays out one accrued-payment tier per "GetAccruePayItem" call. The call checks the player's
 * stored total against the tier's condition, then the user data "AccrueGetData" for an earlier
 * claim, and refuses before anything is granted. The grants gather in one GrantOutcome, from which
 * both the quest counters and the reply are filled.
 */
#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "server/AccruedPayment.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/IntMaps.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"
#include "server/StoreFunctions.h"

namespace server {
namespace {

using nlohmann::json;

CloudResult GetAccruePayItem(CloudContext& ctx, const json& args) {
    auto accrueId = args::Int(args, "accrueId");
    // A missing or mistyped id leaves tier null, which the check below refuses together with a
    // total that is too low.
    const AccrueProto* tier = accrueId ? DataManager::Accrues().Find(static_cast<int>(*accrueId)) : nullptr;
    PlayerStore& player = ctx.Player();
    // The total is compared as stored, in whole cents, so a tier of 4.99 opens at exactly 4.99.
    if (!tier || std::llround(AccruedPayment(player) * 100) < std::llround(double{tier->Condition} * 100))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json claimed = UserDataJson(player, "AccrueGetData");
    // A player without a readable record starts with no tier claimed.
    if (!claimed.is_object()) claimed = json::object();
    const std::string key = std::to_string(tier->ID);
    // A tier counts as claimed when its key holds the boolean true; any other value leaves it
    // open.
    if (auto it = claimed.find(key); it != claimed.end() && it->is_boolean() && it->get<bool>())
        return CloudResult::Error(GameError::ERR_ALREADY_BUY);

    GrantOutcome outcome;
    GrantReward(player, RewardItemType::Gem, 0, tier->GemCount, outcome);
    GrantReward(player, RewardItemType::Gold, 0, tier->GoldCount, outcome);
    GrantReward(player, RewardItemType::Heart, 0, tier->HeartCount, outcome);
    if (tier->CardID != 0) GrantReward(player, RewardItemType::Card, tier->CardID, tier->CardCount, outcome);
    if (tier->ChestID != 0) GrantReward(player, RewardItemType::Chest, tier->ChestID, tier->ChestCount, outcome);
    // The mark is added to the whole parsed record, so earlier claims survive the rewrite, and the
    // same object goes into the reply.
    claimed[key] = true;
    player.SetUserData("AccrueGetData", claimed.dump());

    QuestProgress progress(player);
    progress.Count(ProgressEvent::GoldGained, outcome.getGold);
    int64_t pieces = 0;
    // Pieces are summed over all cards: 3 of one and 5 of another count as 8.
    for (const auto& [card, count] : outcome.getCards) pieces += count;
    progress.Count(ProgressEvent::CardPiecesGained, pieces);
    // The balances are read here, after the grants, so they already include them.
    json reply = {{"GetFreeCash", outcome.getFreeCash},
                  {"FreeCash", player.Currency("FC")},
                  {"GetGold", outcome.getGold},
                  {"Gold", player.Currency("GO")},
                  {"GetHeart", outcome.getHeart},
                  {"Heart", player.Currency("HE")},
                  {"GetCards", IntMapJson(outcome.getCards)},
                  {"Cards", outcome.cards},
                  {"Chests", IntMapJson(outcome.chests)},
                  {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)},
                  {"AccrueGetData", claimed}};
    progress.AddTo(reply, {.achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterAccrueFunctions(BackendServer& server) { server.RegisterCloudFunction("GetAccruePayItem", GetAccruePayItem); }

}  // namespace server
