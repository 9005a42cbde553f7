/*
 * Runs a start popup from binding its controls to closing it. Awake finds the controls by name,
 * and OpenStart then fills them from the stage row kept beforehand and returns a result that Close
 * completes. Item clicks edit a list of slot indices in click order, whose last entry decides the
 * description shown. The video's cool-down end is copied from the user data at opening, and Update
 * counts it down until the offer replaces the timer. Monster slots taken at opening go back to the
 * pool on Close.
 */
#include "lobby/StageStartPopup.h"

#include <algorithm>
#include <string>

#include "backend/CardData.h"
#include "backend/ExtensionComponents.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/ItemSlot.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/MonsterSlot.h"
#include "lobby/PopupBuyItem.h"
#include "lobby/PopupHelp.h"
#include "lobby/StageStartChecks.h"
#include "lobby/slot/StagePreviewRewardSlot.h"

namespace {

// A reference that holds no object is skipped, so a layout may lack the control.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void StageStartPopup::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_Stage = FindControl<engine::Text>(root, "Text_Stage");
    mText_Time = FindControl<engine::Text>(root, "Text_Time");
    mObj_CanGetAdsItem = FindControlRef(root, "Obj_CanGetAdsItem");
    mImage_Talisman = FindControlArray<engine::Image>(root, "Image_Talisman");
    mRewardSlots = FindControlArray<StagePreviewRewardSlot>(root, "RewardSlots");
    mObj_AlreadyGet = FindControlRef(root, "Obj_AlreadyGet");
    mItemSlots = FindControlArray<ItemSlot>(root, "ItemSlots");
    mAutoClearGrayScale = FindControl<GrayScaleEffect>(root, "AutoClearGrayScale");
    // The layout made by BuildStart has no control named AutoClearGrayScale and carries the effect
    // on the button itself, so this second lookup is the one that finds it.
    if (!mAutoClearGrayScale) mAutoClearGrayScale = FindControl<GrayScaleEffect>(root, "Button_AutoClear");
    mMonsterSlot = FindControl<MonsterSlot>(root, "MonsterSlot");
    mText_ItemDesc = FindControl<engine::Text>(root, "Text_ItemDesc");
    // The model only marks where the row starts and which parent new slots get, so it stays hidden
    // and never enters the pool.
    if (auto* model = mMonsterSlot.Get()) model->gameObject().SetActive(false);
}

// Each popup listens only for its own mode's event, so a video finished for one mode does not
// reach the other's window.
void StageStartPopup::RegisterEventHandlers() {
    EventManager::Register<&StageStartPopup::FinishedAdsStageItem>(
        this, mIsReverse ? GAME_EVENT::ADS_FINISH_REVERSE_ITEM : GAME_EVENT::ADS_FINISH_STAGE_ITEM);
}

StageLevel StageStartPopup::SavedLevel() const { return StageStartChecks::SavedLevel(mIsReverse); }

int StageStartPopup::CurrentStageOfMode(StageLevel level) const { return StageStartChecks::CurrentStage(mIsReverse, level); }

// Gives 0 both when there is no user data and when the row has no record yet, so an unplayed stage
// shows no stars.
int StageStartPopup::StarsOf(int rowId, StageLevel level) const {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return 0;
    for (const auto& [id, record] : mIsReverse ? model->CurrentReverseList(level) : model->CurrentStageList(level))
        if (id == rowId) return record.StarCount;
    return 0;
}

// mStageRow and mRowId must be set before this runs: the row is dereferenced unchecked and the id
// selects the star record.
StageStartPopup::Result StageStartPopup::OpenStart() {
    const StageProto& row = *mStageRow;
    Open();
    if (auto* title = mText_Stage.Get())
        title->text = StringTable::GetStringFormatKey(mIsReverse ? StringConstants::REVERSE_TITLE : StringConstants::STAGE_TITLE,
                                                      "Count", row.Stage);
    mList_SelectSort.clear();
    ShowItemDesc();
    SetupItems();
    // New slots are placed by the length of the alive queue, so the row starts at the model's
    // place only if Close has emptied that queue since the last opening.
    SetupMonsters();

    bool available = true;
    if (const UserManager* model = UserManager::Instance.Get()) {
        auto it = model->AdsTime.find(AdsKey());
        if (it != model->AdsTime.end()) {
            mRemainTime = it->second.ToLocalTime();
            // An end 90 seconds ahead gives 90 and hides the offer; an end already past gives 0 or
            // less and shows it. In the second case mRemainTime is still set, and Update clears
            // it. With no entry for the key the offer is simply open.
            available = (*mRemainTime - engine::DateTime::Now()).TotalSeconds() <= 0;
        }
    }
    ShowVideoOffer(available);

    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::StageStart, true);

    const int maxStars = DataManager::GameSettings().MaxStarCount;
    // This reads the stars on the saved difficulty, while the star icons below use the difficulty
    // of the row itself. The factor is 0 at the full star count and 1 below it.
    if (auto* gray = mAutoClearGrayScale.Get()) gray->SetEffectFactor(StarsOf(mRowId, SavedLevel()) >= maxStars ? 0.0f : 1.0f);
    const int stars = StarsOf(mRowId, row.Level);
    auto* resources = ResourceManager::Instance.Get();
    // Icons count from 0 and stars from 1: with 2 stars, k = 0 and 1 are enabled and k = 2 is
    // disabled.
    for (std::size_t k = 0; k < mImage_Talisman.size(); ++k)
        if (auto* star = mImage_Talisman[k].Get(); star && resources)
            star->sprite = resources->TailsmanIcons[static_cast<int>(k) + 1 <= stars ? StageIconType::Enable : StageIconType::Disable];

    RenewWindowResult(mResult);
    return mResult;
}

// Slot positions are fixed: 0 for the first-clear reward, 1 for gold, 2 for experience, and the
// drop group from 3 on. All slots are hidden first, so those left unfilled from an earlier, longer
// list do not stay visible.
void StageStartPopup::SetupRewards(RewardItemType firstType, int firstId, int firstCount, int rewardGroupId) {
    const StageProto& row = *mStageRow;
    for (auto& slot : mRewardSlots)
        if (auto* s = slot.Get()) s->gameObject().SetActive(false);
    // Asking for a slot also turns it on; a position past the array gives null and that reward is
    // skipped.
    auto slotAt = [this](std::size_t i) -> StagePreviewRewardSlot* {
        auto* slot = i < mRewardSlots.size() ? mRewardSlots[i].Get() : nullptr;
        if (slot) slot->gameObject().SetActive(true);
        return slot;
    };
    if (auto* first = slotAt(0))
        first->Setup(firstType, firstCount,
                     firstType == RewardItemType::Card ? std::make_shared<CardData>(firstId, firstCount) : nullptr, firstId);
    if (auto* gold = slotAt(1)) gold->SetupGold(row.GetGoldMin, row.GetGoldMax);
    if (auto* exp = slotAt(2)) exp->SetupExp(row.GetExp);

    const StageLevel level = SavedLevel();
    const std::size_t tableSize = mIsReverse ? DataManager::Reverses(level).size() : DataManager::Stages(level).size();
    std::size_t records = 0;
    if (const UserManager* model = UserManager::Instance.Get())
        records = (mIsReverse ? model->CurrentReverseList(level) : model->CurrentStageList(level)).size();
    // With the current stage at 5, stage 4 is marked as received and stage 5 is not. Once the mode
    // has more records than its table has rows, every stage is marked, the last one included.
    Show(mObj_AlreadyGet, records > tableSize || row.Stage < CurrentStageOfMode(level));

    ShowRewardGroup(mRewardSlots, 3, rewardGroupId);
}

void StageStartPopup::SetupItems() {
    const ItemApplyType mode = mIsReverse ? ItemApplyType::Reverse : ItemApplyType::Stage;
    std::vector<const ItemProto*> offered;
    for (const auto& [id, row] : DataManager::Items())
        if (row.ApplyType == mode || row.ApplyType == ItemApplyType::StageAndReverse) offered.push_back(&row);
    // With 4 items for 3 slots the fourth is logged and not shown; with 2 items the third slot is
    // hidden.
    if (offered.size() > mItemSlots.size())
        engine::Log::Warning("Start popup: " + std::to_string(offered.size()) + " items offered for " +
                             std::to_string(mItemSlots.size()) + " slots");
    for (std::size_t k = 0; k < mItemSlots.size(); ++k) {
        auto* slot = mItemSlots[k].Get();
        if (!slot) continue;
        slot->gameObject().SetActive(k < offered.size());
        if (k < offered.size()) slot->Setup(*offered[k]);
    }
    // The list holds slot indices, not item ids, so it must be emptied whenever the slots are
    // filled anew, or it could point at other items.
    mList_SelectSort.clear();
    ShowItemDesc();
}

// The newest selection still in the list is described. After clicks on 0 and 2 the text is that of
// 2; a second click on 2 brings back that of 0, and one more on 0 brings back the prompt to
// select.
void StageStartPopup::ShowItemDesc() {
    auto* text = mText_ItemDesc.Get();
    if (!text) return;
    const ItemProto* last = nullptr;
    if (!mList_SelectSort.empty()) {
        const auto index = static_cast<std::size_t>(mList_SelectSort.back());
        if (auto* slot = index < mItemSlots.size() ? mItemSlots[index].Get() : nullptr) last = slot->ProtoData();
    }
    text->text = StringTable::GetString(last ? last->Desc : StringConstants::SELECT_ITEM_DESC);
}

void StageStartPopup::OnClickItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mItemSlots.size()) return;
    auto* slot = mItemSlots[static_cast<std::size_t>(index)].Get();
    if (!slot || !slot->ProtoData()) return;
    // An item the player has none of cannot be selected; the click opens the purchase instead and
    // leaves the selection as it is.
    if (slot->ItemCount() < 1) {
        StartCoroutine(CoWaitBuyItem(index));
        return;
    }
    slot->OnClickItem();
    // The second click on an index removes it, so an index is in the list at most once.
    auto it = std::find(mList_SelectSort.begin(), mList_SelectSort.end(), index);
    if (it != mList_SelectSort.end()) mList_SelectSort.erase(it);
    else mList_SelectSort.push_back(index);
    ShowItemDesc();
}

// Relies on OnClickItem having checked the index and the slot's row. The row is copied because the
// slot may change or go away while the purchase popup is awaited, which is also why the slot is
// fetched again afterwards. Buying does not select the item; that takes another click.
engine::Routine StageStartPopup::CoWaitBuyItem(int index) {
    engine::Ref<ItemSlot> slot = mItemSlots[static_cast<std::size_t>(index)];
    const ItemProto row = *slot->ProtoData();
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupBuyItem() : nullptr;
    if (popup) co_await popup->OpenPopup(row);
    if (auto* s = slot.Get()) s->Setup(row);
}

void StageStartPopup::OnClickHelp() {
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::StageStart, false);
}

// The offer and the timer are shown in turn, as both occupy the same place in the layout.
void StageStartPopup::ShowVideoOffer(bool available) {
    Show(mObj_CanGetAdsItem, available);
    if (auto* time = mText_Time.Get()) time->gameObject().SetActive(!available);
}

void StageStartPopup::Update() {
    WindowBase::Update();
    if (!mRemainTime) return;
    const engine::DateTime now = engine::DateTime::Now();
    auto* time = mText_Time.Get();
    if (*mRemainTime < now) {
        ShowVideoOffer(true);
        if (time) time->text = "00:00";
        // Clearing the end time makes this branch run once; later frames leave at the check above.
        mRemainTime.reset();
        return;
    }
    if (time) time->text = ExtensionComponents::FormatTimeSpan(*mRemainTime - now);
}

void StageStartPopup::Close() {
    WindowBase::Close();
    while (!mQueue_AliveSlots.empty()) {
        auto slot = mQueue_AliveSlots.front();
        mQueue_AliveSlots.pop_front();
        ReturnToPool(slot.Get());
    }
    // The move empties mResult before Done runs, so IsOpen is already false for whoever was
    // waiting, and a second Close has no result left to complete.
    if (auto result = std::move(mResult)) result->Done();
}
