// The lobby's login job (MainRootPanel::CoDoItLoginJob), run on the first lobby entry of each
// calendar day: the rating prompt, the daily reset, the version notice, the backup, and the daily
// rewards with their chests.
#include "backend/LiveSaveRecords.h"
#include "backend/PlayerModelServices.h"
#include "backend/RequestChests.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainRootPanel.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupNotice.h"
#include "server/Protocol.h"

namespace {

UserManager* Model() { return UserManager::Instance.Get(); }

// Every owed chest of a login reward, each id as often as it is owed, in id order.
engine::Routine CoOpenRewardChests(std::map<int, int> chests) {
    for (const auto& [id, count] : chests)
        for (int i = 0; i < count; ++i) {
            auto request = LobbyCalls::Send<RequestOpenDailyRewardChest, ResponseOpenDailyRewardChest>(
                RequestOpenDailyRewardChest(id), true);
            co_await request;
            if (!LobbyCalls::Succeeded(request)) {
                if (request->ErrorPopup) co_await request->ErrorPopup;
                // The backend owes no more of this id (or cannot be reached): on to the next.
                break;
            }
            auto reveal = LobbyHooks::Call(LobbyHooks::OpenChestReveal, "OpenChestReveal", request->Result->Chest);
            co_await reveal;
            co_await LobbyCalls::CoApply(request->Result);
        }
}

}  // namespace

engine::Routine MainRootPanel::CoAskForReview() {
    auto* model = Model();
    GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    auto* popup = GlobalPopupManager::Instance.Get();
    if (!model || !save || save->GoToReview || model->Level < DataManager::GameSettings().ReviewLevel || !popup) co_return;
    auto answer = popup->Open(StringConstants::TITLE_NOTICE, StringConstants::REVIEW, StringConstants::CONFIRM,
                              StringConstants::CANCEL, true);
    co_await answer;
    // Asked once per install, whatever the answer.
    if (GameSaveData* still = LiveSaveRecords::CurrentGameSave()) still->GoToReview = true;
    if (answer && answer->Value) engine::Application::OpenURL(AOS_MARKET);
}

engine::Routine MainRootPanel::CoDoItLoginJob() {
    auto* model = Model();
    if (!model) co_return;
    GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    engine::Log::Message("Login job: LastLoginTime = " + (save ? save->LastLoginTime.ToIso8601() : std::string("none")) +
                         ", RefreshTime = " + model->RefreshTime.ToIso8601());
    co_await CoAskForReview();

    model = Model();
    if (!model) co_return;
    auto reset = LobbyCalls::Send<RequestUpdateInit, ResponseUpdateInit>(RequestUpdateInit(model->RefreshTime), true);
    co_await reset;
    if (!LobbyCalls::Succeeded(reset)) {
        if (!reset->Error) {
            // Already reset on the backend's day (the device's day runs ahead of the backend's
            // UTC day): the day counts as done here too, or every entry would ask again.
            if (reset->HasGameError && reset->GameErrorCode == GameError::ERR_NOT_UPDATE_DAY &&
                PlayerModelServices::SetLastLoginTime)
                PlayerModelServices::SetLastLoginTime(engine::DateTime::Now());
            engine::Log::Message("ERROR!");
            co_return;
        }
        if (reset->ErrorPopup) co_await reset->ErrorPopup;
        if (auto* popup = GlobalPopupManager::Instance.Get()) {
            auto notice = popup->Open(StringConstants::TITLE_NOTICE, StringConstants::SERVER_CONNECTION_ERROR_DESC,
                                      StringConstants::CONFIRM, true);
            co_await notice;
        }
        if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::TITLE_SCENE);
        engine::Log::Message("ERROR!");
        co_return;
    }
    std::shared_ptr<ResponseUpdateInit> answer = reset->Result;
    co_await LobbyCalls::CoApply(answer);

    if (GameSaveData* current = LiveSaveRecords::CurrentGameSave();
        current && current->ClientVersion != engine::Application::version) {
        current->ClientVersion = engine::Application::version;
        if (auto* registry = MainWindowLinker::Instance.Get())
            if (auto* notice = registry->PopupNotice()) {
                auto shown = notice->OpenPopup();
                co_await shown;
            }
    }

    auto backup = LobbyCalls::Send<RequestBackupDatas, ResponseSimple>(RequestBackupDatas{}, false);
    co_await backup;

    model = Model();
    if (model && model->DailyRewardNumber < static_cast<int>(DataManager::DailyRewards().size())) {
        auto calendar = LobbyHooks::Call(LobbyHooks::OpenDailyReward, "OpenDailyReward", answer);
        co_await calendar;
    }
    if (answer->Reward && !answer->Reward->Chests.empty()) co_await CoOpenRewardChests(answer->Reward->Chests);

    model = Model();
    if (model && model->SpecialDailyReward < static_cast<int>(DataManager::SpecialDailyRewards().size())) {
        auto calendar = LobbyHooks::Call(LobbyHooks::OpenSpecialDailyReward, "OpenSpecialDailyReward", answer);
        co_await calendar;
    }
}
