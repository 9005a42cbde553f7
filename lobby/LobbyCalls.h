// The lobby's backend calls: a cloud function through the network manager (a failed, done
// request when there is none, so a waiting routine goes on), and waiting for an answer's apply.
#pragma once
#include <memory>

#include "backend/NetworkManager.h"
#include "backend/ResponseBase.h"
#include "engine/Routine.h"

namespace LobbyCalls {

template <typename TReq, typename TRes>
std::shared_ptr<NetworkRequest<TRes>> Send(const TReq& request, bool block) {
    if (auto* network = NetworkManager::Instance.Get()) return network->SendRequest<TReq, TRes>(request, block);
    engine::Log::Error(std::string("The lobby cannot send ") + std::string(TReq::ServerPath) + ": no network manager");
    auto failed = NetworkRequest<TRes>::Make();
    failed->IsDone = true;
    return failed;
}

// Whether the request ended in an accepted, readable answer.
template <typename T>
bool Succeeded(const std::shared_ptr<NetworkRequest<T>>& request) {
    return request && request->IsSucceeded && request->Result;
}

// Applies the answer and waits for the card update it started, when it started one.
engine::Routine CoApply(std::shared_ptr<ResponseBase> answer);

}  // namespace LobbyCalls
