/*
 * Draws one weekday of the dungeon list from its table row. Awake finds the controls and records
 * the template's height; Setup then compares the row's day with the current weekday and derives
 * the height, the lit or dim overlay and the remaining count from that one answer. The day is
 * judged only inside Setup, so a slot left open past midnight changes on the next call.
 */
#include "modes/DailyDungeonSlot.h"

#include "backend/UserManager.h"
#include "engine/DateTime.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

namespace {

void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void DailyDungeonSlot::Awake() {
    auto& root = gameObject();
    mLayout = engine::Ref<engine::RectTransform>(root.GetComponent<engine::RectTransform>());
    // Taken before Setup changes sizeDelta, so repeated calls add the extra height to the
    // template's own and never pile up.
    if (auto* rect = mLayout.Get()) mMinHeight = rect->sizeDelta.y;
    mObj_OffDay = FindControlRef(root, "Obj_OffDay");
    mObj_OnDay = FindControlRef(root, "Obj_OnDay");
    mImage_Reward = FindControl<engine::Image>(root, "Image_Reward");
    mImage_FlagReward = FindControl<engine::Image>(root, "Image_FlagReward");
    mText_RemainBattleCount = FindControl<engine::Text>(root, "Text_RemainBattleCount");
}

void DailyDungeonSlot::Setup(const DailyDungeonProto* row) {
    // A copy, so ProtoData stays valid whatever happens to the caller's row; null clears it.
    mProtoData = row ? std::optional<DailyDungeonProto>(*row) : std::nullopt;
    const bool today = row && row->Day == static_cast<DayOfWeek>(engine::DateTime::Now().DayOfWeek());
    mPreferredHeight = today ? TODAY_PREFERRED_HEIGHT : 0;
    // With the template's 90, today's slot becomes 190 high and another day's goes back to 90.
    if (auto* rect = mLayout.Get()) rect->sizeDelta.y = LayoutHeight();
    Show(mObj_OffDay, !today);
    Show(mObj_OnDay, today);
    if (auto* text = mText_RemainBattleCount.Get()) {
        const UserManager* model = UserManager::Instance.Get();
        if (today)
            text->text = StringTable::GetStringFormatKey(StringConstants::REMAIN_COUNT, model ? model->DailyDungeonPlayCount : 0);
        text->gameObject().SetActive(today);
    }
    // Without a row the slot is already laid out as another day; only the reward images are left
    // untouched.
    if (!row) return;
    const std::string* flag = nullptr;
    switch (row->RewardItemType) {
        case RewardItemType::Gem: flag = &mFlagGem; break;
        case RewardItemType::Chest: flag = &mFlagPot; break;
        case RewardItemType::Gold: flag = &mFlagGold; break;
        default: return;   // other rewards keep the images as they are
    }
    if (auto* image = mImage_Reward.Get()) image->sprite = *flag;
    if (auto* image = mImage_FlagReward.Get()) image->sprite = *flag;
}
