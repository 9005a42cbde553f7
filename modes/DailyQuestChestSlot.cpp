/*
 * Shows how far the player's quest points have come towards today's quest chest. Setup looks the
 * chest up from the player's daily quests and stores it with mHasChest; UpdateProgress then
 * derives the bar, the text, the shine and IsCanGet from that stored state and the current points.
 * It can be called alone when only the points changed, but a new chest needs Setup. The
 * exclamation mark depends on the single quests, not on the chest.
 */
#include "modes/DailyQuestChestSlot.h"

#include <algorithm>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

void DailyQuestChestSlot::Awake() {
    auto& root = gameObject();
    mImage_Chest = FindControl<engine::Image>(root, "Image_Chest");
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mProgress = FindControl<ProgressBar>(root, "Progress");
    mText_Progress = FindControl<engine::Text>(root, "Text_Progress");
    mObj_ExclamationMark = FindControlRef(root, "Obj_ExclamationMark");
    mShiny = FindControl<ShinyEffect>(root, "Shiny");
}

void DailyQuestChestSlot::Setup(bool setExclamationMark) {
    const UserManager* model = UserManager::Instance.Get();
    const ChestProto* chest = model && model->DailyQuest ? DataManager::Chests().Find(model->DailyQuest->ChestID) : nullptr;
    // A row whose QuestPoint is zero or less counts as no chest, which also keeps the division in
    // UpdateProgress away from a zero goal.
    mHasChest = chest && chest->QuestPoint > 0;
    // An empty row replaces the old one, so ProtoData doesn't go on reporting a chest that is
    // gone.
    mProtoData = mHasChest ? *chest : ChestProto{};
    if (mHasChest) {
        if (auto* image = mImage_Chest.Get())
            mLoad = ExtensionComponents::LoadImageAsync(this, image, mProtoData.BundleName, mProtoData.ResourceName);
        if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(mProtoData.Name);
    }
    UpdateProgress();
    if (setExclamationMark) UpdateExclamationMark();
}

void DailyQuestChestSlot::UpdateProgress() {
    const UserManager* model = UserManager::Instance.Get();
    const int points = model && model->DailyQuest ? model->DailyQuest->Point : 0;
    const int goal = mProtoData.QuestPoint;
    // Having no chest counts as complete, so the bar is full, yet mIsCanGet stays false and the
    // shine stops. With a goal of 50, 30 points give a bar of 0.6 and "30 / 50"; 70 points give a
    // full bar and the complete text.
    const bool complete = !mHasChest || points >= goal;
    mIsCanGet = mHasChest && complete;
    const int reached = mHasChest ? std::min(points, goal) : 0;
    if (auto* bar = mProgress.Get()) bar->SetFillAmount(complete ? 1.0f : static_cast<float>(reached) / static_cast<float>(goal));
    if (auto* shine = mShiny.Get()) mIsCanGet ? shine->Play() : shine->Stop();
    if (auto* text = mText_Progress.Get())
        text->text = complete ? StringTable::GetString(StringConstants::COMPLETE) : engine::Format("{0} / {1}", {reached, goal});
}

void DailyQuestChestSlot::UpdateExclamationMark() {
    bool ready = false;
    if (const UserManager* model = UserManager::Instance.Get(); model && model->DailyQuest)
        for (const auto& slot : model->DailyQuest->InfoData) {
            // A QuestID of -1 marks a slot without a quest. One quest whose points reached its
            // Count is enough to show the mark.
            const DailyQuestProto* row = slot.QuestID == -1 ? nullptr : DataManager::DailyQuests().Find(slot.QuestID);
            if (row && slot.Point >= row->Count) ready = true;
        }
    if (auto* mark = mObj_ExclamationMark.Get()) mark->SetActive(ready);
}
