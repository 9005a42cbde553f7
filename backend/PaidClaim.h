// Sending a claim the player has already paid for (a watched video): sent again, under its own
// call id, after each failure to reach the backend, once that failure's popup is closed; a refusal by the backend is
// final, so its popup shows once and the screen refreshes instead of asking for ever.
//
//   auto answer = std::make_shared<std::shared_ptr<ResponseAdsChest>>();
//   co_await engine::Routine(CoSendPaidClaim<RequestAdsChest, ResponseAdsChest>(RequestAdsChest(id, type), answer));
//   if (*answer) ...   // granted
#pragma once
#include <memory>

#include "backend/NetworkManager.h"
#include "engine/Log.h"
#include "engine/Routine.h"

template <typename TReq, typename TRes>
engine::Routine CoSendPaidClaim(TReq request, std::shared_ptr<std::shared_ptr<TRes>> answer) {
    std::shared_ptr<NetworkRequest<TRes>> call;
    while (true) {
        NetworkManager* network = NetworkManager::Instance.Get();
        if (!network) {
            engine::Log::Error(std::string("The claim ") + std::string(TReq::ServerPath) + " cannot be sent: no network");
            co_return;
        }
        // Again under the first call id: a claim the backend granted on a send whose answer was
        // lost is answered from its reply cache, never granted twice nor refused as spent.
        call = call ? network->SendAgain(*call, true) : network->template SendRequest<TReq, TRes>(request, true);
        co_await call;
        if (call->IsSucceeded && call->Result) {
            *answer = call->Result;
            co_return;
        }
        if (!call->HasNetworkError) co_return;
        if (call->ErrorPopup) co_await call->ErrorPopup;
    }
}
