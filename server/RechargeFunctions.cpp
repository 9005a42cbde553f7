/*
 * Adds hearts or tickets to the calling player in two ways: a purchase that spends gems first, and
 * a refill held back by a cool-down key. Each way has one shared helper that refuses bad settings
 * before it touches a balance; the handlers choose the currency, the amount and the reply members.
 * Balances are read after the grant, so replies carry the new totals.
 */
#include "server/RechargeFunctions.h"

#include "data/DataManager.h"
#include "server/AdCooldowns.h"
#include "server/BackendServer.h"
#include "server/Protocol.h"

namespace server {

using nlohmann::json;

namespace {

constexpr const char* kHeartAdKey = "RechargeHeart";
constexpr const char* kTicketAdKey = "PVP";
constexpr int64_t kFreeTickets = 1;

// Spends `price` gems for `amount` of the currency; the error code, or 0 when bought.
int BuyWithGems(CloudContext& ctx, const char* code, int64_t amount, int64_t price) {
    // A price of 0 goes on to the spend, while an amount of 0 or less stops here, before any gems
    // are taken for nothing.
    if (amount <= 0 || price < 0) {
        ctx.Log(ctx.FunctionName() + " refused: the settings sell nothing");
        return GameError::ERR_CHECK_CONDITION;
    }
    // Spending comes before adding, so a failed spend leaves the currency as it was.
    if (!ctx.Player().TrySpendGems(price)) return GameError::ERR_NOT_ENOUGH_GEM;
    ctx.Player().AddCurrency(code, amount);
    return 0;
}

CloudResult RechargeHeart(CloudContext& ctx, const json&) {
    const GameSettingProto& settings = DataManager::GameSettings();
    // Only a non-zero code enters the branch; 0 means bought and goes on to the reply.
    if (int error = BuyWithGems(ctx, "HE", settings.HeartRechargeCount, settings.HeartPrice))
        return CloudResult::Error(error);
    PlayerStore& player = ctx.Player();
    return CloudResult::Reply(
        {{"PayCash", player.Currency("PC")}, {"FreeCash", player.Currency("FC")}, {"Heart", player.Currency("HE")}});
}

CloudResult RechargePVPTicket(CloudContext& ctx, const json&) {
    const GameSettingProto& settings = DataManager::GameSettings();
    if (int error = BuyWithGems(ctx, "PV", settings.PVPTicketBuyRecharge, settings.PVPTicketRechargePrice))
        return CloudResult::Error(error);
    PlayerStore& player = ctx.Player();
    return CloudResult::Reply(
        {{"Ticket", player.Currency("PV")}, {"FreeCash", player.Currency("FC")}, {"PayCash", player.Currency("PC")}});
}

// A video's refill: `amount` of the currency once the key's cool-down is over.
CloudResult FreeRefill(CloudContext& ctx, const char* key, const char* code, int64_t amount, const char* member) {
    // The cool-down is checked first but started only in the final reply, after the grant. A
    // refusal over the settings therefore leaves the key ready for another try.
    if (!IsAdReady(ctx.Player(), key, ctx.NowSeconds())) return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    if (amount <= 0) {
        ctx.Log(ctx.FunctionName() + " refused: the settings give nothing");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    ctx.Player().AddCurrency(code, amount);
    return CloudResult::Reply({{member, ctx.Player().Currency(code)}, {"AdsTime", StartAdCooldown(ctx, key)}});
}

CloudResult RechargeHeartWithAds(CloudContext& ctx, const json&) {
    return FreeRefill(ctx, kHeartAdKey, "HE", DataManager::GameSettings().HeartRechargeCount, "Heart");
}

CloudResult GetFreePVPTicket(CloudContext& ctx, const json&) {
    // The ticket count is fixed in this code, unlike the heart refill, which follows the settings.
    return FreeRefill(ctx, kTicketAdKey, "PV", kFreeTickets, "Ticket");
}

}  // namespace

void RegisterRechargeFunctions(BackendServer& server) {
    server.RegisterCloudFunction("RechargeHeart", RechargeHeart);
    server.RegisterCloudFunction("RechargePVPTicket", RechargePVPTicket);
    server.RegisterCloudFunction("RechargeHeartWithAds", RechargeHeartWithAds);
    server.RegisterCloudFunction("GetFreePVPTicket", GetFreePVPTicket);
}

}  // namespace server
