#include "server/DeckFunctions.h"

#include <set>
#include <string>

#include "server/BackendServer.h"
#include "server/NewAccount.h"
#include "server/PlayerGrants.h"
#include "server/QuestProgress.h"

namespace server {
namespace {

using nlohmann::json;

bool ValidDeck(const json& deck, const json& cards) {
    if (!deck.is_array() || deck.size() != static_cast<size_t>(kDeckSize)) return false;
    std::set<int> seen;
    for (const auto& id : deck) {
        if (!id.is_number_integer()) return false;
        const int64_t card = id.get<int64_t>();
        if (card == 0) continue;
        if (!cards.contains(std::to_string(card)) || !seen.insert(static_cast<int>(card)).second) return false;
    }
    return true;
}

CloudResult UpdateDeck(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    const json list = args.is_object() ? args.value("deckList", json()) : json();
    json decks = UserDataJson(player, "Deck");
    const json cards = UserDataJson(player, "CardData");
    if (!list.is_object() || list.empty() || !decks.is_object() || !cards.is_object())
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    for (const auto& [index, deck] : list.items()) {
        if (!decks.contains(index) || !ValidDeck(deck, cards)) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
        decks[index] = deck;
    }
    player.SetUserData("Deck", decks.dump());
    json reply = json::object();
    QuestProgress progress(player);
    progress.JudgeStoredRecords();
    progress.AddTo(reply);
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterDeckFunctions(BackendServer& server) { server.RegisterCloudFunction("UpdateDeck", UpdateDeck); }

}  // namespace server
