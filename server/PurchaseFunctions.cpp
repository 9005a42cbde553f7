#include "server/PurchaseFunctions.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/PurchaseGoods.h"
#include "server/PurchaseLedger.h"
#include "server/PurchaseReceipt.h"

namespace server {

namespace {
using json = nlohmann::json;

constexpr int kShamanPassType = 0;  // the game's purchase kind of the season pass

std::string TextMember(const json& args, const char* name) {
    auto it = args.find(name);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first row, in table order, that sells this product.
const StoreProto* StoreRowOf(std::string_view productName) {
    for (const auto& [id, row] : DataManager::Stores())
        if (row.ProductName == productName) return &row;
    return nullptr;
}

// "ProductData" names the player's oldest pending transaction, or is absent when none is left.
void MirrorPending(CloudContext& ctx) {
    auto pending = PurchaseLedger(ctx.Db()).OldestPending(ctx.Player().AccountId());
    if (!pending) {
        ctx.Player().RemoveUserData("ProductData");
        return;
    }
    ctx.Player().SetUserData("ProductData", json{{"id", pending->productId}, {"type", pending->type}}.dump());
}

CloudResult RecordPurchase(const PurchaseReceipt& receipt, CloudContext& ctx, const json& args) {
    std::string productId = TextMember(args, "id");
    std::string transactionId = TextMember(args, "transactionId");
    std::string signature = TextMember(args, "receipt");
    auto typeIt = args.find("type");
    if (productId.empty() || typeIt == args.end() || !typeIt->is_number_integer())
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (!receipt.Verify(transactionId, productId, signature)) {
        ctx.Log("purchase refused: the receipt does not match the transaction");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    PurchaseLedger ledger(ctx.Db());
    if (auto known = ledger.Find(transactionId)) {
        // Another player's transaction is never taken over; one's own is recorded already.
        if (known->accountId != ctx.Player().AccountId()) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    } else {
        ledger.Record({transactionId, ctx.Player().AccountId(), productId, typeIt->get<int>(), ctx.NowSeconds(), {}});
    }
    MirrorPending(ctx);
    return CloudResult::Reply(json::object());
}

// Marks the pending transaction granted, if there is one, and tells whether it was.
bool TakePending(CloudContext& ctx, const std::optional<PurchaseRecord>& pending) {
    if (!pending) return false;
    PurchaseLedger(ctx.Db()).MarkGranted(pending->transactionId, ctx.NowSeconds());
    MirrorPending(ctx);
    return true;
}

// The store row whose goods this call grants: the row of the product named in the call when
// the player has a pending transaction of it (now marked granted), else none.
const StoreProto* TakeProductRow(CloudContext& ctx, const json& args) {
    std::string product = TextMember(args, "product_name");
    auto pending = PurchaseLedger(ctx.Db()).OldestPendingOfProduct(ctx.Player().AccountId(), product);
    if (!pending) return nullptr;
    const StoreProto* row = StoreRowOf(product);
    if (!row) {
        // Left pending rather than granted as nothing: the payment stays on record.
        ctx.Log("purchase left pending: no store row sells " + product);
        return nullptr;
    }
    TakePending(ctx, pending);
    return row;
}

CloudResult PayCash(CloudContext& ctx, const json& args) {
    return CloudResult::Reply(GrantCashProduct(ctx.Player(), TakeProductRow(ctx, args)));
}

CloudResult Packages(CloudContext& ctx, const json& args) {
    return CloudResult::Reply(GrantPackageProduct(ctx.Player(), TakeProductRow(ctx, args)));
}

CloudResult PayShamanPass(CloudContext& ctx, const json&) {
    auto pending = PurchaseLedger(ctx.Db()).OldestPendingOfType(ctx.Player().AccountId(), kShamanPassType);
    if (TakePending(ctx, pending)) ctx.Player().SetStatistic("ShamanPass", 1);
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
