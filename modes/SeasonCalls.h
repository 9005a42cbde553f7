// Calls that the season screens repeat until they are answered: a leaderboard read and the
// reward claims. After a failure the routine waits for the error popup the request layer opened
// (or a second, when it opened none) before sending again, so a lasting fault shows one popup
// at a time instead of a flood.
//
//   auto board = std::make_shared<std::optional<LeaderBoardAnswer>>();
//   co_await CoReadLeaderBoard(LeaderBoardRequest("PVP", 100), false, true, board);
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backend/NetworkManager.h"
#include "engine/Json.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Routine.h"
#include "modes/LeaderBoardAnswer.h"

namespace SeasonCalls {

inline constexpr float kRetryWithoutPopupSeconds = 1.0f;

// Until the answer is a leaderboard (with its entry list when `needEntries`). Ends without an
// answer only when there is no network manager.
engine::Routine CoReadLeaderBoard(engine::Json body, bool block, bool needEntries,
                                  std::shared_ptr<std::optional<LeaderBoardAnswer>> out);

// A previous season's popup: the player's final place in that season's top 100 into `text`.
engine::Routine CoShowLastRank(std::string statistic, int version, engine::Ref<engine::Text> text);

// Waits out a failed call: its error popup, or a second without one.
engine::Routine CoAfterFailure(std::shared_ptr<WindowResult<bool>> errorPopup);

// Until the cloud function succeeds; `out` gets its typed answer.
template <typename TReq, typename TRes>
engine::Routine CoCallUntilAnswered(TReq request, bool block, std::shared_ptr<std::shared_ptr<TRes>> out) {
    // Each try after the first under its call id: a reward granted on a send whose answer was
    // lost is answered from the backend's reply cache.
    std::shared_ptr<NetworkRequest<TRes>> call;
    for (;;) {
        auto* network = NetworkManager::Instance.Get();
        if (!network) co_return;
        call = call ? network->SendAgain(*call, block) : network->template SendRequest<TReq, TRes>(request, block);
        co_await call;
        if (call->IsSucceeded && call->Result) {
            *out = call->Result;
            co_return;
        }
        co_await CoAfterFailure(call->ErrorPopup);
    }
}

}  // namespace SeasonCalls
