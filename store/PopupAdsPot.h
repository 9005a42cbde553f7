// The three video pots (Bronze, Silver, Gold): a pot whose cool-down is past is opened for free
// by watching a video; the popup then claims it from the backend and reveals its chest. The
// lobby's pot button and the quests' go-tos open it from the lobby's registry.
//
//   co_await pots->OpenPopup();
//
// Only a video this popup asked for is claimed here, and only while it is shown: the pot
// preview and the store listen for the same event. A claim is sent again only after the backend
// could not be reached; a refusal shows its popup once and the pots are set up again.
#pragma once
#include <array>
#include <memory>

#include "backend/RequestEnums.h"
#include "data/StoreRows.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/EventRecords.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "store/AdsChestSlot.h"

class PopupAdsPot : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr int POT_COUNT = 3;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    // Slot i shows the i-th pot row; slots without a row are hidden.
    void SetupChest();
    void OnClickAdsChest(int index);
    void OnClickProbability();
    // ADS_FINISH_GET_CHEST: the finished video's kind in arg1.
    void AdsFinishGetChest(std::shared_ptr<Event_CommonEventArg> record);

    const StoreProto* LastSelectProtoData() const { return mLastSelectProtoData; }
    bool IsClaiming() const { return !mClaim.IsDone(); }

    std::array<engine::Ref<AdsChestSlot>, POT_COUNT> mAdsChestSlots;

protected:
    void RegisterEventHandlers() override;

private:
    static engine::Routine CoGetAdsChest(engine::Ref<PopupAdsPot> self, int storeId, AdsType type);

    const StoreProto* mLastSelectProtoData = nullptr;
    bool mVideoAsked = false;
    Result mResult;
    engine::Coroutine mClaim;
};
