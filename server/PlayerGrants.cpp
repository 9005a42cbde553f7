/*
 * Adds rewards to a player's stored records and tells the caller what was given. GrantReward picks
 * the place by type: currencies go to the wallet, cards to the card records, chests to the pending
 * record and skins to the skin record. Each branch that grants something also updates the
 * GrantOutcome, which adds up over several calls. The small readers at the top supply a fallback
 * when user data is missing.
 */
#include "server/PlayerGrants.h"

#include <charconv>
#include <string>

#include "data/DataManager.h"
#include "server/SkinRecords.h"

namespace server {

using nlohmann::json;

namespace {
std::string Key(int id) { return std::to_string(id); }
}  // namespace

// Looks in the animals first and then in the skills, so an id in both tables would become an
// animal. Null means that the id is in neither, and callers must test for it.
json NewCardRecord(int cardId, int cardPieces) {
    if (const AnimalProto* animal = DataManager::Animals().Find(cardId))
        return {{"Damage", animal->AttackDamage}, {"CardPiece", cardPieces}, {"Hp", animal->MaxHP},
                {"Level", animal->Level}, {"Id", cardId}};
    if (const SkillProto* skill = DataManager::Skills().Find(cardId))
        return {{"Damage", skill->Damage}, {"CardPiece", cardPieces}, {"Hp", 0}, {"Level", skill->Level},
                {"Id", cardId}};
    return nullptr;
}

json UserDataJson(const PlayerStore& player, std::string_view key, json fallback) {
    auto value = player.TakeUserDataJson(key);
    return value ? std::move(*value) : std::move(fallback);
}

int64_t UserDataInt(const PlayerStore& player, std::string_view key, int64_t fallback) {
    auto text = player.UserData(key);
    if (!text) return fallback;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be a number: "12" gives 12, while "12a", an empty text or a number too
    // large for 64 bits gives the fallback.
    return ec == std::errc() && end == text->data() + text->size() ? value : fallback;
}

void GrantCardPieces(PlayerStore& player, int cardId, int pieces, GrantOutcome& outcome) {
    GrantCardPieces(player, std::map<int, int>{{cardId, pieces}}, outcome);
}

void GrantCardPieces(PlayerStore& player, const std::map<int, int>& pieces, GrantOutcome& outcome) {
    if (pieces.empty()) return;
    // One read and one write of the card records for the lot: a chest gives many cards.
    json cards = UserDataJson(player, "CardData");
    if (!cards.is_object()) cards = json::object();
    int64_t collected = 0;
    bool changed = false;
    for (const auto& [cardId, count] : pieces) {
        const std::string key = Key(cardId);
        if (cards.contains(key) && cards[key].is_object()) {
            // The record keeps the total while getCards keeps what was added: a card held with 4
            // pieces and given 3 ends at 7, with 3 in getCards.
            cards[key]["CardPiece"] = cards[key].value("CardPiece", 0) + count;
        } else {
            // A new card starts with all the granted pieces; none is used up by the unlocking.
            json record = NewCardRecord(cardId, count);
            if (record.is_null()) continue;   // not a card of the tables
            cards[key] = record;
            ++collected;
        }
        changed = true;
        outcome.getCards[cardId] += count;
        outcome.cards[key] = cards[key];
    }
    // When no id was a known card, nothing is written and the outcome stays as it was.
    if (!changed) return;
    outcome.newCards += static_cast<int>(collected);
    player.SetUserDataJson("CardData", std::move(cards));
    // Adds to the stored count, and only for cards the player did not have; more pieces of a held
    // card leave it alone.
    if (collected > 0)
        player.SetUserData("NewGetCardCount", std::to_string(UserDataInt(player, "NewGetCardCount", 0) + collected));
}

void GrantReward(PlayerStore& player, RewardItemType type, int itemId, int count, GrantOutcome& outcome) {
    // Stops a zero or negative count before any branch, so a reward can't take anything away.
    if (count <= 0) return;
    switch (type) {
        case RewardItemType::Gem:
            player.AddCurrency("FC", count);
            outcome.getFreeCash += count;
            break;
        case RewardItemType::Gold:
            player.AddCurrency("GO", count);
            outcome.getGold += count;
            break;
        case RewardItemType::Heart:
            player.AddCurrency("HE", count);
            outcome.getHeart += count;
            break;
        case RewardItemType::UpgradeBead:
            player.AddCurrency("UB", count);
            outcome.getBead += count;
            break;
        case RewardItemType::Card: GrantCardPieces(player, itemId, count, outcome); break;
        case RewardItemType::Chest: {
            // An id missing from the chest table is dropped without a trace in the store or the
            // outcome, so no chest is owed that could not be opened.
            if (!DataManager::Chests().Contains(itemId)) return;
            json pending = UserDataJson(player, "PendingChests");
            if (!pending.is_object()) pending = json::object();
            // Adds to chests of this id still waiting: 2 pending and 1 granted leave 3, while the
            // outcome counts only the 1.
            pending[Key(itemId)] = pending.value(Key(itemId), 0) + count;
            player.SetUserData("PendingChests", pending.dump());
            outcome.chests[itemId] += count;
            break;
        }
        case RewardItemType::Skin: {
            if (!DataManager::CharacterSkins().Contains(itemId)) return;
            json skins = StoredSkins(player);
            // A new skin comes with its first colour, not put on.
            if (skins.contains(Key(itemId))) return;
            skins[Key(itemId)] = {{"1", false}};
            player.SetUserData("SkinID", skins.dump());
            ++outcome.newSkins;
            break;
        }
        case RewardItemType::None: break;
    }
}

}  // namespace server
