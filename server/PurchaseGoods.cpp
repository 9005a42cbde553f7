#include "server/PurchaseGoods.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/StoreRows.h"

namespace server {

namespace {
using json = nlohmann::json;

json ReadJsonData(const PlayerStore& player, std::string_view key) {
    auto text = player.UserData(key);
    if (!text) return json::object();
    json value = json::parse(*text, nullptr, false);
    return value.is_object() ? value : json::object();
}

int64_t ReadCount(const PlayerStore& player, std::string_view key) {
    auto text = player.UserData(key);
    if (!text) return 0;
    try {
        return std::stoll(*text);
    } catch (const std::exception&) {
        return 0;
    }
}

// A new owned card as the tables describe it at its base level.
json NewCard(int cardId) {
    json card = {{"Damage", 0.0}, {"CardPiece", 0}, {"Hp", 0.0}, {"Level", 1}, {"Id", cardId},
                 {"IsBuy", false}, {"Percent", 0.0}};
    if (const auto* animal = DataManager::Animals().Find(cardId)) {
        card["Damage"] = animal->AttackDamage;
        card["Hp"] = animal->MaxHP;
        card["Level"] = animal->Level;
    } else if (const auto* skill = DataManager::Skills().Find(cardId)) {
        card["Damage"] = skill->Damage;
        card["Level"] = skill->Level;
    }
    return card;
}
}  // namespace

json GrantCashProduct(PlayerStore& player, const StoreProto* row) {
    int64_t gems = row ? std::max(0, row->GemCount) : 0;
    int64_t total = gems > 0 ? player.AddCurrency("PC", gems) : player.Currency("PC");
    return {{"GetCash", gems}, {"PayCash", total}};
}

json GrantPackageProduct(PlayerStore& player, const StoreProto* row) {
    int64_t gems = row ? std::max(0, row->GemCount) : 0;
    int64_t gold = row ? std::max(0, row->GoldCount) : 0;
    int64_t hearts = row ? std::max(0, row->HeartCount) : 0;
    json reply;
    reply["GetPayCash"] = gems;
    reply["PayCash"] = gems > 0 ? player.AddCurrency("PC", gems) : player.Currency("PC");
    reply["GetGold"] = gold;
    reply["Gold"] = gold > 0 ? player.AddCurrency("GO", gold) : player.Currency("GO");

    json chests = json::object();
    if (row && row->ChestID != 0 && row->ChestCount > 0) chests[std::to_string(row->ChestID)] = row->ChestCount;
    reply["Chests"] = chests;

    int64_t newCards = ReadCount(player, "NewGetCardCount");
    json getCards = json::object();
    json changed = json::object();
    if (row && row->CardID != 0 && row->CardCount > 0) {
        json cards = ReadJsonData(player, "CardData");
        std::string key = std::to_string(row->CardID);
        if (!cards.contains(key) || !cards[key].is_object()) {
            cards[key] = NewCard(row->CardID);
            ++newCards;
            player.SetUserData("NewGetCardCount", std::to_string(newCards));
        }
        cards[key]["CardPiece"] = cards[key].value("CardPiece", 0) + row->CardCount;
        player.SetUserData("CardData", cards.dump());
        getCards[key] = row->CardCount;
        changed[key] = cards[key];
    }
    reply["GetCards"] = getCards;
    reply["Cards"] = changed;

    reply["GetHeart"] = hearts;
    reply["Heart"] = hearts > 0 ? player.AddCurrency("HE", hearts) : player.Currency("HE");
    reply["NewGetCardCount"] = newCards;

    if (row && row->SkinID != 0) {
        json skins = ReadJsonData(player, "SkinID");
        std::string key = std::to_string(row->SkinID);
        if (!skins.contains(key) || !skins[key].is_object()) skins[key] = {{"0", false}};
        player.SetUserData("SkinID", skins.dump());
        reply["SkinData"] = skins;
    }
    if (row && row->ProductName == kTripleSpeedProduct) player.GrantItem(kTripleSpeedItem, row->ProductName);
    return reply;
}

}  // namespace server
