/*
 * Turns an outcome and both players' points into a point change and gold, by one formula per
 * outcome; without a versus board, gold is 0.
 */
#include "server/PvpScoring.h"

#include <algorithm>

#include "data/DataManager.h"
#include "server/BattleRewards.h"

namespace server {

PvpScore ScorePvp(PvpOutcome outcome, int64_t own, int64_t opponent, SharedRandom& random) {
    const StagePVPProto* board = DataManager::PVP_Stages().empty() ? nullptr : &DataManager::PVP_Stages().EntryAt(0).second;
    PvpScore score;
    switch (outcome) {
        case PvpOutcome::Win:
            // The division drops the fraction: 1000 points against 1110 give 30 + 5 = 35.
            score.pointChange = std::clamp<int64_t>(30 + (opponent - own) / 20, 10, 50);
            score.gold = board ? DrawAmount(board->GetGoldMin, board->GetGoldMax, random) : 0;
            break;
        case PvpOutcome::Lose:
            // Own 12 against 100: 20 + (-88 / 20) = 16, cut to the 12 held, so the change is -12.
            score.pointChange = -std::min(std::clamp<int64_t>(20 + (own - opponent) / 20, 5, 40), std::max<int64_t>(own, 0));
            break;
        case PvpOutcome::Draw: score.gold = board ? std::max(0, board->GetGoldMin) : 0; break;
    }
    return score;
}

}  // namespace server
