// The cards a player can be given: the animals shown to players and the card skills, in table
// order (animals first). Chests, daily offers and bots draw from it.
#pragma once
#include <optional>
#include <vector>

#include "data/TableEnums.h"

namespace server {

// Every card id, animals first, each once. The lists are made once for each table set and stay
// valid until this thread next reads them after the tables were replaced.
const std::vector<int>& AllCards();
// The cards of one grade, in the same order.
const std::vector<int>& CardsOfGrade(GradeType grade);
// The grade of a card; none for an id that is no card.
std::optional<GradeType> GradeOfCard(int cardId);

}  // namespace server
