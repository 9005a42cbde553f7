// The popups of the offers the backend opens for one player: PopupHiddenPackage (the beginner,
// chapter-clear, super-value and triple-speed packages, by hidden-store key), PopupHiddenFailStore
// (the offer after a lost stage or reverse battle) and PopupLobbyPackage (the lobby's package with
// a fixed end of sale). Each shows its store row in a hidden-offer slot with a purchase button of
// type HiddenStore and a countdown; a purchase from it runs the package flow (PackageFlow.h) and
// closes the popup. A popup whose row the store table lacks closes at once (logged).
//
//   co_await registry->PopupHiddenPackage()->OpenPopup("Stage 2 Clear Package");
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/StoreRows.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EventRecords.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "store/PackageFlow.h"
#include "store/PackageSlot.h"

// What the three popups share: the row, the slot, the result and the purchase handler.
class HiddenOfferPopup : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }
    // Handler of PURCHASE_HIDDEN_STORE: only while shown and for this popup's own product.
    void PurchasePackage(std::shared_ptr<Event_CommonEventArg> record);
    const StoreProto* ProtoData() const { return mProtoData ? &*mProtoData : nullptr; }
    bool IsBusy() const { return !mTask.IsDone(); }

    engine::Ref<HiddenStorePackageSlot> mSlot;
    engine::Ref<engine::Text> mText_RemainTime;
    engine::Ref<engine::Button> mButton_Buy;

protected:
    explicit HiddenOfferPopup(PackageFlowKind kind) : mKind(kind) {}
    // Opens the window with `row`; without one the popup closes at once and the result is done.
    Result OpenWith(const StoreProto* row, const std::string& what);
    // What follows the flow: the popup's own marking before it closes.
    virtual void EndPurchase() {}
    virtual std::string FlowKey() const { return {}; }

    std::optional<StoreProto> mProtoData;

private:
    static engine::Routine CoWaitPurchasePackages(engine::Ref<HiddenOfferPopup> self, std::string product);

    PackageFlowKind mKind;
    Result mResult;
    engine::Coroutine mTask;
};

class PopupHiddenPackage : public HiddenOfferPopup {
public:
    PopupHiddenPackage() : HiddenOfferPopup(PackageFlowKind::HiddenPackage) {}
    void Awake() override;
    void Update() override;
    Result OpenPopup(const std::string& keyName);
    const std::string& KeyName() const { return mKeyName; }

    engine::Ref<engine::Text> mText_Title;
    engine::Ref<engine::Text> mText_Info;
    engine::Ref<engine::Text> mText_Value;
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::GameObject> mObj_TopInfo;

protected:
    void EndPurchase() override;
    std::string FlowKey() const override { return mKeyName; }

private:
    std::string mKeyName;
    engine::Coroutine mIconLoad;
};

class PopupHiddenFailStore : public HiddenOfferPopup {
public:
    PopupHiddenFailStore() : HiddenOfferPopup(PackageFlowKind::FailOffer) {}
    void Awake() override;
    void Update() override;
    Result OpenPopup(bool isStage);
    bool IsStage() const { return mIsStage; }

    engine::Ref<engine::Text> mText_Title;

protected:
    void EndPurchase() override;

private:
    bool mIsStage = true;
};

class PopupLobbyPackage : public HiddenOfferPopup {
public:
    PopupLobbyPackage() : HiddenOfferPopup(PackageFlowKind::LobbyPackage) {}
    void Update() override;
    Result OpenPopup();
};
