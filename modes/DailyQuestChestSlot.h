// The daily quest chest: the art of today's quest chest, the day's quest points against the
// chest's QuestPoint, a shine when it can be opened and an exclamation mark while some quest
// waits to be claimed. Shown by the daily quest popup and by the lobby's main page.
#pragma once
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "widgets/ProgressBar.h"
#include "widgets/ShinyEffect.h"

class DailyQuestChestSlot : public engine::Component {
public:
    void Awake() override;
    // Reads the player's daily quests: the chest of their ChestID, its progress and, when asked,
    // the exclamation mark.
    void Setup(bool setExclamationMark);
    void UpdateProgress();
    void UpdateExclamationMark();
    // The day's points reached the chest's QuestPoint. After the day's last chest (ChestID 0, no
    // row) the widget shows itself complete but there is nothing to open.
    bool IsCanGet() const { return mIsCanGet; }
    bool HasChest() const { return mHasChest; }
    const ChestProto& ProtoData() const { return mProtoData; }

    engine::Ref<engine::Image> mImage_Chest;
    engine::Ref<engine::Text> mText_Name;   // optional
    engine::Ref<ProgressBar> mProgress;
    engine::Ref<engine::Text> mText_Progress;
    engine::Ref<engine::GameObject> mObj_ExclamationMark;
    engine::Ref<ShinyEffect> mShiny;

private:
    ChestProto mProtoData;
    bool mHasChest = false;
    bool mIsCanGet = false;
    engine::Coroutine mLoad;
};
