// The versus lobby's battle start: the search's steps sent to the backend, the opponent's data
// read, the start asked for and the battle scene loaded.
#include <memory>
#include <optional>
#include <vector>

#include "backend/AnalyticsHelper.h"
#include "backend/AppsFlyerManager.h"
#include "backend/EnemyUserData.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/ModeBattleInfos.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"
#include "modes/PopupPVP.h"
#include "modes/PvpSearch.h"
#include "modes/SeasonCalls.h"

namespace {

// OnBoard calls this with the candidate count, never with zero, and clamps the answer to the list.
int PickUniform(int count) { return engine::Random::Range(0, count); }

}  // namespace

// Each pass of the loop makes one request and hands its answer to PvpSearch, which names the next
// step; the loop ends once an opponent with a usable deck is held in enemy. An early co_return
// leaves the player in the lobby with no battle set.
engine::Routine PopupPVP::CoStartPVPBattle() {
    auto* model = UserManager::Instance.Get();
    if (!model) co_return;
    std::vector<PVPRecordData> records;
    for (const auto& [key, record] : model->PVPRecordData) records.push_back(record);
    // The clock is read once, so the one-hour rule measures the records against the same moment
    // throughout the search.
    PvpSearch search(model->PvPPoint, model->ID, std::move(records), engine::DateTime::Now());
    // The point windows are applied to the answer on this side, so one request body serves every
    // board call.
    const engine::Json boardBody = LeaderBoardRequest("PVP", PvpSearch::kBoardSize, std::nullopt, model->ID);

    PvpSearch::Next next = search.Begin();
    std::optional<EnemyUserData> enemy;
    // A read that found the backend out of reach, sent again as the same call.
    std::shared_ptr<NetworkRequest<engine::Json>> unansweredBoard;
    std::shared_ptr<NetworkRequest<ResponseGetEnemyUserData>> unansweredData;
    while (!enemy) {
        // Fetched anew on each pass, since the manager may have gone during a wait.
        auto* network = NetworkManager::Instance.Get();
        if (!network) co_return;
        if (next == PvpSearch::Next::NotFound) {
            if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::PVP_NOT_SEARTCH_ENEMY);
            co_return;
        }
        if (next == PvpSearch::Next::AskBoard) {
            auto board = unansweredBoard
                             ? network->SendAgain(*unansweredBoard, true)
                             : network->SendRequest(ServerRequestType::GetLeaderBoardAroundPlayer, boardBody, true);
            // Cleared before the wait, so the old call is repeated only if this attempt fails to
            // reach the backend too.
            unansweredBoard = nullptr;
            co_await board;
            if (!board->IsSucceeded || !board->Result) {
                if (board->HasNetworkError) unansweredBoard = board;
                co_await SeasonCalls::CoAfterFailure(board->ErrorPopup);
                continue;   // the same window again
            }
            auto answer = ReadLeaderBoardAnswer(*board->Result);
            if (!answer) continue;
            next = search.OnBoard(answer->Entries, PickUniform);
            if (next == PvpSearch::Next::AskOpponent) co_await engine::NextFrame();
            continue;
        }
        // AskOpponent is returned only after a pick was stored, and a repeated call keeps that
        // pick, so there is a value to read. The copy outlives the reset in OnOpponentUnusable.
        const LeaderBoardEntry picked = *search.Picked();
        auto data = unansweredData ? network->SendAgain(*unansweredData, true)
                                   : network->SendRequest<RequestGetEnemyUserData, ResponseGetEnemyUserData>(
                                         RequestGetEnemyUserData(picked.PlayFabId), true);
        unansweredData = nullptr;
        co_await data;
        if (!data->IsSucceeded || !data->Result) {
            co_await SeasonCalls::CoAfterFailure(data->ErrorPopup);
            // Without an answer the same player is asked again; a refusal drops the player.
            if (data->HasNetworkError) unansweredData = data;
            else next = search.OnOpponentUnusable();
            continue;
        }
        EnemyUserData read;
        read.Nickname = picked.DisplayName;
        read.ID = picked.PlayFabId;
        read.Read(*data->Result);
        if (!PvpSearch::IsUsableDeck(read.DefenceDeck())) {
            // Nobody can be fought without a versus deck: the search goes on without them.
            engine::Log::Warning("The versus opponent " + picked.PlayFabId + " has no deck");
            next = search.OnOpponentUnusable();
            continue;
        }
        enemy = std::move(read);
        co_await engine::NextFrame();
    }

    auto* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    // IsUsableDeck turned away a null deck above, so this pointer can be followed.
    const std::vector<int> deckList = *enemy->DefenceDeck();
    auto start = network->SendRequest<RequestStartPVPBattle, ResponseStartPVPBattle>(RequestStartPVPBattle(), true);
    co_await start;
    // A failed start is not repeated here, unlike the reads above; the routine just ends.
    if (!start->IsSucceeded || !start->Result) co_return;   // the request layer showed why
    start->Result->Apply();
    auto* game = GameInstanceManager::Instance.Get();
    if (!game) co_return;
    // The battle info is handed over before the scene change is requested, so the new scene can
    // find it.
    game->SetBattleInfo(std::make_shared<PVPBattleInfo>(*enemy, deckList));
    AnalyticsHelper::LogPVPStart();
    if (auto* flyer = AppsFlyerManager::Instance.Get()) flyer->LogPVPStart();
    // A changed time scale would otherwise carry over into the battle.
    engine::Time::SetTimeScale(1);
    game->ChangeSceneAsync(GameInstanceManager::BATTLE_SCENE);
}
