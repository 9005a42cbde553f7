/*
 * Validates and stores the decks a player sends and records which one versus battles use.
 * UpdateDeck edits a copy of the stored decks, puts each listed one through DeckFault and writes
 * the copy back only when all have passed; then QuestProgress judges the stored records and adds
 * its members to the reply. UpdatePVPDeckIndex checks the index against the stored decks and
 * writes a statistic.
 */
#include "server/DeckFunctions.h"

#include <set>
#include <string>

#include "server/BackendServer.h"
#include "server/CardPool.h"
#include "server/GameArgs.h"
#include "server/NewAccount.h"
#include "server/PlayerGrants.h"
#include "server/QuestProgress.h"

namespace server {
namespace {

using nlohmann::json;

// 0 when the deck may be stored, else the refusal's code.
int DeckFault(const json& deck, const json& cards) {
    if (!deck.is_array() || deck.size() != static_cast<size_t>(kDeckSize)) return GameError::ERR_CHECK_CONDITION;
    std::set<int64_t> seen;
    for (const auto& id : deck) {
        if (!id.is_number_integer()) return GameError::ERR_CHECK_CONDITION;
        const int64_t card = id.get<int64_t>();
        // Empty places skip the duplicate check, so [0, 0, 7, 0, 0] passes when card 7 is in the
        // tables and held.
        if (card == 0) continue;
        // The range test comes before the cast to int; otherwise an id such as 4294967297 could
        // narrow to 1 and pass as that card.
        if (card < 0 || card > INT32_MAX || !GradeOfCard(static_cast<int>(card))) return GameError::ERR_CHECK_CONDITION;
        if (!seen.insert(card).second) return GameError::ERR_CHECK_CONDITION;
        if (!cards.contains(std::to_string(card))) return GameError::ERR_MISSING_CARD;
    }
    return 0;
}

CloudResult UpdateDeck(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    const json list = args.is_object() ? args.value("deckList", json()) : json();
    json decks = UserDataJson(player, "Deck");
    const json cards = UserDataJson(player, "CardData");
    if (!list.is_object() || list.empty() || !decks.is_object() || !cards.is_object())
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    for (const auto& [index, deck] : list.items()) {
        if (!decks.contains(index)) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
        if (const int fault = DeckFault(deck, cards)) return CloudResult::Error(fault);
        decks[index] = deck;
    }
    // Stored before the quests are judged, since the judging works on what is stored.
    player.SetUserData("Deck", decks.dump());
    json reply = json::object();
    QuestProgress progress(player);
    progress.JudgeStoredRecords();
    progress.AddTo(reply);
    return CloudResult::Reply(std::move(reply));
}

CloudResult UpdatePVPDeckIndex(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    const auto index = args::Int(args, "pvpDeck");
    const json decks = UserDataJson(player, "Deck");
    if (!index || !decks.is_object() || !decks.contains(std::to_string(*index)))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    player.SetStatistic("PVPDeck", *index);
    return CloudResult::Reply(json::object());
}

}  // namespace

void RegisterDeckFunctions(BackendServer& server) {
    server.RegisterCloudFunction("UpdateDeck", UpdateDeck);
    server.RegisterCloudFunction("UpdatePVPDeckIndex", UpdatePVPDeckIndex);
}

}  // namespace server
