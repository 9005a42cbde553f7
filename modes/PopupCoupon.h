// The coupon popups. In PopupCoupon the player types a code; the backend's redemption turns it
// into an item of the player's backend inventory, and "GetCouponItem" exchanges that item (by
// its display name) for a package of goods. The package's chests are then opened and revealed
// one by one, and PopupCouponGetItem lists what the coupon gave. The coupon popup stays open
// underneath the whole time.
//
//   registry->PopupCoupon()->OpenPopup();   // the settings popup does not wait for it
//
// The exchange is a credit the player already holds: it is sent again after each failure to
// reach the backend, once its popup is closed, until the backend answers; and until it is
// answered the item's name is kept in the game save, so an exchange cut off by the end of a run
// is sent again at the next lobby entry (ResumePendingExchanges).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backend/ResponseStore.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "lobby/slot/StagePreviewRewardSlot.h"

class PopupCoupon : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }
    // Bound to the confirm button; a press while a redemption runs is ignored.
    void OnClickConfirm();

    // The kept exchanges of items the player still holds, each with its chests and its list
    // (waited for); kept names of items no longer held are dropped. Done at once with none.
    engine::Coroutine ResumePendingExchanges();

    bool IsBusy() const { return !mTask.IsDone(); }

    engine::Ref<engine::InputField> mInputField_Coupon;

private:
    static engine::Routine CoGetItem(engine::Ref<PopupCoupon> self, std::string code);
    static engine::Routine CoResumeExchanges(engine::Ref<PopupCoupon> self);
    // The exchange of a redeemed item, then the inventory re-read, the apply, the chests and the
    // list of what it gave (its result in `listed`; null when nothing was granted).
    static engine::Routine CoExchange(engine::Ref<PopupCoupon> self, std::string itemName,
                                      std::shared_ptr<std::shared_ptr<WindowResult<>>> listed);
    void ClearInput();

    Result mResult;
    engine::Coroutine mTask;
};

class PopupCouponGetItem : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup(std::shared_ptr<ResponsePurchasePackages> reply);
    void Close() override;
    void OnBackButton() override { Close(); }
    // Gold, gems, hearts (each only when granted), every card, every chest, in that order, one
    // slot each; what does not fit in the slots is left out.
    void SetupRewards(const ResponsePurchasePackages& reply);

    std::vector<engine::Ref<StagePreviewRewardSlot>> mRewardSlot;

private:
    Result mResult;
};
