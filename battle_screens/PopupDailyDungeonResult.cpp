/*
 * Shows how a daily dungeon ended and keeps the player on the window until a chest reward has been
 * opened. OpenPopup picks the clear or fail view, and a clear starts the stars and fills the
 * reward cell. mIsChestOpen and mIsChestRequesting carry the chest's state: SetupReward arms it,
 * OnClickChest and CoOpenChest move it on, and CanLeave reads it for the retry and lobby buttons.
 * The dungeon is looked up afresh from the next battle's record each time, not stored in the
 * window.
 */
#include "battle_screens/PopupDailyDungeonResult.h"

#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/RequestChests.h"
#include "backend/ResponseBattles.h"
#include "backend/ResponseChests.h"
#include "backend/UserManager.h"
#include "backend/ExtensionComponents.h"
#include "battle/ModeBattleInfos.h"
#include "battle_screens/BattleRestart.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TemplateBinding.h"
#include "framework/ToastManager.h"
#include "units/UnitScreens.h"

namespace {
// Null when there is no next battle or it is not a daily dungeon, so callers have to check. The
// pointer still belongs to the battle record and should not be kept beyond it.
const DailyDungeonProto* CurrentDungeon() {
    auto* game = GameInstanceManager::Instance.Get();
    const auto* info = dynamic_cast<const DailyDungeonBattleInfo*>(game ? game->NextBattleInfo.get() : nullptr);
    return info ? info->ProtoData.get() : nullptr;
}
void Toast(int id) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id, engine::Color::White());
}
}  // namespace

void PopupDailyDungeonResult::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mObj_Clear = FindControlRef(root, "Obj_Clear");
    mObj_Fail = FindControlRef(root, "Obj_Fail");
    mStars.Find(root);
    mText_Stage = FindControl<engine::Text>(root, "Text_Stage");
    mImage_Reward = FindControl<engine::Image>(root, "Image_Reward");
    mText_Reward = FindControl<engine::Text>(root, "Text_Reward");
    mText_Tip = FindControl<engine::Text>(root, "Text_Tip");
    // The reward cell shares the icon and count controls found above, so the RewardIcon helpers
    // write to the same objects.
    mReward.Object = FindControlRef(root, "Obj_Reward");
    mReward.Image_Icon = mImage_Reward;
    mReward.Text_Count = mText_Reward;
    BindClick(FindControl<engine::Button>(root, "Button_Retry").Get(), this, &PopupDailyDungeonResult::OnClickRetry);
    BindClick(FindControl<engine::Button>(root, "Button_Lobby").Get(), this, &PopupDailyDungeonResult::OnClickLobby);
    BindClick(FindControl<engine::Button>(root, "Button_Chest").Get(), this, &PopupDailyDungeonResult::OnClickChest);
}

std::shared_ptr<WindowResult<>> PopupDailyDungeonResult::OpenPopup(BattleFinishType type, int talismanCount) {
    Open();
    // True here means that no chest is waiting. A failure or a gem or gold reward leaves it so,
    // and the player can go at once; only a chest reward turns it false.
    mIsChestOpen = true;
    mIsChestRequesting = false;
    mStars.Reset(*this);
    const DailyDungeonProto* dungeon = CurrentDungeon();
    if (auto* title = mText_Stage.Get()) title->text = dungeon ? StringTable::GetString(dungeon->Name) : std::string();
    // Any finish type other than Clear gets the fail view with a tip.
    const bool clear = type == BattleFinishType::Clear;
    if (auto* view = mObj_Clear.Get()) view->SetActive(clear);
    if (auto* view = mObj_Fail.Get()) view->SetActive(!clear);
    if (clear) {
        mStars.Start(*this, talismanCount);
        SetupReward();
    } else if (auto* tip = mText_Tip.Get()) {
        tip->text = StringTable::GetString(StringConstants::TIP());
    }
    RenewWindowResult(mResult);
    return mResult;
}

void PopupDailyDungeonResult::SetupReward() {
    const DailyDungeonProto* dungeon = CurrentDungeon();
    if (!dungeon) return;
    // A chest picture still loading from an earlier opening is stopped, or it could arrive late
    // and replace the new icon.
    if (!mIconLoad.IsDone()) StopCoroutine(mIconLoad);
    switch (dungeon->RewardItemType) {
        case RewardItemType::Gem:
        case RewardItemType::Gold:
            RewardIcon::Place(mReward, {80, 80});
            RewardIcon::SetSprite(mReward, RewardIcon::CurrencySprite(dungeon->RewardItemType));
            // A count of 50 reads "X 50". The chest below has a fixed "X 1" and does not use
            // RewardItemCount.
            RewardIcon::SetText(mReward, engine::Format("X {0}", {dungeon->RewardItemCount}));
            break;
        case RewardItemType::Chest:
            RewardIcon::Place(mReward, {100, 100});
            mIconLoad = RewardIcon::LoadChest(this, mReward, dungeon->RewardItemID);
            RewardIcon::SetText(mReward, "X 1");
            // From here CanLeave refuses until the chest has been opened.
            mIsChestOpen = false;
            break;
        default: break;  // the cell keeps what it showed
    }
}

void PopupDailyDungeonResult::OnClickChest() {
    const DailyDungeonProto* dungeon = CurrentDungeon();
    if (mIsChestOpen || !dungeon || dungeon->RewardItemType != RewardItemType::Chest) return;
    // Set before the request goes out, so a second tap returns early. As this alone would let the
    // player leave, mIsChestRequesting holds the window until the answer arrives.
    mIsChestOpen = true;
    mIsChestRequesting = true;
    StartCoroutine(CoOpenChest(engine::Ref<PopupDailyDungeonResult>(this), dungeon->ID));
}

// The dungeon id is passed by value and the popup as a Ref, so the routine depends on neither the
// battle record nor the window surviving the wait.
engine::Routine PopupDailyDungeonResult::CoOpenChest(engine::Ref<PopupDailyDungeonResult> self, int dungeonId) {
    auto* network = NetworkManager::Instance.Get();
    std::shared_ptr<NetworkRequest<ResponseOpenStageChest>> answer;
    if (network)
        answer = network->SendRequest<RequestOpenDailyDungeonChest, ResponseOpenStageChest>(
            RequestOpenDailyDungeonChest(dungeonId), true);
    // Without a network manager there is no answer to wait for, and the code below treats that
    // like a failed request: the chest becomes clickable again.
    if (answer) co_await answer;
    auto* popup = self.Get();
    if (!popup) co_return;
    popup->mIsChestRequesting = false;
    if (!answer || !answer->IsSucceeded || !answer->Result) {
        // The server keeps the chest for this dungeon: so does the window.
        popup->mIsChestOpen = false;
        co_return;
    }
    // The reveal plays to its end before the answer is applied. The popup is not touched from here
    // on, since both flags are settled and the routine keeps the answer alive itself.
    if (auto* popups = UnitScreens::Popups.Get())
        if (auto reveal = popups->OpenGotcha(answer->Result->Chest)) co_await reveal;
    co_await answer->Result->Apply();
}

// An unopened chest refuses through the first flag and a request under way through the second.
// Only an open chest with no request pending passes, which is also the state when there was no
// chest.
bool PopupDailyDungeonResult::CanLeave() {
    if (!mIsChestOpen || mIsChestRequesting) {
        Toast(StringConstants::OPEN_THE_CHEST_CLICK_CHEST);
        return false;
    }
    return true;
}

void PopupDailyDungeonResult::OnClickRetry() {
    // The conditions are tried in order: the chest, then the remaining plays, then the hearts. The
    // first that fails ends the attempt before a request is made.
    if (!CanLeave()) return;
    const DailyDungeonProto* dungeon = CurrentDungeon();
    const UserManager* model = UserManager::Instance.Get();
    if (!dungeon || !model) return;
    if (model->DailyDungeonPlayCount <= 0) {
        Toast(StringConstants::ERR_DAILYDUNGEON_COUNT_ZERO);
        return;
    }
    if (ExtensionComponents::IsNotEnoughCurrency(dungeon->HeartConsumeCount, CurrencyType::Heart)) return;
    // The request takes its id from the new battle record, so both name the same dungeon.
    auto next = std::make_shared<DailyDungeonBattleInfo>(*dungeon);
    StartCoroutine(CoStartAgain<RequestBattleStartDailyDungeon, ResponseBattleStart>(
        RequestBattleStartDailyDungeon(next->Id), next, nullptr, 0));
}

void PopupDailyDungeonResult::OnClickLobby() {
    if (!CanLeave()) return;
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
}

void PopupDailyDungeonResult::Close() {
    WindowBase::Close();
    // Emptying mResult while taking it means one opening is answered once, even if Close runs
    // again.
    if (auto result = std::move(mResult)) result->Done();
}
