// How every battle end reaches the backend, for the flows' victories and the units' defeats alike:
//
//   auto end = std::make_shared<BattleEndResult<ResponseBattleEnd>>();
//   co_await CoSendBattleEnd<RequestBattleEnd, ResponseBattleEnd>(RequestBattleEnd(id, true, 3), true, end);
//   if (end->Response) ... open the result popup ...
//
// The call is sent (with the click blocker when `block`) and re-sent by the network while it is
// unanswered. An answer that failed on the way (the transport, the backend) shows its popup and the
// same call (same call id) is sent again, after one frame when `waitFrame`. A refusal by the game's rules (a game error: no such
// open battle, already ended) is final: after its popup the player goes to the lobby and Refused is
// set, so a refused end is never taken as granted. The battle's input log goes with it
// ("battleLog", BattleInputLog.h): our backend replays the battle from it before it grants.
#pragma once
#include <memory>

#include "backend/NetworkManager.h"
#include "battle/BattleInputLog.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "framework/GameInstanceManager.h"

template <typename TRes>
struct BattleEndResult {
    std::shared_ptr<TRes> Response;  // the answer, not yet applied; null unless the end succeeded
    bool Refused = false;
    int Attempts = 0;
};

template <typename TReq, typename TRes>
engine::Routine CoSendBattleEnd(TReq request, bool block, std::shared_ptr<BattleEndResult<TRes>> out,
                                bool waitFrame = true) {
    // The log ends with the battle: its last step is the one the end is sent on.
    if (const BattleLog& log = BattleInputLog::Close(); !log.scenes.empty()) request.BattleLog = log.ToJson();
    std::shared_ptr<NetworkRequest<TRes>> answer;
    while (true) {
        auto* network = NetworkManager::Instance.Get();
        if (!network) {
            engine::Log::Error(std::string("BattleEnd: no network to send ") + std::string(TReq::ServerPath));
            out->Refused = true;
            co_return;
        }
        ++out->Attempts;
        // Sent again under its first call id: a backend that ended the battle on a send whose
        // answer was lost gives that answer again, where a new call would be refused as ended.
        answer = answer ? network->SendAgain(*answer, block) : network->template SendRequest<TReq, TRes>(request, block);
        co_await answer;
        if (answer->IsSucceeded && answer->Result) {
            out->Response = answer->Result;
            co_return;
        }
        if (answer->ErrorPopup) co_await answer->ErrorPopup;
        if (answer->HasGameError) {
            out->Refused = true;
            if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
            co_return;
        }
        if (waitFrame) co_await engine::NextFrame();
    }
}
