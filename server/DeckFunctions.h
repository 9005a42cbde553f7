// Saving the player's decks.
//
//   "UpdateDeck" {"deckList": {deck index: [5 card ids]}} -> {} ("GrowQuest"?, "Achievement"?
//   when the decks moved a quest)
//   Every listed deck must be one the player has (an index of the stored "Deck"), hold exactly
//   five ids, each 0 (an empty place) or an owned card, no card twice. Refusals leave every deck
//   as it was: ERR_CHECK_CONDITION (also for an empty or mistyped list).
#pragma once

namespace server {

class BackendServer;

void RegisterDeckFunctions(BackendServer& server);

}  // namespace server
