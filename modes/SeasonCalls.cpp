/*
 * Repeats a leaderboard read until a usable answer arrives, and turns one such read into the text
 * of a last-season popup. Answers travel through a shared optional that stays empty if the network
 * manager disappears, so callers must test it after the wait.
 */
#include "modes/SeasonCalls.h"

#include "backend/UserManager.h"
#include "modes/SeasonBoardRules.h"

namespace SeasonCalls {

engine::Routine CoShowLastRank(std::string statistic, int version, engine::Ref<engine::Text> text) {
    auto answer = std::make_shared<std::optional<LeaderBoardAnswer>>();
    co_await CoReadLeaderBoard(LeaderBoardRequest(statistic, 100, version), true, true, answer);
    // The popup may have gone during the wait, so the label is looked up only now.
    auto* label = text.Get();
    if (!label || !*answer) co_return;
    auto* model = UserManager::Instance.Get();
    label->text = SeasonBoardRules::LastRankText((*answer)->Entries, model ? model->ID : "");
}

engine::Routine CoAfterFailure(std::shared_ptr<WindowResult<bool>> errorPopup) {
    if (errorPopup) co_await errorPopup;
    else co_await engine::WaitForSecondsRealtime(kRetryWithoutPopupSeconds);
}

engine::Routine CoReadLeaderBoard(engine::Json body, bool block, bool needEntries,
                                  std::shared_ptr<std::optional<LeaderBoardAnswer>> out) {
    std::shared_ptr<NetworkRequest<engine::Json>> call;
    for (;;) {
        auto* network = NetworkManager::Instance.Get();
        if (!network) co_return;
        // The first pass creates the request; later passes resend that same call.
        call = call ? network->SendAgain(*call, block) : network->SendRequest(ServerRequestType::GetLeaderBoard, body, block);
        co_await call;
        if (call->IsSucceeded && call->Result) {
            auto answer = ReadLeaderBoardAnswer(*call->Result);
            // A reply that succeeded but is no leaderboard, or lacks a required entry list, is
            // retried like a failure.
            if (answer && (!needEntries || answer->HasEntryList)) {
                *out = std::move(answer);
                co_return;
            }
        }
        co_await CoAfterFailure(call->ErrorPopup);
    }
}

}  // namespace SeasonCalls
