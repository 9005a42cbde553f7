/*
 * Shows one weekday's dungeon rows as level tabs with the selected level's reward, and starts the
 * battle for it. A tab's index is also its row's index in mList_ProtoDatas. OnValueChangedTab
 * records the choice in mCurrentLevelIndex, which OnClickStart checks and
 * CoDailyDungeonBattleStart then uses. The routine sets the battle info, asks the backend, and
 * either goes on to the battle scene or puts the earlier info back.
 */
#include "modes/PopupDailyDungeonStart.h"

#include <string>

#include "backend/AppsFlyerManager.h"
#include "backend/ExtensionComponents.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/ModeBattleInfos.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"

namespace {

void Toast(const std::string& text) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(text);
}

}  // namespace

void PopupDailyDungeonStart::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_Title = FindControl<engine::Text>(root, "Text_Title");
    mTabGroup = FindControl<TabGroup>(root, "TabGroup");
    mImage_Item = FindControl<engine::Image>(root, "Image_Item");
    mText_ItemCount = FindControl<engine::Text>(root, "Text_ItemCount");
    if (auto* tabs = mTabGroup.Get()) {
        // The listener holds a Ref instead of a bare this, so a tab event that comes after the
        // popup is gone does nothing.
        engine::Ref<PopupDailyDungeonStart> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (auto* popup = self.Get()) popup->OnValueChangedTab(index);
        });
    }
}

PopupDailyDungeonStart::Result PopupDailyDungeonStart::OpenPopup(std::vector<DailyDungeonProto> list) {
    Open();
    mList_ProtoDatas = std::move(list);
    if (auto* title = mText_Title.Get())
        title->text = mList_ProtoDatas.empty() ? std::string() : StringTable::GetString(mList_ProtoDatas.front().Name);
    if (auto* tabs = mTabGroup.Get()) {
        // Only tabs that have a row are shown: with three rows and five toggles, toggles 0 to 2
        // are active and 3 and 4 are hidden.
        for (int i = 0; i < tabs->ToggleCount(); ++i)
            if (auto* toggle = tabs->mToggles[static_cast<std::size_t>(i)].Get())
                toggle->gameObject().SetActive(i < static_cast<int>(mList_ProtoDatas.size()));
        // Selected without the callback because OnValueChangedTab(0) is called directly below.
        // That call fills the popup even when there is no tab group, and the reward is not set up
        // twice.
        tabs->SelectTabWithoutCallback(0);
    }
    OnValueChangedTab(0);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupDailyDungeonStart::OnValueChangedTab(int index) {
    // A bad index leaves the current level and the shown reward as they were. An empty list ends
    // here too, even for tab 0.
    if (index < 0 || index >= static_cast<int>(mList_ProtoDatas.size())) {
        engine::Log::Error("The daily dungeon has no level row " + std::to_string(index));
        return;
    }
    mCurrentLevelIndex = index;
    const DailyDungeonProto& row = mList_ProtoDatas[static_cast<std::size_t>(index)];
    auto* image = mImage_Item.Get();
    auto* count = mText_ItemCount.Get();
    auto setSize = [image](float side) {
        if (auto* rect = image ? image->gameObject().GetComponent<engine::RectTransform>() : nullptr)
            rect->sizeDelta = {side, side};
    };
    const ResourceManager* art = ResourceManager::Instance.Get();
    switch (row.RewardItemType) {
        case RewardItemType::Gem:
        case RewardItemType::Gold:
            setSize(CURRENCY_ICON_SIZE);
            if (image && art) image->sprite = row.RewardItemType == RewardItemType::Gem ? art->CurrencyGem : art->CurrencyGold;
            if (count) count->text = "X " + std::to_string(row.RewardItemCount);
            break;
        case RewardItemType::Chest: {
            const ChestProto* chest = DataManager::Chests().Find(row.RewardItemID);
            if (!chest) {
                engine::Log::Error("Daily dungeon " + std::to_string(row.ID) + " rewards chest " +
                                   std::to_string(row.RewardItemID) + ", which the chest table lacks");
                break;
            }
            setSize(CHEST_ICON_SIZE);
            if (image) {
                // All levels share one image, so a chest picture still loading is stopped first;
                // otherwise it could arrive late and replace that of the chest level selected
                // after it.
                if (!mImageLoad.IsDone()) StopCoroutine(mImageLoad);
                mImageLoad = ExtensionComponents::LoadImageAsync(this, image, chest->BundleName, chest->ResourceName);
            }
            if (count) count->text = "X 1";
            break;
        }
        default: break;   // nothing shown for other rewards
    }
}

void PopupDailyDungeonStart::OnClickStart() {
    // A press while a start is still under way is ignored, so one battle is not requested twice.
    if (!mStart.IsDone()) return;
    // Keeps the indexing here and in the routine within the list; with an empty list the button
    // does nothing.
    if (mCurrentLevelIndex < 0 || mCurrentLevelIndex >= static_cast<int>(mList_ProtoDatas.size())) return;
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return;
    const GameSettingProto& settings = DataManager::GameSettings();
    // The open level itself is enough: if it is 5, a level 4 player gets the toast and a level 5
    // player goes on.
    if (model->Level < settings.DailyDungeonOpenLevel) {
        Toast(StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, settings.DailyDungeonOpenLevel));
        return;
    }
    if (model->DailyDungeonPlayCount <= 0) {
        Toast(StringTable::GetString(StringConstants::ERR_DAILYDUNGEON_COUNT_ZERO));
        return;
    }
    const DailyDungeonProto& row = mList_ProtoDatas[static_cast<std::size_t>(mCurrentLevelIndex)];
    // The hearts needed depend on the selected level's row, unlike the two checks above, which
    // hold for the whole dungeon.
    if (ExtensionComponents::IsNotEnoughCurrency(row.HeartConsumeCount, CurrencyType::Heart)) return;
    mStart = StartCoroutine(CoDailyDungeonBattleStart());
}

// Members are read only before the wait; after it the routine works with its locals and the
// managers, so it does not depend on what the popup shows by then.
engine::Routine PopupDailyDungeonStart::CoDailyDungeonBattleStart() {
    // A copy, because reopening the popup replaces mList_ProtoDatas and would leave a reference
    // dangling.
    const DailyDungeonProto row = mList_ProtoDatas[static_cast<std::size_t>(mCurrentLevelIndex)];
    auto* instance = GameInstanceManager::Instance.Get();
    // Kept so that a refused start can undo the SetBattleInfo below, which happens before the
    // backend has agreed. It may be null if no battle was set up yet.
    std::shared_ptr<BattleInfoBase> previous = instance ? instance->NextBattleInfo : nullptr;
    if (instance) instance->SetBattleInfo(std::make_shared<DailyDungeonBattleInfo>(row));
    auto request = LobbyCalls::Send<RequestBattleStartDailyDungeon, ResponseBattleStart>(
        RequestBattleStartDailyDungeon(row.ID), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) {
        // The network layer has shown its popup; the card screens go on reading the old record.
        if (auto* game = GameInstanceManager::Instance.Get()) game->SetBattleInfo(previous);
        co_return;
    }
    // The answer is applied before the scene change is asked for, so the battle scene finds its
    // data in place.
    request->Result->Apply();
    // The time scale is global and outlasts a scene change, so it is put back to normal speed
    // before the battle loads.
    engine::Time::SetTimeScale(1);
    if (auto* flyer = AppsFlyerManager::Instance.Get()) flyer->LogDailyDungeonStart();
    // The manager is looked up again because the pointer taken before the wait may no longer be
    // valid.
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync("BattleScene");
}

void PopupDailyDungeonStart::Close() {
    WindowBase::Close();
    // mResult is emptied before Done runs, so closing again does not complete the same result
    // twice.
    if (auto result = std::move(mResult)) result->Done();
}
