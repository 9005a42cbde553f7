/*
 * Turns a store row into goods in the player's storage and into the reply members that report
 * them. A product name resolves to a row and, through its sell type, to a purchase kind. Gem rows
 * are granted by GrantCashProduct, packages by GrantPackageProduct, which adds the marks of a
 * purchase on top of GrantStoreGoods. A null row changes nothing but still answers the current
 * totals. CountStoreGoods works afterwards from the finished reply, not from the row, so a renamed
 * reply member must be renamed in both places.
 */
#include "server/PurchaseGoods.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/StoreRows.h"
#include "server/Clock.h"
#include "server/PlayerGrants.h"

namespace server {

namespace {
using json = nlohmann::json;

constexpr const char* kDailyPackageProduct = "Daily Package";

// Marks the hidden offer a package sells bought, opening the entry if the player had none, and
// answers the offers; null when the package belongs to no offer.
json MarkOfferBought(PlayerStore& player, const StoreProto& row, int64_t now) {
    auto key = HiddenOfferKeyOf(row);
    if (!key) return nullptr;
    json offers = UserDataJson(player, "HiddenStore");
    if (!offers.is_object()) offers = json::object();
    // An absent key is inserted as null here, so the next line opens the entry with the purchase
    // time; an entry that is already an object keeps its Time and other members.
    json& offer = offers[*key];
    if (!offer.is_object()) offer = {{"Time", FormatIsoUtc(now)}};
    offer["IsBuy"] = true;
    player.SetUserDataJson("HiddenStore", offers);
    return offers;
}
}  // namespace

std::optional<std::string> HiddenOfferKeyOf(const StoreProto& row) {
    if (row.ProductName == "Beginner Package") return "BeginnerPackage";
    if (row.ProductName == "Stage Fail Package") return "Stage";
    if (row.ProductName == "Reverse Fail Package") return "Reverse";
    if (row.SellType == SellType::ChapterPackage || row.SellType == SellType::SuperValuePackage) return row.ProductName;
    return std::nullopt;
}

const StoreProto* StoreRowOf(std::string_view productName) {
    for (const auto& [id, row] : DataManager::Stores())
        if (row.ProductName == productName) return &row;
    return nullptr;
}

std::optional<PurchaseKind> PurchaseKindOf(std::string_view productName) {
    // Tested before the row lookup, because the pass has no row and would otherwise be refused.
    if (productName == kShamanPassProduct) return PurchaseKind::ShamanPass;
    const StoreProto* row = StoreRowOf(productName);
    // Only rows offered to the purchase service are bought with money.
    if (!row || row->InAppID.empty() || row->InAppID == "0") return std::nullopt;
    switch (row->SellType) {
        case SellType::Gem: return PurchaseKind::Gem;
        case SellType::Package: return PurchaseKind::Package;
        // Cash and LobbyPackage rows get this kind by sell type alone; HiddenOfferKeyOf gives them
        // an offer key only when their product name is one of its three fixed names.
        case SellType::Cash:
        case SellType::ChapterPackage:
        case SellType::SuperValuePackage:
        case SellType::LobbyPackage: return PurchaseKind::HiddenStore;
        default: return std::nullopt;
    }
}

int64_t HeldItemsOf(const PlayerStore& player, const StoreProto& row) {
    int64_t held = 0;
    for (const InventoryItem& item : player.Inventory()) held += item.displayName == row.ProductName;
    return held;
}

json GrantCashProduct(PlayerStore& player, const StoreProto* row) {
    // A negative count in the table is taken as 0, so a grant can never lower a balance.
    int64_t gems = row ? std::max(0, row->GemCount) : 0;
    if (row) {
        // The store's double-bonus badge: shown while the player holds fewer of the pack's items
        // than its DoubleEventCount. Each pack bought leaves one item.
        if (HeldItemsOf(player, *row) < row->DoubleEventCount) gems *= 2;
        // Granted after the count above, so a pack does not use up its own bonus. With GemCount
        // 500 and DoubleEventCount 1, the first purchase finds 0 held and pays 1000; the second
        // finds 1 held and pays 500.
        player.GrantItem(row->InAppID, row->ProductName);
    }
    int64_t total = gems > 0 ? player.AddCurrency("PC", gems) : player.Currency("PC");
    return {{"GetCash", gems}, {"PayCash", total}};
}

json GrantStoreGoods(PlayerStore& player, const StoreProto* row) {
    int64_t gems = row ? std::max(0, row->GemCount) : 0;
    int64_t gold = row ? std::max(0, row->GoldCount) : 0;
    int64_t hearts = row ? std::max(0, row->HeartCount) : 0;
    json reply;
    reply["GetPayCash"] = gems;
    reply["PayCash"] = gems > 0 ? player.AddCurrency("PC", gems) : player.Currency("PC");
    reply["GetGold"] = gold;
    reply["Gold"] = gold > 0 ? player.AddCurrency("GO", gold) : player.Currency("GO");

    // Collects what the chest and card grants report, so "Chests", "GetCards" and "Cards" are
    // filled from the outcome and not copied from the row.
    GrantOutcome outcome;
    if (row && row->ChestID != 0 && row->ChestCount > 0)
        GrantReward(player, RewardItemType::Chest, row->ChestID, row->ChestCount, outcome);
    if (row && row->CardID != 0 && row->CardCount > 0) GrantCardPieces(player, row->CardID, row->CardCount, outcome);
    json chests = json::object();
    for (const auto& [id, count] : outcome.chests) chests[std::to_string(id)] = count;
    reply["Chests"] = chests;
    json getCards = json::object();
    for (const auto& [id, pieces] : outcome.getCards) getCards[std::to_string(id)] = pieces;
    reply["GetCards"] = getCards;
    reply["Cards"] = outcome.cards;

    reply["GetHeart"] = hearts;
    reply["Heart"] = hearts > 0 ? player.AddCurrency("HE", hearts) : player.Currency("HE");
    reply["NewGetCardCount"] = UserDataInt(player, "NewGetCardCount", 0);

    // "SkinData" is read back after the grant and left out when the row has no skin;
    // CountStoreGoods takes its presence as the sign that a skin was granted.
    if (row && row->SkinID != 0) {
        GrantReward(player, RewardItemType::Skin, row->SkinID, 1, outcome);
        reply["SkinData"] = UserDataJson(player, "SkinID");
    }
    return reply;
}

// A missing "GetGold" counts as 0, and pieces are summed over all cards: {"12": 5, "30": 10}
// counts 15. Save is not called here, so storing the progress stays with the caller.
void CountStoreGoods(QuestProgress& progress, const json& reply) {
    progress.Count(ProgressEvent::GoldGained, reply.value("GetGold", int64_t{0}));
    int64_t pieces = 0;
    if (reply.contains("GetCards"))
        for (const auto& [card, count] : reply["GetCards"].items()) pieces += count.get<int64_t>();
    progress.Count(ProgressEvent::CardPiecesGained, pieces);
    if (reply.contains("SkinData")) progress.JudgeStoredRecords();
}

json GrantPackageProduct(PlayerStore& player, const StoreProto* row, int64_t now) {
    json reply = GrantStoreGoods(player, row);
    // Leaves before any item, daily mark or offer mark is written; the reply then holds only zero
    // gains and current totals.
    if (!row) return reply;
    // The item marks the package bought: purchase limits count these; the speed package's is
    // the item that unlocks the triple speed.
    player.GrantItem(row->ProductName == kTripleSpeedProduct ? kTripleSpeedItem : row->InAppID, row->ProductName);
    if (row->ProductName == kDailyPackageProduct) {
        player.SetUserData("IsBuyDailyPayPackage", "1");
        reply["IsBuyDailyPayPackage"] = 1;
    }
    if (json offers = MarkOfferBought(player, *row, now); !offers.is_null()) reply["HiddenStore"] = std::move(offers);
    return reply;
}

}  // namespace server
