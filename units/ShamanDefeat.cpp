// The shaman's defeat: the battle stops, a stage battle not yet continued may be continued (the board
// saved, the scene loaded again), otherwise FINISH_BATTLE is raised and the mode's losing end is
// sent until the server takes it; then its answer is applied once and the mode's result popup opens.
// An end the server refuses for good (no such open battle, already ended) goes to the lobby after
// its popup (CoSendBattleEnd).
#include <memory>

#include "backend/CombinedPlayerData.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/RequestChests.h"
#include "backend/ResponseBattles.h"
#include "backend/ResponseChests.h"
#include "backend/UserManager.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleManager.h"
#include "battle/BattleScreenSeams.h"
#include "battle/ModeBattleInfos.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "units/AnimalManager.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyShamanController.h"
#include "units/MonsterManager.h"
#include "units/ShamanController.h"
#include "units/UnitScreens.h"
#include "units/UnitTrace.h"

namespace {
// Null when there is no game manager or no battle record; the callers then send id 0.
BattleInfoBase* NextBattle() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->NextBattleInfo.get() : nullptr;
}

// Lets a caller await a popup that may not have opened: a null window finishes at once. The
// pointer is taken by value so the coroutine holds its own share of the window while it waits.
template <typename T>
engine::Routine CoAwaitWindow(std::shared_ptr<T> window) {
    if (window) co_await window;
}
}  // namespace

// Starts the defeat at most once. DecideBattle claims the outcome for the whole battle, while
// mDefeatStarted also covers a shaman without a battle manager. The flag is set only after the
// claim succeeds, so a refused claim leaves it false.
void ShamanController::OnDead() {
    if (mDefeatStarted) return;
    auto* battle = BattleManager::Instance.Get();
    // One outcome per battle: a battle already won is not lost as well.
    if (battle && !battle->DecideBattle()) return;
    mDefeatStarted = true;
    StartCoroutine(CoWaitOnDead());
}

// Runs the defeat in order: stop the board, offer a continue, then either reload the battle or
// report the loss. Everything is stopped before the first wait, so the board stands still while
// the popup is open.
engine::Routine ShamanController::CoWaitOnDead() {
    activeType = BattleActiveType::Dead;
    UpdateAnimation(MainCharacterMotionType::Lose, false);
    auto* battle = BattleManager::Instance.Get();
    // This routine was started on the shaman, not on the battle manager, so stopping the manager's
    // coroutines does not end it.
    if (battle) battle->StopAllCoroutines();
    if (auto* monsters = MonsterManager::Instance.Get()) monsters->StopMonsters();
    if (auto* animals = AnimalManager::Instance.Get()) animals->StopAnimals();
    // The opponent's animals stand only in a versus battle.
    if (auto* opponents = EnemyAnimalManager::Instance.Get()) opponents->StopAnimals();

    // A shared pointer is kept because this routine waits on a popup and uses the record
    // afterwards, even if NextBattleInfo is replaced meanwhile.
    std::shared_ptr<BattleInfoBase> record;
    if (auto* game = GameInstanceManager::Instance.Get()) record = game->NextBattleInfo;
    // Null for the other modes, which keeps the continue offer to stage battles.
    auto stage = std::dynamic_pointer_cast<StageBattleInfo>(record);
    auto* user = UserManager::Instance.Get();
    auto* popups = UnitScreens::Popups.Get();
    // The tutorial step must be past 5: at 5 no offer is made, at 6 it is. If one condition fails,
    // the loss is reported at once.
    if (stage && !stage->IsContinueGame && user && static_cast<int>(user->TutorialStep) > 5 && popups) {
        auto answer = popups->OpenContinueGame();
        if (answer) co_await answer;
        // A popup that could not open counts as a refusal.
        if (answer && answer->Value) {
            unit_trace::Line([] { return std::string("defeat continue"); });
            // Marked on the record, where the condition above looks, so a record already continued
            // gets no second offer.
            stage->IsContinueGame = true;
            // The wave is read before the scene change, while this battle's manager can still give
            // it; without a manager the battle resumes at wave 1.
            int wave = battle ? battle->CurrentWave() : 1;
            stage->InitForContinue(wave);
            auto board = std::make_shared<::ContinueInfo>();
            board->CurrentWave = wave;
            if (battle) {
                board->AttackerUpgradeLevel = battle->AttackerUpgradeLevel();
                board->HelperUpgradeLevel = battle->HelperUpgradeLevel();
                board->TankerUpgradeLevel = battle->TankerUpgradeLevel();
            }
            stage->ContinueInfo = board;
            // Called once the board is attached, so the animal manager receives a stage that
            // already carries the wave and upgrade levels.
            if (auto* animals = AnimalManager::Instance.Get()) animals->SetupContinueInfo(*stage);
            // The time scale is set globally, not on an object of this scene, so it is put back to
            // 1 before the battle loads again.
            engine::Time::SetTimeScale(1);
            if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::BATTLE_SCENE);
            // Leaves before FINISH_BATTLE and the losing end: a continued battle is not reported
            // to the server as lost.
            co_return;
        }
    }

    // Without a record the mode is None: FINISH_BATTLE is still raised, but the switch sends no
    // end and opens no result.
    StageType mode = record ? record->Type : StageType::None;
    unit_trace::Line([mode] { return "defeat " + std::string(engine::EnumName(mode)); });
    if (battle) battle->TraceEnd("Fail", 0);
    // Raised before the end is sent, so listeners hear of the finish without waiting for the
    // server.
    BattleManager::RaiseFinishBattle();
    switch (mode) {
        case StageType::Stage: co_await CoStageBattleEnd(); break;
        case StageType::InfiniteWave: co_await CoInfiniteWaveBattleEnd(); break;
        case StageType::Reverse: co_await CoReverseBattleEnd(); break;
        case StageType::DailyDungeon: co_await CoDailyDungeonBattleEnd(); break;
        case StageType::PVP: co_await CoPVPBattleEnd(); break;
        default: break;
    }
}

// Sends the loss, then runs the gifts, applies the answer and opens the result, each step waiting
// for the one before. The result popup comes last so it does not compete with the gift popups.
engine::Routine ShamanController::CoStageBattleEnd() {
    BattleInfoBase* info = NextBattle();
    int id = info ? info->Id : 0;
    // Shared with CoSendBattleEnd, which leaves the server's answer in it for the code after the
    // wait.
    auto end = std::make_shared<BattleEndResult<ResponseBattleEnd>>();
    co_await CoSendBattleEnd<RequestBattleEnd, ResponseBattleEnd>(RequestBattleEnd(id, false, 0), true, end);
    // No answer means the end was not accepted: no gift, no Apply and no result popup follow from
    // here.
    if (!end->Response) co_return;

    auto* user = UserManager::Instance.Get();
    // The gift is offered while IsFirstFail is false; a true flag skips the notice and the chest.
    if (user && !user->IsFirstFail) {
        if (auto* notice = GlobalPopupManager::Instance.Get()) {
            auto closed = notice->Open(StringConstants::TITLE_NOTICE, StringConstants::FIRST_FAIL_GIFT,
                                       StringConstants::CONFIRM, true);
            co_await CoAwaitWindow(closed);
        }
        if (auto* network = NetworkManager::Instance.Get()) {
            // Tried once: a failed chest does not hold up the result.
            auto chest = network->SendRequest<RequestOpenFirstFailChest, ResponseOpenFirstFailChest>(RequestOpenFirstFailChest{}, true);
            co_await chest;
            if (chest->IsSucceeded && chest->Result) {
                // The reveal is awaited before the chest is applied. Only the reveal depends on
                // the popups: without them the chest is still applied.
                if (auto* popups = UnitScreens::Popups.Get()) co_await CoAwaitWindow(popups->OpenGotcha(chest->Result->Chest));
                co_await chest->Result->Apply();
            }
        }
    }
    if (end->Response->FailGift) {
        // The offers are fetched before the popup opens, so it can show what the server has just
        // stored.
        co_await CoWaitUpdateUserData();
        if (auto* popups = UnitScreens::Popups.Get()) co_await CoAwaitWindow(popups->OpenHiddenFailStore(true));
    }
    co_await end->Response->Apply();
    if (auto* results = BattleScreens::Popups.Get()) results->OpenStageResult(BattleFinishType::Fail, 0, nullptr);
}

// Follows the stage defeat without the first-fail chest. The hidden offer is opened with false for
// a reverse stage, and the result popup receives the server's answer.
engine::Routine ShamanController::CoReverseBattleEnd() {
    BattleInfoBase* info = NextBattle();
    int id = info ? info->Id : 0;
    auto end = std::make_shared<BattleEndResult<ResponseReverseBattleEnd>>();
    co_await CoSendBattleEnd<RequestReverseBattleEnd, ResponseReverseBattleEnd>(RequestReverseBattleEnd(id, false, 0), true, end);
    if (!end->Response) co_return;
    if (end->Response->FailGift) {
        co_await CoWaitUpdateUserData();
        if (auto* popups = UnitScreens::Popups.Get()) co_await CoAwaitWindow(popups->OpenHiddenFailStore(false));
    }
    // Applied here, once: the result popup only shows the answer.
    co_await end->Response->Apply();
    if (auto* results = BattleScreens::Popups.Get()) results->OpenReverseResult(BattleFinishType::Fail, 0, end->Response);
}

// Reports the wave reached instead of a battle id and false for a loss. Without a battle manager
// it sends wave 0.
engine::Routine ShamanController::CoInfiniteWaveBattleEnd() {
    auto* battle = BattleManager::Instance.Get();
    int wave = battle ? battle->CurrentWave() : 0;
    auto end = std::make_shared<BattleEndResult<ResponseInfiniteWaveBattleEnd>>();
    co_await CoSendBattleEnd<RequestInfiniteWaveBattleEnd, ResponseInfiniteWaveBattleEnd>(RequestInfiniteWaveBattleEnd(wave), true, end);
    if (!end->Response) co_return;
    co_await end->Response->Apply();
    if (auto* results = BattleScreens::Popups.Get()) results->OpenInfiniteWaveResult();
}

// Has no gift steps: once accepted, the answer is applied and the result opens.
engine::Routine ShamanController::CoDailyDungeonBattleEnd() {
    BattleInfoBase* info = NextBattle();
    int id = info ? info->Id : 0;
    auto end = std::make_shared<BattleEndResult<ResponseEndDailyDungeonBattle>>();
    // Re-sent like every mode's end: the dungeon is not left with its end unaccepted.
    co_await CoSendBattleEnd<RequestEndDailyDungeonBattle, ResponseEndDailyDungeonBattle>(RequestEndDailyDungeonBattle(id, false), true, end);
    if (!end->Response) co_return;
    co_await end->Response->Apply();
    if (auto* results = BattleScreens::Popups.Get()) results->OpenDailyDungeonResult(BattleFinishType::Fail, 0);
}

// Unlike the other modes, this end also describes the opponent, taken from the battle record.
engine::Routine ShamanController::CoPVPBattleEnd() {
    auto pvp = std::dynamic_pointer_cast<PVPBattleInfo>(GameInstanceManager::Instance.Get()
                                                            ? GameInstanceManager::Instance.Get()->NextBattleInfo
                                                            : nullptr);
    // A record that is missing or of another mode gives default opponent data, and the end is
    // still sent.
    EnemyUserData enemy = pvp ? pvp->EnemyUserData : EnemyUserData{};
    // The opponent cheers.
    if (auto* opponent = EnemyShamanController::Instance.Get()) opponent->WinBattle();
    auto end = std::make_shared<BattleEndResult<ResponseEndPVPBattle>>();
    co_await CoSendBattleEnd<RequestEndPVPBattle, ResponseEndPVPBattle>(
        RequestEndPVPBattle(PVPResultType::Lose, enemy.ID, enemy.Nickname, enemy.SkinName(), enemy.PvPPoint), true, end);
    if (!end->Response) co_return;
    co_await end->Response->Apply();
    if (auto* results = BattleScreens::Popups.Get()) results->OpenPVPResult(end->Response, PVPResultType::Lose);
}

// Fetches the player's stored data and replaces the hidden store offers with the server's. Each
// failure on the way returns early and leaves the old offers, so the caller can go on to open the
// popup either way.
engine::Routine ShamanController::CoWaitUpdateUserData() {
    auto* network = NetworkManager::Instance.Get();
    auto* user = UserManager::Instance.Get();
    if (!network || !user) co_return;
    engine::Json body = {{"PlayFabId", user->ID}, {"InfoRequestParameters", {{"GetUserData", true}}}};
    auto answer = network->SendRequest(ServerRequestType::Combine, body, false);
    co_await answer;
    if (!answer->IsSucceeded || !answer->Result) co_return;  // the offers stay as they were
    CombinedPlayerData data;
    if (!CombinedPlayerData::FromJson(*answer->Result, data)) co_return;
    // Null when the player has no such entry, which is not treated as an empty list of offers.
    const std::string* text = data.FindUserData("HiddenStore");
    if (!text) co_return;
    // Parsed into a local map first, so a parse that fails halfway cannot leave the user with a
    // partly filled list.
    std::map<std::string, HiddenStoreData> offers;
    // Unreadable text keeps the old offers.
    if (engine::JsonTryParse(*text, offers)) user->HiddenStoreData = std::move(offers);
}
