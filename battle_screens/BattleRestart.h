// Starting another battle from a battle's popup (the pause's retry, the results' retry and next):
// the new record becomes the next battle, its start call is sent with the click blocker, and on
// success the answer is applied, the start logged, the clock set back to 1 and the battle scene
// loaded again. A failed start leaves the popup as it was (the failure's popup has said why).
//
//   co_await CoStartAgain<RequestBattleStartStage, ResponseBattleStart>(
//       RequestBattleStartStage(next->Id, std::nullopt), next, &AnalyticsHelper::LogStageStart, stage);
#pragma once
#include <memory>

#include "backend/NetworkManager.h"
#include "battle/BattleInfoBase.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"

template <typename TReq, typename TRes>
engine::Routine CoStartAgain(TReq request, std::shared_ptr<BattleInfoBase> next, void (*logStart)(int), int stage) {
    auto* network = NetworkManager::Instance.Get();
    auto* game = GameInstanceManager::Instance.Get();
    if (!network || !game) co_return;
    game->SetBattleInfo(next);
    auto answer = network->template SendRequest<TReq, TRes>(request, true);
    co_await answer;
    if (!answer->IsSucceeded || !answer->Result) co_return;
    co_await answer->Result->Apply();
    if (logStart) logStart(stage);
    engine::Time::SetTimeScale(1);
    if (auto* g = GameInstanceManager::Instance.Get()) g->ChangeSceneAsync(GameInstanceManager::BATTLE_SCENE);
}
