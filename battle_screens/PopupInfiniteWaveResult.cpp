/*
 * Shows the wave reached and the player's best when an endless run ends, and starts another run or
 * leaves for the lobby. Opening takes the wave from the battle manager and the best from the
 * player model, then hands out a result that Close completes, so an opener can wait on it. Opening
 * and retrying both look at the game manager's next battle info, which here still describes the
 * run just played.
 */
#include "battle_screens/PopupInfiniteWaveResult.h"

#include <string>

#include "backend/AnalyticsHelper.h"
#include "backend/ExtensionComponents.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBase.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/BattleManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle_screens/BattleRestart.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/InterfaceAnimation.h"
#include "framework/TemplateBinding.h"

namespace {
void LogInfiniteWaveStart(int) { AnalyticsHelper::LogInfiniteWaveStart(); }
const InfiniteWaveBattleInfo* CurrentRun() {
    auto* game = GameInstanceManager::Instance.Get();
    // Null without a game manager, without a battle info, or when the info belongs to another
    // mode, so callers must test it.
    return dynamic_cast<const InfiniteWaveBattleInfo*>(game ? game->NextBattleInfo.get() : nullptr);
}
}  // namespace

void PopupInfiniteWaveResult::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mAnim = engine::Ref<engine::Animator>(root.GetComponent<engine::Animator>());
    mText_CurrentWave = FindControl<engine::Text>(root, "Text_CurrentWave");
    mText_MaxWave = FindControl<engine::Text>(root, "Text_MaxWave");
    BindClick(FindControl<engine::Button>(root, "Button_Retry").Get(), this, &PopupInfiniteWaveResult::OnClickRetry);
    BindClick(FindControl<engine::Button>(root, "Button_Lobby").Get(), this, &PopupInfiniteWaveResult::OnClickLobby);
}

std::shared_ptr<WindowResult<>> PopupInfiniteWaveResult::OpenPopup() {
    Open();
    auto* game = GameInstanceManager::Instance.Get();
    const InfiniteWaveBattleInfo* run = CurrentRun();
    // Only a trial run resets the saved speed; after an ordinary run the saved speed stays as it
    // was.
    if (game && run && run->IsTrialSpeed) game->GameSave.QuicklySpeed = 1;
    if (auto* animator = mAnim.Get()) ExtensionComponents::StartUIAnimation(this, animator, false);
    const auto* battle = BattleManager::Instance.Get();
    const UserManager* model = UserManager::Instance.Get();
    // A missing battle manager or player model shows as 0 and does not stop the popup from
    // opening.
    if (auto* text = mText_CurrentWave.Get()) text->text = std::to_string(battle ? battle->CurrentWave() : 0);
    if (auto* text = mText_MaxWave.Get()) text->text = std::to_string(model ? model->MaxInfiniteWave : 0);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupInfiniteWaveResult::OnClickRetry() {
    if (ExtensionComponents::IsNotEnoughCurrency(DataManager::GameSettings().InfiniteHeartCount, CurrencyType::Heart))
        return;
    const InfiniteWaveBattleInfo* run = CurrentRun();
    auto next = std::make_shared<InfiniteWaveBattleInfo>();
    // Read from the old run before the new one starts. With no endless run found, the flag is
    // false.
    next->IsTrialSpeed = run && run->IsTrialSpeed;
    StartCoroutine(CoStartAgain<RequestBattleStartInfiniteWave, ResponseStartInfiniteWave>(
        RequestBattleStartInfiniteWave(), next, &LogInfiniteWaveStart, 0));
}

void PopupInfiniteWaveResult::OnClickLobby() {
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
}

void PopupInfiniteWaveResult::Close() {
    WindowBase::Close();
    // Moving the result out empties the member before Done runs, so a second Close finds null and
    // completes nothing twice.
    if (auto result = std::move(mResult)) result->Done();
}
