// How a versus battle is scored, from the points the backend holds, never from the client's:
// - a win gains 30 points, plus one for every 20 the opponent had above the player (less for
//   every 20 below), at least 10 and at most 50; its gold is drawn in the first versus board's
//   [GetGoldMin, GetGoldMax];
// - a loss costs 20 points, plus one for every 20 the player had above the opponent, at least 5
//   and at most 40, and never takes the points below 0; no gold;
// - a draw moves no points and gives the first board's GetGoldMin.
#pragma once
#include <cstdint>

#include "server/SharedRandom.h"

namespace server {

enum class PvpOutcome { Win = 0, Lose = 1, Draw = 2 };

struct PvpScore {
    int64_t pointChange = 0;   // signed
    int64_t gold = 0;
};

PvpScore ScorePvp(PvpOutcome outcome, int64_t ownPoints, int64_t opponentPoints, SharedRandom& random);

}  // namespace server
