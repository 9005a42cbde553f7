/*
 * Drives the lobby's side of the tutorial. OnLobbyTutorial hides the copies of the previous step,
 * remembers the new step and shows its copies; a click on a copy then does what the real button
 * would, or starts the tutorial battle. PlayNextTutorial reads the remembered step to pick the one
 * that follows and asks the TutorialManager overlay to open it. Battles run through a shared
 * routine that sends the start request and changes the scene, or shows the step again on failure.
 * Windows of other folders are reached through LobbyHooks.
 */
#include "lobby/LobbyTutorial.h"

#include "backend/ExtensionComponents.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "cards/slot/CardSlot.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Time.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/WindowManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyTutorialParts.h"
#include "lobby/MainSwipe.h"
#include "lobby/TutorialManager.h"

namespace {

using S = TutorialDetailStep;

constexpr int TUTORIAL_STAGE = 1;
// The move event is sent with an int page number, so the page enum is converted once here.
constexpr int CARD_SETTING_PAGE = static_cast<int>(MainSwipeType::CardSetting);
constexpr int MAIN_PAGE = static_cast<int>(MainSwipeType::Main);
// A glide lasts about 1/8 s; past this the card page is taken as landed.
constexpr int CARD_PAGE_WAIT_FRAMES = 120;

TutorialManager* Overlay() { return TutorialManager::Instance.Get(); }

void CloseOverlay() {
    if (auto* overlay = Overlay()) overlay->Close();
}

// An empty reference is skipped, so a layout without one of the controls still runs the other
// steps.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

using LobbyTutorialParts::LayOverRect;
using LobbyTutorialParts::ShowHolder;

// The Easy reverse row of the tutorial's reverse battle: the first in table order before any
// Easy reverse progress, else the one of the last progress entry.
const ReverseProto* TutorialReverseRow() {
    // The Easy table decides which row counts, but the pointer returned comes from AllReverses,
    // because the local table ends with this call.
    auto table = DataManager::Reverses(StageLevel::Easy);
    auto* model = UserManager::Instance.Get();
    std::vector<std::pair<int, StageData>> progress;
    if (model) progress = model->CurrentReverseList(StageLevel::Easy);
    if (progress.empty()) return table.empty() ? nullptr : DataManager::AllReverses().Find(table.begin()->first);
    // With progress on rows 3 and then 7, row 7 is chosen. A last entry that is not in the Easy
    // table gives null, which OnClickReverseButton logs and gives up on.
    return table.Find(progress.back().first) ? DataManager::AllReverses().Find(progress.back().first) : nullptr;
}

}  // namespace

// Looks the controls up by name once. InitObjects goes last, since it hides what the lookups
// before it have found.
void LobbyTutorial::Awake() {
    CanvasBehaviour::Awake();
    auto& root = gameObject();
    auto object = [&root](const char* name) { return FindControlRef(root, name); };
    mObj_ReverseOnButton = object("Obj_ReverseOnButton");
    mObj_ReverseOffButton = object("Obj_ReverseOffButton");
    mObj_StageButton = object("Obj_StageButton");
    mObj_PVPButton = object("Obj_PVPButton");
    mObj_CardSettingButton = object("Obj_CardSettingButton");
    mRect_TouchCardContent = FindControl<engine::RectTransform>(root, "Rect_TouchCardContent");
    mTouchCard = FindControl<CardSlot>(root, "TouchCard");
    // Copies are numbered from 0 without gaps, and the first missing number ends the search: with
    // _0, _1 and _3 in the layout, just the first two are found.
    for (int i = 0;; ++i) {
        auto copy = FindControl<CardSlot>(root, "CardSettingDeckCards_" + std::to_string(i));
        if (!copy) break;
        mCardSettingDeckCards.push_back(copy);
    }
    for (int i = 0;; ++i) {
        auto copy = FindControl<CardSlot>(root, "CardSettingListCards_" + std::to_string(i));
        if (!copy) break;
        mCardSettingListCards.push_back(copy);
    }
    mUpgradeCard = FindControl<CardSlot>(root, "UpgradeCard");
    mSetupCard = FindControl<CardSlot>(root, "SetupCard");
    mObj_CardInfoMessage = object("Obj_CardInfoMessage");
    mRect_UpgradeSortButton = FindControl<engine::RectTransform>(root, "Rect_UpgradeSortButton");
    mObj_UpgradeButton = object("Obj_UpgradeButton");
    mObj_UseButton = object("Obj_UseButton");
    mObj_ShamanButton = object("Obj_ShamanButton");
    for (int i = 0;; ++i) {
        // The built name is a temporary that lives until the end of this statement, long enough
        // for the lookup that uses its characters.
        auto stat = object(("Obj_ShamanUpgradeStats_" + std::to_string(i)).c_str());
        if (!stat) break;
        mObj_ShamanUpgradeStats.push_back(stat);
    }
    mObj_ShamanUpgradeGemButton = object("Obj_ShamanUpgradeGemButton");
    mObj_UpgradeBeforeInfo = object("Obj_UpgradeBeforeInfo");
    mObj_ShamanUpgradeAfterInfo = object("Obj_ShamanUpgradeAfterInfo");
    mObj_StageNormalButton = object("Obj_StageNormalButton");
    mObj_CardSettingTab = object("Obj_CardSettingTab");
    mObj_ProfileUpgradeTab = object("Obj_ProfileUpgradeTab");
    mObj_ProfileSkinTab = object("Obj_ProfileSkinTab");
    FindStatPanel();
    InitObjects();
}

// Puts the layer back to showing none of the step copies, so that a step has to switch on just its
// own. A new copy has to be added here as well, or it stays visible into the next step.
void LobbyTutorial::InitObjects() {
    for (auto* object : {&mObj_StageButton, &mObj_ReverseOnButton, &mObj_CardSettingButton, &mObj_CardInfoMessage,
                         &mObj_UpgradeButton, &mObj_UseButton, &mObj_ShamanButton, &mObj_ShamanUpgradeGemButton,
                         &mObj_UpgradeBeforeInfo, &mObj_ShamanUpgradeAfterInfo, &mObj_StageNormalButton,
                         &mObj_CardSettingTab, &mObj_ProfileUpgradeTab, &mObj_ProfileSkinTab, &mObj_ReverseOffButton,
                         &mObj_PVPButton})
        Show(*object, false);
    if (auto* sort = mRect_UpgradeSortButton.Get()) sort->gameObject().SetActive(false);
    for (auto& stat : mObj_ShamanUpgradeStats) Show(stat, false);
    // The number has to match the one used when the same copy is shown, as UpgradeCard's 1 does in
    // OnLobbyTutorial.
    ShowHolder(mTouchCard.Get(), 1, false);
    ShowHolder(mUpgradeCard.Get(), 1, false);
    ShowHolder(mSetupCard.Get(), 2, false);
    for (auto& copy : mCardSettingDeckCards) ShowHolder(copy.Get(), 0, false);
    for (auto& copy : mCardSettingListCards) ShowHolder(copy.Get(), 0, false);
    OnOffStatsInfo(ClassType::Skill);
}

CardSlot* LobbyTutorial::TouchCard() const { return mTouchCard.Get(); }
CardSlot* LobbyTutorial::UpgradeCard() const { return mUpgradeCard.Get(); }
CardSlot* LobbyTutorial::SetupCard() const { return mSetupCard.Get(); }

// The reset comes before the switch, so copies of two steps are not shown together. The step is
// stored even when it has no case here, and PlayNextTutorial then works from it.
void LobbyTutorial::OnLobbyTutorial(TutorialDetailStep step) {
    InitObjects();
    mLobbyStep = step;
    switch (step) {
        case S::ClickStageButton: Show(mObj_StageButton, true); break;
        case S::ClickCardSettingButton: Show(mObj_CardSettingButton, true); break;
        case S::CardSettingInfoDeck: ShowDeckCards(); break;
        case S::CardSettingInfoList: ShowListCards(); break;
        case S::CardSettingInfoTabs: Show(mObj_CardSettingTab, true); break;
        case S::UpgradeCardStatInfo:
            ShowHolder(mUpgradeCard.Get(), 1, true);
            // Without an UpgradeCard copy in the layout the stats are set up with null in place of
            // card data.
            SetupBaseStats(mUpgradeCard ? mUpgradeCard->Data() : nullptr);
            break;
        case S::UpgradeSort: ShowSortButton(); break;
        case S::UpgradeButtonInfo: Show(mObj_UpgradeButton, true); break;
        case S::UpgradeUseButton: Show(mObj_UseButton, true); break;
        case S::CardSetInfo: ShowSetupCard(); break;
        case S::MergeInfo: SelectCardSettingTab(1); break;
        case S::SynergyInfo: SelectCardSettingTab(2); break;
        case S::ShamanTouch:
            // The lobby frame moves to the main page, where the profile button is.
            EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, MAIN_PAGE);
            Show(mObj_ShamanButton, true);
            break;
        case S::ShamanUpgradeInfo: Show(mObj_ProfileUpgradeTab, true); break;
        case S::ShamanSkinInfo:
            Show(mObj_ProfileSkinTab, true);
            // LobbyHooks::Call returns a window result, so a hook that returns nothing is tested
            // and logged by hand. The tab copy is shown either way.
            if (LobbyHooks::ProfileTab) LobbyHooks::ProfileTab(1);
            else LobbyHooks::LogUnset("ProfileTab");
            break;
        // This step uses the ReverseOff copy, while ClickReverseButton uses ReverseOn, the one
        // tied to the tutorial's reverse battle.
        case S::MainOtherContents:
            Show(mObj_PVPButton, true);
            Show(mObj_ReverseOffButton, true);
            break;
        case S::ShamanUpgradeAfterInfoAndFinishLobbyTutorial: Show(mObj_ShamanUpgradeAfterInfo, true); break;
        case S::ClickReverseButton: Show(mObj_ReverseOnButton, true); break;
        case S::ClickStageNormalButton: Show(mObj_StageNormalButton, true); break;
        default: break;
    }
}

// Lays the sort copy over the real button of the open card popup, so that popup has to exist
// already. A missing popup, path or rectangle all end in the same warning, with the copy left
// hidden.
void LobbyTutorial::ShowSortButton() {
    auto* copy = mRect_UpgradeSortButton.Get();
    if (!copy) return;
    engine::GameObject* popup = engine::FindNamed("PopupUpgradeAndInfo", false);
    engine::Transform* sort = popup ? popup->transform().Find("Window/Button_Sort") : nullptr;
    auto* real = sort ? sort->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!real) {
        engine::Log::Warning("LobbyTutorial: no PopupUpgradeAndInfo/Window/Button_Sort to lay the sort copy over");
        return;
    }
    // The copy is placed while still hidden, so it does not appear for a moment at its old
    // position.
    LayOverRect(*copy, *real);
    copy->gameObject().SetActive(true);
}

// Looks the page up by name at each call and passes it to the hook, so no reference is kept to a
// page that may have gone.
void LobbyTutorial::SelectCardSettingTab(int tab) {
    engine::GameObject* page = engine::FindNamed("CardSetting", false);
    if (!page) {
        engine::Log::Warning("LobbyTutorial: no CardSetting page to change the tab of");
        return;
    }
    if (LobbyHooks::SetTabGroupForTutorial) LobbyHooks::SetTabGroupForTutorial(*page, tab);
    else LobbyHooks::LogUnset("SetTabGroupForTutorial");
}

// Moves on from the last step given to OnLobbyTutorial, not from the button that was clicked. Just
// three steps lead on from here; with others the call does nothing. From UpgradeUseButton, for
// example, it opens CardSetInfo.
void LobbyTutorial::PlayNextTutorial() {
    auto* overlay = Overlay();
    if (!overlay) return;
    switch (mLobbyStep) {
        case S::ClickCardSettingButton: overlay->OpenPopup(S::CardSettingInfoDeck); break;
        case S::CardSettingInfoTabs: overlay->OpenPopup(S::UpgradeCardStatInfo); break;
        case S::UpgradeUseButton: overlay->OpenPopup(S::CardSetInfo); break;
        default: break;
    }
}

// Goes through the overlay instead of calling OnLobbyTutorial directly, because the battle clicks
// have closed the overlay and it has to open again too.
void LobbyTutorial::ShowAgain(TutorialDetailStep step) {
    if (auto* overlay = Overlay()) overlay->OpenPopup(step);
}

// ---- the tutorial battles ----

void LobbyTutorial::OnClickStageButton() {
    // Hidden at once, so the copy cannot be pressed a second time while the start request is under
    // way.
    Show(mObj_StageButton, false);
    const StageProto* stage = ExtensionComponents::GetStage(TUTORIAL_STAGE, StageLevel::Easy);
    if (!stage) {
        engine::Log::Error("LobbyTutorial: no Easy stage 1 for the tutorial battle");
        return;
    }
    // The record has to be set before the routine starts, because the request takes its battle id
    // from it through NextBattleId.
    if (auto* game = GameInstanceManager::Instance.Get()) game->SetBattleInfo(std::make_shared<StageBattleInfo>(*stage));
    CloseOverlay();
    StartCoroutine(CoStartStageTutorial());
}

void LobbyTutorial::OnClickReverseButton() {
    Show(mObj_ReverseOnButton, false);
    const ReverseProto* row = TutorialReverseRow();
    if (!row) {
        engine::Log::Error("LobbyTutorial: no Easy reverse row for the tutorial battle");
        return;
    }
    // The same order as for the stage battle: record first, then the routine that reads its id.
    if (auto* game = GameInstanceManager::Instance.Get()) game->SetBattleInfo(std::make_shared<ReverseBattleInfo>(*row));
    CloseOverlay();
    StartCoroutine(CoStartReverseTutorial());
}

namespace {

// The request is taken by value, as the routine runs on after its caller has returned. The layer
// is held as a reference that can turn empty, because the lobby may go away while the answer is
// awaited.
template <typename TReq>
engine::Routine CoStartTutorialBattle(TReq request, engine::Ref<LobbyTutorial> layer, TutorialDetailStep step,
                                      void (LobbyTutorial::*again)(TutorialDetailStep)) {
    auto start = LobbyCalls::Send<TReq, ResponseBattleStart>(request, true);
    co_await start;
    if (!LobbyCalls::Succeeded(start)) {
        // The error window is waited for first, so the tutorial step comes back after the player
        // has closed the message and not beneath it.
        if (start->ErrorPopup) co_await start->ErrorPopup;
        // Below progress 6 the main page's buttons are off: without the step the lobby is stuck.
        if (auto* l = layer.Get()) (l->*again)(step);
        co_return;
    }
    // The answer is applied to its end before the scene changes, so the battle scene does not load
    // on data from before the start.
    co_await LobbyCalls::CoApply(start->Result);
    // Puts game time back to normal speed before the battle scene is loaded, whatever scale was
    // set until now.
    engine::Time::SetTimeScale(1);
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::BATTLE_SCENE);
}

// Gives 0 when there is no game instance or no record, so the request is still built and the
// server's answer decides.
int NextBattleId() {
    auto* game = GameInstanceManager::Instance.Get();
    auto* battle = game ? game->NextBattleInfo.get() : nullptr;
    return battle ? battle->Id : 0;
}

}  // namespace

// Not a coroutine itself: the request, with its battle id, is built at the moment of this call,
// and just the returned routine runs over several frames.
engine::Routine LobbyTutorial::CoStartStageTutorial() {
    return CoStartTutorialBattle(RequestBattleStartStage(NextBattleId(), std::nullopt), engine::Ref<LobbyTutorial>(this),
                                 S::ClickStageButton, &LobbyTutorial::ShowAgain);
}

engine::Routine LobbyTutorial::CoStartReverseTutorial() {
    return CoStartTutorialBattle(RequestBattleStartReverse(NextBattleId(), std::nullopt),
                                 engine::Ref<LobbyTutorial>(this), S::ClickReverseButton, &LobbyTutorial::ShowAgain);
}

// ---- the card page, the card popup and the profile ----

void LobbyTutorial::OnClickCardSetting() {
    Show(mObj_CardSettingButton, false);
    // The move is asked for before the wait starts; the other way round CoWaitCardPage could find
    // the strip at rest and go on too early.
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, CARD_SETTING_PAGE);
    StartCoroutine(CoWaitCardPage());
}

// The deck copies lie over the card page: they are shown once its glide has ended.
engine::Routine LobbyTutorial::CoWaitCardPage() {
    // Without a strip the reference is empty, the loop ends at once and the tutorial still goes
    // on.
    engine::GameObject* strip = engine::FindNamed("MainSwiper", false);
    engine::Ref<MainSwipe> swipe(strip ? strip->GetComponent<MainSwipe>() : nullptr);
    // The strip is tested again after every frame, so one that is destroyed during the wait ends
    // it. At 60 frames a second the limit is 2 seconds, against about 8 frames for a normal glide.
    for (int i = 0; i < CARD_PAGE_WAIT_FRAMES && swipe && swipe->IsMoving(); ++i) co_await engine::NextFrame();
    PlayNextTutorial();
}

void LobbyTutorial::OnClickUseButton() {
    // Open popups are closed before the next step, so CardSetInfo does not begin with the card
    // popup still in front of the page.
    if (auto* windows = WindowManager::Instance.Get()) windows->AllClosePopups();
    PlayNextTutorial();
}

void LobbyTutorial::OnClickShaman() {
    CloseOverlay();
    // The result is dropped: nothing here waits for the profile to close, and an unset hook leaves
    // just its warning.
    LobbyHooks::Call(LobbyHooks::OpenUserProfile, "OpenUserProfile");
}

void LobbyTutorial::OnClickGemUpgrade() {
    CloseOverlay();
    LobbyHooks::Call(LobbyHooks::OpenAskShamanUpgrade, "OpenAskShamanUpgrade", ShamanUpgradeType::Heart);
    // Sent straight after the question is opened, while it may still be up, because its result is
    // not awaited. It goes out even when the hook is unset.
    EventManager::performNewCommonEventArg(GAME_EVENT::PROFILE_SHAMAN_ON_OFF, false);
}

// Runs as a routine because the upgrade can take several frames, and the click handler itself
// cannot wait.
void LobbyTutorial::OnClickUpgrade() { StartCoroutine(CoWaitShamanUpgrade()); }

engine::Routine LobbyTutorial::CoWaitShamanUpgrade() {
    CloseOverlay();
    if (LobbyHooks::WaitShamanUpgrade) {
        engine::Coroutine upgrade = LobbyHooks::WaitShamanUpgrade();
        // An upgrade that is already done is not awaited, so the routine goes on in the same
        // frame.
        if (!upgrade.IsDone()) co_await upgrade;
    } else {
        LobbyHooks::LogUnset("WaitShamanUpgrade");
    }
    PlayNextTutorial();
}

// The level change is sent even without an overlay; just the tutorial's own progress depends on
// one.
void LobbyTutorial::OnClickStageNormalButton() {
    // The chapter selection switches to Normal.
    EventManager::performNewCommonEvent(GAME_EVENT::TUTORIAl_CHANGE_STAGE_LEVEL);
    auto* overlay = Overlay();
    if (!overlay) return;
    // The step is finished before the update, so that the overlay looks for what comes next with
    // this step already behind it.
    overlay->FinishTutorial();
    overlay->UpdateTutorial();
}
