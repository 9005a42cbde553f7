/*
 * Serves two calls made during a battle, each working from the calling player's store alone and
 * ignoring the arguments sent.
 */
#include "server/BattleExtraFunctions.h"

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/OpenBattle.h"

namespace server {
namespace {

using nlohmann::json;

CloudResult ContinueGameWithGem(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    auto battle = FindOpenBattle(player);
    if (!battle || battle->mode != BattleMode::Stage || battle->continued)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // The gems are tried only after the battle checks, so a continue refused there costs nothing.
    // The flag stored below is what makes a second continue of the same battle fail those checks.
    if (!player.TrySpendGems(DataManager::GameSettings().ContinueGameGemValue))
        return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);
    battle->continued = true;
    StoreOpenBattle(player, *battle);
    return CloudResult::Reply({{"FreeCash", player.Currency("FC")}, {"PayCash", player.Currency("PC")}});
}

CloudResult UpdateTrialSpeed(CloudContext& ctx, const json&) {
    // A missing statistic counts as 0, and a nonzero value is left alone.
    if (ctx.Player().Statistic("TrialTripleSpeed").value_or(0) == 0) ctx.Player().SetStatistic("TrialTripleSpeed", 1);
    return CloudResult::Nothing();
}

}  // namespace

void RegisterBattleExtraFunctions(BackendServer& server) {
    server.RegisterCloudFunction("ContinueGameWithGem", ContinueGameWithGem);
    server.RegisterCloudFunction("UpdateTrialSpeed", UpdateTrialSpeed);
}

}  // namespace server
