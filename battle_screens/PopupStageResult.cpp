/*
 * Shows the outcome of a stage battle, moves the early tutorial on and starts the next battle from
 * its buttons. OpenPopup resets the arrows, lets the base class show the result, and then acts on
 * the player's TutorialStep: it may fill deck places, report progress to the server and choose an
 * arrow. LeaveRefusal later reads those arrows' visibility to decide which buttons work, so they
 * are state as well as decoration. Retry and Next take the played stage from the shared
 * NextBattleInfo and meet in StartStage.
 */
#include "battle_screens/PopupStageResult.h"

#include <string>
#include <utility>

#include "backend/AnalyticsHelper.h"
#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/RequestCards.h"
#include "backend/RequestChests.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "battle_screens/BattleRestart.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"

namespace {
// Read-only view of the battle just played; null when there is none or it is not a stage battle.
// SetFailMoveType makes its own cast because it has to write to the object.
const StageBattleInfo* CurrentStage() {
    auto* game = GameInstanceManager::Instance.Get();
    return dynamic_cast<const StageBattleInfo*>(game ? game->NextBattleInfo.get() : nullptr);
}
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
}  // namespace

void PopupStageResult::Awake() {
    BattleResultPopup::Awake();
    engine::GameObject& root = gameObject();
    mText_Stage = FindControl<engine::Text>(root, "Text_Stage");
    mObj_TutorialLobbyArrow = FindControlRef(root, "Obj_TutorialLobbyArrow");
    mObj_TutorialNextStageArrow = FindControlRef(root, "Obj_TutorialNextStageArrow");
}

std::shared_ptr<WindowResult<>> PopupStageResult::OpenPopup(BattleFinishType type, int starCount,
                                                            std::shared_ptr<ResponseBattleEnd> response) {
    Open();
    const StageBattleInfo* info = CurrentStage();
    const int stage = info && info->StageData ? info->StageData->Stage : 0;
    if (auto* title = mText_Stage.Get()) title->text = StringTable::GetStringFormatKey(StringConstants::STAGE_TITLE, stage);
    // The arrows and the flag are cleared before the tutorial switch, which may set them again.
    // Cleared later, they would undo its choice; not cleared, an arrow left from an earlier
    // opening would still block buttons in LeaveRefusal.
    mIsLobbyArrow = false;
    SetActive(mObj_TutorialLobbyArrow, false);
    SetActive(mObj_TutorialNextStageArrow, false);
    if (type == BattleFinishType::Fail)
        AnalyticsHelper::LogStageFail(stage);
    else
        AnalyticsHelper::LogStageClear(stage);
    // Runs before the tutorial steps, so that TutorialEnding can hide the doubling offer after the
    // result has been set up.
    OpenResult(type, starCount, std::move(response));

    const UserManager* model = UserManager::Instance.Get();
    // ClickLobby has no case below, so a missing player model ends in the default branch. That is
    // why the cases can use model without checking it.
    switch (model ? model->TutorialStep : TutorialStep::ClickLobby) {
        case TutorialStep::CreateID:
            // Fills places 1 and 2; the next step fills 3 and 4. Place 0 keeps the card it has.
            TutorialDeck({{1, 1000001}, {2, 3000001}});
            TutorialEnding(true);
            break;
        case TutorialStep::FinishedStage1:
            TutorialDeck({{3, 1002}, {4, 1003}});
            TutorialEnding(true);
            break;
        case TutorialStep::FinishedStage2:
            // Only the flag is set here. The lobby arrow itself waits for OnChestOpened, so until
            // then it refuses no button.
            mIsLobbyArrow = true;
            TutorialEnding(false);
            break;
        case TutorialStep::ShamanUpgradeInfo:
            // Strictly greater: if ReverseOpenStage were 10, a current stage of 10 would do
            // nothing and 11 would send the update.
            if (model->CurrentStage(StageLevel::Easy) > DataManager::GameSettings().ReverseOpenStage)
                StartCoroutine(CoUpdateTutorial());
            break;
        default: break;
    }
    return RenewResult();
}

// Sends the tutorial update without waiting for it, then sets the arrows at once. The doubling
// offer is hidden on both kinds of tutorial ending.
void PopupStageResult::TutorialEnding(bool nextStageArrow) {
    StartCoroutine(CoUpdateTutorial());
    SetActive(mObj_TutorialLobbyArrow, false);
    SetActive(mObj_TutorialNextStageArrow, nextStageArrow);
    SetActive(mObj_GetAdsReward, false);
}

// Local state changes only through the answer's Apply, so a failed request leaves the tutorial
// step as it was. Being static, the routine uses nothing of the popup after the wait.
engine::Routine PopupStageResult::CoUpdateTutorial() {
    auto* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto answer = network->SendRequest<RequestUpdateTutorial, ResponseUpdateTutorial>(RequestUpdateTutorial{}, false);
    co_await answer;
    if (answer->IsSucceeded && answer->Result) co_await answer->Result->Apply();
}

// ---- the tutorial's first deck ----

void PopupStageResult::TutorialDeck(const std::vector<std::pair<int, int>>& positionAndCard) {
    // Changes the selected team's deck locally first and sends it afterwards. For example, {5, 0,
    // 0, 0, 0} with the cards of CreateID becomes {5, 1000001, 3000001, 0, 0}. A team without a
    // deck is logged and left alone.
    UserManager* model = UserManager::Instance.Get();
    auto* game = GameInstanceManager::Instance.Get();
    if (!model || !game) return;
    const int team = game->GameSave.LastedSelectTeamIndex;
    auto deck = model->Decks.find(team);
    if (deck == model->Decks.end()) {
        engine::Log::Error("PopupStageResult: no deck " + std::to_string(team) + " for the tutorial's cards");
        return;
    }
    // Kept unpadded and unchanged, so that a refusal can restore exactly this deck.
    std::vector<int> before = deck->second;
    std::vector<int> after = before;
    if (after.size() < 5) {
        engine::Log::Warning("PopupStageResult: deck " + std::to_string(team) + " holds " +
                             std::to_string(after.size()) + " places; padded to 5");
        // The highest place written below is 4, so five places must exist or the write would run
        // past the end. A deck {7, 8} becomes {7, 8, 0, 0, 0}.
        after.resize(5, 0);
    }
    for (const auto& [position, card] : positionAndCard) after[position] = card;
    // Must copy, not move: the same list is handed to the request on the next line.
    deck->second = after;
    StartCoroutine(CoUpdateDeck(engine::Ref<PopupStageResult>(this), team, std::move(after), std::move(before)));
}

// Both lists are taken by value because they have to live in the coroutine across the wait, after
// TutorialDeck has returned.
engine::Routine PopupStageResult::CoUpdateDeck(engine::Ref<PopupStageResult>, int teamIndex, std::vector<int> deck,
                                               std::vector<int> before) {
    auto* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto answer = network->SendRequest<RequestUpdateDeck, ResponseUpdateDeck>(RequestUpdateDeck({{teamIndex, deck}}), false);
    co_await answer;
    if (answer->IsSucceeded && answer->Result) {
        co_await answer->Result->Apply();
        co_return;
    }
    // The player model never keeps a deck the server refused.
    UserManager* model = UserManager::Instance.Get();
    if (!model) co_return;
    auto current = model->Decks.find(teamIndex);
    // Restores the old deck only if the current one is still the one that was sent. If it was
    // changed during the wait, the newer deck stays.
    if (current != model->Decks.end() && current->second == deck) current->second = std::move(before);
    engine::Log::Warning("PopupStageResult: the tutorial deck was refused; deck " + std::to_string(teamIndex) +
                         " is as it was");
}

// ---- chest and leaving ----

std::shared_ptr<NetworkRequest<ResponseOpenStageChest>> PopupStageResult::SendOpenChest() {
    auto* network = NetworkManager::Instance.Get();
    const StageBattleInfo* info = CurrentStage();
    // Null means that no request was sent.
    if (!network || !info || !info->StageData) return nullptr;
    return network->SendRequest<RequestOpenStageChest, ResponseOpenStageChest>(RequestOpenStageChest(info->StageData->ID),
                                                                               true);
}

void PopupStageResult::OnChestOpened() {
    if (mIsLobbyArrow) SetActive(mObj_TutorialLobbyArrow, true);
}

// Returns the message to show, or 0 when leaving is allowed. With the lobby arrow visible, Next
// and Retry get MOVE_TO_LOBBY and Lobby passes; with the next-stage arrow visible, only Next
// passes.
int PopupStageResult::LeaveRefusal(LeaveButton button) const {
    if (button != LeaveButton::Lobby && Shown(mObj_TutorialLobbyArrow)) return StringConstants::MOVE_TO_LOBBY;
    if (button != LeaveButton::Next && Shown(mObj_TutorialNextStageArrow)) return StringConstants::MOVE_TO_NEXT_STAGE;
    return 0;
}

void PopupStageResult::StartStage(const StageProto& row) {
    auto next = std::make_shared<StageBattleInfo>(row);
    StartCoroutine(CoStartAgain<RequestBattleStartStage, ResponseBattleStart>(
        RequestBattleStartStage(next->Id, std::nullopt), next, &AnalyticsHelper::LogStageStart, row.Stage));
}

void PopupStageResult::Retry() {
    const StageBattleInfo* info = CurrentStage();
    if (!info || !info->StageData) return;
    if (ExtensionComponents::IsNotEnoughCurrency(info->StageData->HeartConsumeCount, CurrencyType::Heart)) return;
    StartStage(*info->StageData);
}

void PopupStageResult::Next() {
    const StageBattleInfo* info = CurrentStage();
    if (!info || !info->StageData) return;
    const StageProto* next = ExtensionComponents::GetNextStage(info->StageData->Stage, info->StageData->Level);
    // Stage 150 may still start; a missing row or stage 151 shows the toast and starts nothing.
    if (!next || next->Stage > LAST_STAGE_NUMBER) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::LAST_STAGE, RED_TOAST);
        return;
    }
    // The hearts the next stage asks for, not the ones of the stage just played.
    if (ExtensionComponents::IsNotEnoughCurrency(next->HeartConsumeCount, CurrencyType::Heart)) return;
    // Checked after the hearts, so a player short of both is stopped by the heart check first.
    if (!ExtensionComponents::IsPossiblePlayStageLevel(*next, false)) return;
    StartStage(*next);
}

void PopupStageResult::SetFailMoveType(FailMoveType type) {
    auto* game = GameInstanceManager::Instance.Get();
    if (auto* info = dynamic_cast<StageBattleInfo*>(game ? game->NextBattleInfo.get() : nullptr)) info->FailMoveType = type;
}
