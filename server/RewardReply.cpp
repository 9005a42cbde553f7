/*
 * Joins two sources: totals and the card counter are read from the player at the moment of the
 * call, gains from the outcome. It must therefore run after the grants, or the totals would lag
 * behind the gains.
 */
#include "server/RewardReply.h"

#include "server/IntMaps.h"

namespace server {

nlohmann::json RewardReply(PlayerStore& player, const GrantOutcome& outcome) {
    return {{"FreeCash", player.Currency("FC")},
            {"GetFreeCash", outcome.getFreeCash},
            {"Gold", player.Currency("GO")},
            {"GetGold", outcome.getGold},
            {"Heart", player.Currency("HE")},
            {"GetHeart", outcome.getHeart},
            {"UpgradeBead", player.Currency("UB")},
            {"GetBead", outcome.getBead},
            {"GetCards", IntMapJson(outcome.getCards)},
            {"Cards", outcome.cards},
            {"GetChest", IntMapJson(outcome.chests)},
            {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)}};
}

}  // namespace server
