// Saving the player's decks.
//
//   "UpdateDeck" {"deckList": {deck index: [5 card ids]}} -> {} ("GrowQuest"?, "Achievement"?
//   when the decks moved a quest)
//   Every listed deck must be one the player has (an index of the stored "Deck"), hold exactly
//   five whole numbers, each 0 (an empty place) or a card of the tables (an animal or a card
//   skill) the player holds, no card twice. Decks not listed stay as they are. A refusal leaves
//   every deck as it was: ERR_MISSING_CARD for a card of the tables the player does not hold,
//   ERR_CHECK_CONDITION for anything else (also an empty or mistyped list).
//
//   "UpdatePVPDeckIndex" {"pvpDeck": index} -> {}: the deck the player's versus battles use
//   (statistic "PVPDeck"); ERR_CHECK_CONDITION unless it names a stored deck.
#pragma once

namespace server {

class BackendServer;

void RegisterDeckFunctions(BackendServer& server);

}  // namespace server
