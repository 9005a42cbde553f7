// Merging two cards into pieces of a card of the next grade.
//
//   "DoSynthesis" {"firstMaterial": id, "secondMaterial": id, "count": 1..9}
//     -> {"GetCard": {id: pieces}, "ResultCards": {id: record}, "Gold", "NewGetCardCount",
//         "DailyQuest", "GrowQuest"?}
//   Merges two different held cards of one grade (Normal, Rare or Unique) `count` times. Each
//   merge takes Synthesis<Grade>Count pieces of each material and SynthesisNeedGold[grade] gold,
//   and gives one piece of a card of the next grade, drawn evenly from that grade's cards (animals
//   and card skills, table order) on the backend's seeded generator. "ResultCards" holds the
//   records of every card drawn and of both materials. Refusals, nothing written:
//   ERR_CHECK_CONDITION (a missing or mistyped field, a count outside 1..9), ERR_CANT_SYNTHESIS
//   (the same card twice, a card not held, grades that differ or cannot merge, no gold entry for
//   the grade), ERR_LACK_CARD_COUNT (too few pieces of either card), ERR_NOT_ENOUGH_GOLD.
#pragma once

namespace server {

class BackendServer;

inline constexpr int kMaxSynthesisCount = 9;

void RegisterSynthesisFunctions(BackendServer& server);

}  // namespace server
