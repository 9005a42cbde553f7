// The special calendar's day reward, offered doubled: the row's reward (gems, gold or a chest;
// other kinds are not drawn) and a button that plays a rewarded video; the video's reward event
// sends "SpecialDailyRewardDouble", applies its totals, opens every chest it granted, hides the
// button and shows the count twice.
//
//   auto closed = registry->PopupSpecialDailyRewardGetItem()->OpenPopup(row);
//   co_await closed;
//
// The double is the player's once the video is watched: the call is sent again after a failure
// to reach the backend, once its error popup is closed; a refusal is final and hides the button.
#pragma once
#include <memory>

#include "data/QuestRows.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "lobby/slot/StagePreviewRewardSlot.h"

class PopupSpecialDailyRewardGetItem : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup(SpecialDailyRewardProto row);
    void Close() override;
    void OnBackButton() override { Close(); }

    void OnClickDoubleReward();
    // GAME_EVENT ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE.
    void AdsFinishSpecialDailyReward();

    bool IsDoubling() const { return !mDouble.IsDone(); }
    const SpecialDailyRewardProto& ProtoData() const { return mProtoData; }

    engine::Ref<StagePreviewRewardSlot> mRewardSlot;
    engine::Ref<engine::GameObject> mObj_AdsButton;

protected:
    void RegisterEventHandlers() override;

private:
    static engine::Routine CoWaitDoubleReward(engine::Ref<PopupSpecialDailyRewardGetItem> self);

    SpecialDailyRewardProto mProtoData;
    Result mResult;
    engine::Coroutine mDouble;
};
