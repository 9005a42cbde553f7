// What the answered calls of one account granted and spent, added up from their answers and the
// game tables, to hold against the account's totals afterwards: a grant made twice, a write lost
// or a spend not charged shows as a difference.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "data/UpgradeGold.h"
#include "server/CardPool.h"
#include "server/Protocol.h"

namespace cross {

using nlohmann::json;

// The store rows the checks buy from: gold for gems, and a chest for gems.
inline constexpr int kGoldRow = 41;
inline constexpr int kChestRow = 21;
inline constexpr const char* kGemProduct = "gem_pack_03";

// The account's currencies and cards, as its combined read answers them.
struct Totals {
    int64_t gems = 0;   // free and paid
    int64_t freeGems = 0, paidGems = 0, gold = 0;
    std::map<int, int64_t> pieces, levels;
};

inline std::optional<Totals> TotalsOf(const json& combined) {
    if (!combined.value("ok", false)) return std::nullopt;
    const json& payload = combined["data"]["InfoResultPayload"];
    Totals totals;
    const json& currency = payload["UserVirtualCurrency"];
    totals.freeGems = currency.value("FC", 0);
    totals.paidGems = currency.value("PC", 0);
    totals.gems = totals.freeGems + totals.paidGems;
    totals.gold = currency.value("GO", 0);
    const json& data = payload["UserData"];
    if (!data.contains("CardData")) return std::nullopt;
    const json cards = json::parse(data["CardData"]["Value"].get<std::string>(), nullptr, false);
    if (!cards.is_object()) return std::nullopt;
    for (const auto& [key, card] : cards.items()) {
        totals.pieces[std::stoi(key)] = card.value("CardPiece", 0);
        totals.levels[std::stoi(key)] = card.value("Level", 0);
    }
    return totals;
}

inline json CombinedRead() {
    return {{"InfoRequestParameters",
             {{"GetUserVirtualCurrency", true}, {"GetUserData", true}, {"UserDataKeys", {"CardData"}}}}};
}

// How one answer reads: no answer, a failure (an error that is not a refusal), a refusal the
// game expects, or a result.
struct Answer {
    enum Kind { None, Failure, Refusal, Result } kind = None;
    json result;      // FunctionResult of a result
    int refusal = 0;  // its game error code
};

inline Answer Classify(const std::optional<json>& reply) {
    if (!reply) return {};
    if (!reply->value("ok", false) || !(*reply)["data"]["Error"].is_null()) return {Answer::Failure, *reply};
    const json& result = (*reply)["data"]["FunctionResult"];
    if (result.is_object() && result.contains("cloudScriptErrorCode")) {
        const int code = result["cloudScriptErrorCode"];
        using namespace GameError;
        const bool expected = code == ERR_NOT_ENOUGH_GEM || code == ERR_NOT_ENOUGH_GOLD ||
                              code == ERR_LACK_CARD_COUNT || code == ERR_CANT_UPGRADE_CARD;
        return {expected ? Answer::Refusal : Answer::Failure, *reply, code};
    }
    return {Answer::Result, result};
}

class CallBook {
public:
    CallBook() {
        mGoldPrice = PriceOf(kGoldRow);
        mChestPrice = PriceOf(kChestRow);
    }

    // Adds what one answered call granted and spent; a message when its answer breaks a rule.
    std::string Add(const std::string& name, const json& result) {
        std::lock_guard lock(mMutex);
        for (const char* field : {"FreeCash", "PayCash", "Gold"})
            if (result.contains(field) && result[field].is_number() && result[field].get<int64_t>() < 0)
                return name + " answered a negative " + field + ": " + result.dump();
        ++mResults[name];
        if (name == "PurchasePayCash") {
            const int64_t gems = result.value("GetCash", 0);
            mDelta.gems += gems;
            if (gems > 0) ++mGrantedPurchases;
        } else if (name == "UpdatePurchaseProductData") {
        } else if (name == "BuyGold") {
            mDelta.gems -= mGoldPrice;
            mDelta.gold += result.value("GetGold", 0);
        } else if (name == "OpenChargeChest") {
            mDelta.gems -= mChestPrice;
            const json& chest = result["Chest"];
            mDelta.gems += chest.value("GetFreeCash", 0);
            mDelta.gold += chest.value("GetGold", 0);
            for (const auto& [card, count] : chest["GetCards"].items()) mDelta.pieces[std::stoi(card)] += count.get<int>();
        } else if (name == "Upgrade") {
            const int card = result["Card"].value("Id", 0);
            const int level = result["Card"].value("Level", 0);
            const auto grade = server::GradeOfCard(card);
            const UpgradeProto* row = grade ? DataManager::Upgrades(*grade, level) : nullptr;
            if (!row) return "Upgrade answered a card the tables cannot upgrade: " + result.dump();
            mDelta.gold -= UpgradeGold::NeedGold(row->NeedGold, 0);
            mDelta.pieces[card] -= row->NeedCardCount;
            mDelta.levels[card] += 1;
        } else {
            return "no rule for " + name;
        }
        return {};
    }

    // The card with the most pieces the answers so far gave, to upgrade; 0 when none.
    int RichestCard(const Totals& start) const {
        std::lock_guard lock(mMutex);
        int best = 0;
        int64_t most = 0;
        for (const auto& [card, gained] : mDelta.pieces) {
            const auto held = start.pieces.find(card);
            if (held == start.pieces.end()) continue;   // upgrade only cards the account held from the start
            if (held->second + gained > most) most = held->second + gained, best = card;
        }
        return best;
    }

    int64_t Results(const std::string& name) const {
        std::lock_guard lock(mMutex);
        auto it = mResults.find(name);
        return it == mResults.end() ? 0 : it->second;
    }
    int64_t GrantedPurchases() const { return mGrantedPurchases; }

    // Empty when `end` is `start` with every answered grant and spend added; what differs otherwise.
    std::string Check(const Totals& start, const Totals& end) const {
        std::lock_guard lock(mMutex);
        std::string out;
        auto expect = [&](const std::string& what, int64_t want, int64_t got) {
            if (want != got) out += what + ": the answers add up to " + std::to_string(want) + ", the account holds " +
                                    std::to_string(got) + "\n";
        };
        if (end.freeGems < 0 || end.paidGems < 0 || end.gold < 0) out += "a currency below zero\n";
        expect("gems", start.gems + mDelta.gems, end.gems);
        expect("gold", start.gold + mDelta.gold, end.gold);
        std::set<int> cards;
        for (const auto& [card, _] : start.pieces) cards.insert(card);
        for (const auto& [card, _] : end.pieces) cards.insert(card);
        for (const auto& [card, _] : mDelta.pieces) cards.insert(card);
        for (int card : cards) {
            const auto at = [](const std::map<int, int64_t>& m, int key) {
                auto it = m.find(key);
                return it == m.end() ? int64_t{0} : it->second;
            };
            const std::string label = "card " + std::to_string(card);
            expect(label + " pieces", at(start.pieces, card) + at(mDelta.pieces, card), at(end.pieces, card));
            if (start.levels.count(card))
                expect(label + " level", at(start.levels, card) + at(mDelta.levels, card), at(end.levels, card));
        }
        return out;
    }

private:
    static int64_t PriceOf(int storeRow) {
        const StoreProto* row = DataManager::Stores().Find(storeRow);
        auto price = row ? WholePrice(row->Price) : std::nullopt;
        return price ? *price : -1;
    }

    mutable std::mutex mMutex;
    Totals mDelta;
    int64_t mGoldPrice = 0, mChestPrice = 0;
    int64_t mGrantedPurchases = 0;
    std::map<std::string, int64_t> mResults;
};

}  // namespace cross
