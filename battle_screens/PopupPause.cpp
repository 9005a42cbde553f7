/*
 * Runs the pause menu: its switches write to the saved options and the game save, and its buttons
 * resume, restart or leave the battle. Retry and exit each run as a coroutine that asks for
 * confirmation first and then branches on the mode of the current battle info. Continuing closes
 * the window, which completes the result the opener waits on. A guard flag keeps the switch
 * handlers silent while opening fills them in.
 */
#include "battle_screens/PopupPause.h"

#include "backend/LiveSaveRecords.h"
#include "battle/BattleInputLog.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/GlobalPopupManager.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "framework/TemplateBinding.h"

namespace {
void Listen(const engine::Ref<engine::Toggle>& toggle, PopupPause* popup, void (PopupPause::*handler)(bool)) {
    auto* t = toggle.Get();
    if (!t) return;
    // The listener keeps a checked reference instead of a bare pointer, so a toggle that changes
    // after the popup is gone calls nothing.
    engine::Ref<PopupPause> ref(popup);
    t->onValueChanged.AddListener([ref, handler](bool isOn) {
        if (auto* p = ref.Get()) (p->*handler)(isOn);
    });
}

void SetVolume(SoundManager::VolumnGroup group, bool isOn) {
    // The switches know only full volume or silence, with no level in between to restore.
    if (auto* sound = SoundManager::Instance.Get()) sound->ChangeVolumn(group, isOn ? 1.0f : 0.0f);
}

// Points into the game manager itself, so writes through it change the live options. Null when
// there is no manager.
OptionSaveData* Options() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? &game->OptionSave : nullptr;
}
}  // namespace

void PopupPause::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mToggle_BGM = FindControl<engine::Toggle>(root, "Toggle_BGM");
    mToggle_SFX = FindControl<engine::Toggle>(root, "Toggle_SFX");
    mToggle_CardSort = FindControl<engine::Toggle>(root, "Toggle_CardSort");
    mObj_Retry = FindControlRef(root, "Obj_Retry");
    Listen(mToggle_BGM, this, &PopupPause::OnValueChangedBGM);
    Listen(mToggle_SFX, this, &PopupPause::OnValueChangedSFX);
    Listen(mToggle_CardSort, this, &PopupPause::OnValueChangedCardSort);
    BindClick(FindControl<engine::Button>(root, "Button_Continue").Get(), this, &PopupPause::OnClickContinue);
    BindClick(FindControl<engine::Button>(root, "Button_Retry").Get(), this, &PopupPause::OnClickRetry);
    BindClick(FindControl<engine::Button>(root, "Button_Exit").Get(), this, &PopupPause::OnClickExit);
}

std::shared_ptr<WindowResult<>> PopupPause::OpenPopup() {
    Open();
    // Filling the switches must not write back what they already hold.
    mIsNotCallback = true;
    const OptionSaveData* options = Options();
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    // Without saved options both sound switches show on, while card sorting below defaults to off.
    // Card sorting is kept in the game save, not in the options.
    if (auto* t = mToggle_BGM.Get()) t->SetIsOn(options ? options->BGMSound : true);
    if (auto* t = mToggle_SFX.Get()) t->SetIsOn(options ? options->SFXSound : true);
    if (auto* t = mToggle_CardSort.Get()) t->SetIsOn(save ? save->CardAutoSort : false);
    mIsNotCallback = false;
    auto* game = GameInstanceManager::Instance.Get();
    // A missing battle info counts as not versus and leaves retry visible, though CoRetry then
    // ends without doing anything.
    bool isPVP = game && game->NextBattleInfo && game->NextBattleInfo->Type == StageType::PVP;
    if (auto* retry = mObj_Retry.Get()) retry->SetActive(!isPVP);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupPause::Close() {
    WindowBase::Close();
    // Taken out of the member first, so a repeated Close has no result left to complete.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupPause::OnValueChangedBGM(bool isOn) {
    // Set only while OpenPopup fills the switches, so a change that gets past here comes from
    // after the filling.
    if (mIsNotCallback) return;
    SetVolume(SoundManager::VolumnGroup::Music, isOn);
    if (auto* options = Options()) options->BGMSound = isOn;
}

void PopupPause::OnValueChangedSFX(bool isOn) {
    if (mIsNotCallback) return;
    SetVolume(SoundManager::VolumnGroup::Effect, isOn);
    if (auto* options = Options()) options->SFXSound = isOn;
}

void PopupPause::OnValueChangedCardSort(bool isOn) {
    if (mIsNotCallback) return;
    if (auto* save = LiveSaveRecords::CurrentGameSave()) save->CardAutoSort = isOn;
}

void PopupPause::OnClickContinue() {
    // Recorded before Close, because closing releases the opener that waits on the pause. The back
    // key takes this path too.
    BattleInputLog::Took(BattleAction::Resume);
    Close();
}

void PopupPause::OnClickRetry() { StartCoroutine(CoRetry(engine::Ref<PopupPause>(this))); }

void PopupPause::OnClickExit() { StartCoroutine(CoExit(engine::Ref<PopupPause>(this))); }

engine::Routine PopupPause::CoRetry(engine::Ref<PopupPause> self) {
    auto* game = GameInstanceManager::Instance.Get();
    auto* popup = GlobalPopupManager::Instance.Get();
    if (!game || !popup || !game->NextBattleInfo) co_return;
    // This shared copy keeps the battle info alive through the waits below, even if the game
    // manager moves on to another one.
    std::shared_ptr<BattleInfoBase> info = game->NextBattleInfo;
    int text = info->Type == StageType::InfiniteWave ? StringConstants::INFINITE_WAVE_RETRY_DESC
                                                     : StringConstants::BATTLE_RETRY_ASK_DESC;
    auto answer = popup->Open(StringConstants::TITLE_NOTICE, text, StringConstants::CONFIRM, StringConstants::CANCEL, true);
    co_await answer;
    // A declined question leaves the pause menu open and unchanged. The popup is tested too, since
    // it may have gone while the question was up.
    if (!answer->Value || !self.Get()) co_return;
    // Versus has no case of its own and falls to the default, matching the retry button hidden in
    // OpenPopup.
    switch (info->Type) {
        case StageType::Stage: co_await CoRetryStage(info); break;
        case StageType::InfiniteWave: co_await CoRetryInfiniteWave(info); break;
        case StageType::Reverse: co_await CoRetryReverse(info); break;
        case StageType::DailyDungeon: co_await CoRetryDailyDungeon(info); break;
        default: break;
    }
}

engine::Routine PopupPause::CoExit(engine::Ref<PopupPause> self) {
    auto* game = GameInstanceManager::Instance.Get();
    auto* popup = GlobalPopupManager::Instance.Get();
    if (!game || !popup || !game->NextBattleInfo) co_return;
    std::shared_ptr<BattleInfoBase> info = game->NextBattleInfo;
    bool isPVP = info->Type == StageType::PVP;
    auto answer = popup->Open(StringConstants::TITLE_NOTICE,
                              isPVP ? StringConstants::PVP_QUIT_DESC : StringConstants::BATTLE_QUIT_ASK_DESC,
                              StringConstants::CONFIRM, StringConstants::CANCEL, true);
    co_await answer;
    if (!answer->Value || !self.Get()) co_return;
    // Done only after the player confirms, so cancelling leaves the battle's clock stopped. It
    // comes before the branch because both ways of leaving need time running at normal speed.
    engine::Time::SetTimeScale(1);
    // A versus battle must first report the defeat, so it does not go straight to the lobby as the
    // other modes do.
    if (isPVP) {
        co_await CoQuitPVP(info);
        co_return;
    }
    // No end is sent: the hearts spent at the start stay spent.
    if (auto* g = GameInstanceManager::Instance.Get()) g->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
}
