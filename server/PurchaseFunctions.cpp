#include "server/PurchaseFunctions.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "data/StoreRows.h"
#include "engine/Log.h"
#include "server/AccruedPayment.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/PurchaseGoods.h"
#include "server/PurchaseLedger.h"
#include "server/PurchaseReceipt.h"

namespace server {

namespace {
using json = nlohmann::json;

// "ProductData" names the player's oldest pending transaction, or is absent when none is left.
void MirrorPending(CloudContext& ctx) {
    auto pending = PurchaseLedger(ctx.Db()).OldestPending(ctx.Player().AccountId());
    if (!pending) {
        ctx.Player().RemoveUserData("ProductData");
        return;
    }
    // The kind follows the product; a record from before kinds were taken from the table may
    // hold the kind its client named.
    auto kind = PurchaseKindOf(pending->productId);
    int type = kind ? static_cast<int>(*kind) : pending->type;
    ctx.Player().SetUserData("ProductData", json{{"id", pending->productId}, {"type", type}}.dump());
}

CloudResult RecordPurchase(const PurchaseReceipt& receipt, CloudContext& ctx, const json& args) {
    std::string productId = args::String(args, "id").value_or("");
    std::string transactionId = args::String(args, "transactionId").value_or("");
    std::string signature = args::String(args, "receipt").value_or("");
    if (productId.empty()) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // The kind is the product's, never the one the call names: it decides which grant call
    // hands the goods out.
    auto kind = PurchaseKindOf(productId);
    if (!kind) {
        ctx.Log("purchase refused: no store row sells " + productId + " for money");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    if (!receipt.Verify(transactionId, productId, signature)) {
        ctx.Log("purchase refused: the receipt does not match the transaction");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    PurchaseLedger ledger(ctx.Db());
    if (auto known = ledger.Find(transactionId)) {
        // Another player's transaction is never taken over; one's own is recorded already.
        if (known->accountId != ctx.Player().AccountId()) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    } else {
        ledger.Record({transactionId, ctx.Player().AccountId(), productId, static_cast<int>(*kind), ctx.NowSeconds(), {}});
    }
    MirrorPending(ctx);
    return CloudResult::Reply(json::object());
}

// Marks the player's oldest pending transaction of the product granted, if there is one, and
// tells whether there was. A granted transaction adds its price to the money spent, once.
bool TakePending(CloudContext& ctx, const std::string& product) {
    auto pending = PurchaseLedger(ctx.Db()).OldestPendingOfProduct(ctx.Player().AccountId(), product);
    if (!pending) return false;
    PurchaseLedger(ctx.Db()).MarkGranted(pending->transactionId, ctx.NowSeconds());
    MirrorPending(ctx);
    if (const StoreProto* row = StoreRowOf(product))
        if (auto price = MoneyPrice(row->Price)) AddAccruedPayment(ctx.Player(), *price);
    return true;
}

// The named product when it is of one of the call's kinds; none, with a log line, otherwise.
std::optional<std::string> ProductOfKind(CloudContext& ctx, const json& args, std::initializer_list<PurchaseKind> kinds) {
    std::string product = args::String(args, "product_name").value_or("");
    auto kind = PurchaseKindOf(product);
    if (kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end()) return product;
    ctx.Log(ctx.FunctionName() + " refused: '" + product + "' is not a product this call grants");
    return std::nullopt;
}

CloudResult PayCash(CloudContext& ctx, const json& args) {
    auto product = ProductOfKind(ctx, args, {PurchaseKind::Gem});
    if (!product) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    return CloudResult::Reply(GrantCashProduct(ctx.Player(), TakePending(ctx, *product) ? StoreRowOf(*product) : nullptr));
}

CloudResult Packages(CloudContext& ctx, const json& args) {
    auto product = ProductOfKind(ctx, args, {PurchaseKind::Package, PurchaseKind::HiddenStore});
    if (!product) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json reply =
        GrantPackageProduct(ctx.Player(), TakePending(ctx, *product) ? StoreRowOf(*product) : nullptr, ctx.NowSeconds());
    QuestProgress progress(ctx.Player());
    CountStoreGoods(progress, reply);
    progress.AddTo(reply);
    return CloudResult::Reply(std::move(reply));
}

CloudResult PayShamanPass(CloudContext& ctx, const json&) {
    if (TakePending(ctx, kShamanPassProduct)) ctx.Player().SetStatistic("ShamanPass", 1);
    return CloudResult::Reply({{"ShamanPass", ctx.Player().Statistic("ShamanPass").value_or(0)}});
}
}  // namespace

void RegisterPurchaseFunctions(BackendServer& server, std::string receiptKey) {
    auto receipt = std::make_shared<const PurchaseReceipt>(std::move(receiptKey));
    if (!receipt->HasKey()) engine::Log::Warning("No purchase receipt key is set: every purchase will be refused");
    server.RegisterCloudFunction("UpdatePurchaseProductData", [receipt](CloudContext& ctx, const json& args) {
        return RecordPurchase(*receipt, ctx, args);
    });
    server.RegisterCloudFunction("PurchasePayCash", PayCash);
    server.RegisterCloudFunction("PurchasePackages", Packages);
    server.RegisterCloudFunction("PurchasePayShamanPass", PayShamanPass);
}

void RegisterPurchaseFunctions(BackendServer& server) { RegisterPurchaseFunctions(server, ProcessPurchaseKey()); }

}  // namespace server
