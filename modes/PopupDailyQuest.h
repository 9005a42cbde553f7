// The daily quest popup: today's quest slots with their progress and claim or go-to buttons,
// empty slots refilled for gems, and the day's quest chest, opened once the day's points reach
// its QuestPoint. The backend keeps every count; the popup reads the player's "DailyQuest",
// sends the claim, refill and chest calls and rebuilds itself from their replies.
//
//   auto closed = registry->PopupDailyQuest()->OpenPopup();
//   co_await closed;
#pragma once
#include <memory>

#include "backend/PlayerRecords.h"
#include "data/QuestRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "modes/DailyQuestChestSlot.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class PopupDailyQuestListCell : public ReuseCell, public IReuseCell<QuestData::QuestInfoData> {
public:
    void Awake() override;
    void UpdateContent(const QuestData::QuestInfoData& data) override;
    // Bound to the row's button and the empty slot's refill button.
    void OnClickGet();
    void OnClickUpdate();

    const QuestData::QuestInfoData& Data() const { return mData; }
    const DailyQuestProto& ProtoData() const { return mProtoData; }
    bool IsDone() const { return mData.QuestID != -1 && mData.Point >= mProtoData.Count; }

    engine::Color mEnableColor{3 / 255.0f, 172 / 255.0f, 164 / 255.0f, 1};
    engine::Color mDisableColor{250 / 255.0f, 112 / 255.0f, 122 / 255.0f, 1};
    engine::Ref<engine::GameObject> mObj_NoneQuest;
    engine::Ref<engine::GameObject> mObj_Quest;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Text> mText_RewardCount;
    engine::Ref<engine::Image> mImage_RewardItem;
    engine::Ref<engine::Text> mText_RewardPoint;
    engine::Ref<engine::Text> mText_UpdatePay;
    engine::Ref<engine::GameObject> mObj_OffButtonImage;
    engine::Ref<engine::GameObject> mObj_OnButtonImage;
    engine::Ref<engine::Text> mText_GetInfo;

private:
    QuestData::QuestInfoData mData;
    DailyQuestProto mProtoData;
};

class PopupDailyQuestScrollView : public ReuseScroller<QuestData::QuestInfoData> {};

class PopupDailyQuest : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    void OnClickGetDailyQuest(PopupDailyQuestListCell* cell);
    void OnClickUpdateDailyQuest(PopupDailyQuestListCell* cell);
    void OnClickOpenDailyQeustChest();
    void OnClickHelp();

    bool IsBusy() const { return !mTask.IsDone(); }

    engine::Ref<DailyQuestChestSlot> mChestSlot;
    engine::Ref<PopupDailyQuestScrollView> mScrollView;
    engine::Ref<engine::GameObject> mObj_Progress;
    engine::Ref<engine::GameObject> mObj_GetButton;

private:
    // The list and the chest's toggles from the player's record.
    void Refresh();
    void RefreshChestToggles();
    static engine::Routine CoWaitGetQuest(engine::Ref<PopupDailyQuest> self, int questId);
    static engine::Routine CoWaitUpdateQuest(engine::Ref<PopupDailyQuest> self);
    static engine::Routine CoWaitOpenChest(engine::Ref<PopupDailyQuest> self);

    Result mResult;
    engine::Coroutine mTask;
};
