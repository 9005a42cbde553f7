// The honour-bell store: a popup of the bell store table, opened from the player-versus-player
// lobby, selling each row for bells, some a limited number of times. A purchase is confirmed,
// sent, applied; a skin it brought is announced and each chest it brought (as many as its count)
// is opened and revealed in turn.
//
//   co_await registry->PopupBellStore()->OpenPopup();
#pragma once
#include <memory>
#include <vector>

#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/ReuseScroller.h"

class BellStoreListCell : public ReuseCell, public IReuseCell<BellStoreProto> {
public:
    void Awake() override;
    void UpdateContent(const BellStoreProto& row) override;
    void OnClickBuy();
    const BellStoreProto& ProtoData() const { return mProtoData; }

    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Image> mImage_Skin;
    engine::Ref<engine::Text> mText_Price;
    engine::Ref<engine::Text> mText_JustOneLimit;
    engine::Ref<engine::GameObject> mObj_BuyFinish;

private:
    BellStoreProto mProtoData;
    engine::Coroutine mLoad;
};

class BellStoreScrollView : public ReuseScroller<BellStoreProto> {};

class PopupBellStore : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup();
    void OnClickBuy(BellStoreListCell* cell);
    bool IsBusy() const { return !mTask.IsDone(); }

    engine::Ref<BellStoreScrollView> mScrollView;
    engine::Ref<engine::Text> mText_BellCount;

private:
    void Refresh();
    static engine::Routine CoWaitBuy(engine::Ref<PopupBellStore> self, BellStoreProto row);

    Result mResult;
    engine::Coroutine mTask;
};
