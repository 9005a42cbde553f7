// The twin refill popups: PopupHeartRecharge (hearts; in the lobby and the battle scene) and
// PopupPVPTicketRecharge (player-versus-player tickets; lobby only). Each buys a fixed amount for
// gems after a confirmation with the price, or refills for free after a rewarded video once per
// cool-down. Where the twins part is one row of RechargeTwin.
//
//   co_await registry->PopupHeartRecharge()->OpenPopup();
//
// The free refill is claimed only for a video this popup asked for, and sent again only after a
// failure to reach the backend (a refusal shows its popup once).
#pragma once
#include <memory>

#include "backend/RequestEnums.h"
#include "framework/CurrencyType.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EventRecords.h"
#include "framework/GameEvent.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

struct RechargeTwin {
    const char* name;
    int (*amount)();          // bought for gems
    int (*price)();           // in gems
    bool (*freeAvailable)();  // the cool-down has passed
    AdsType adsType;
    GAME_EVENT adsEvent;
    int confirmText;
    bool flies;               // the lobby's currency flight after a refill, of `fly`
    CurrencyType fly;
    bool battleStoreWay;      // in a battle the way to the store goes through the next battle record
};

class RechargePopup : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup();
    void OnClickWatchAds();
    void OnClickGetWithGem();
    bool FreeButtonShown() const;

    engine::Ref<engine::Text> mText_BuyCount;
    engine::Ref<engine::Text> mText_BuyPrice;
    engine::Ref<engine::GameObject> mObj_FreeButton;

protected:
    explicit RechargePopup(const RechargeTwin& twin) : mTwin(twin) {}
    // The ad-finished handler of both twins.
    void AdsFinished(std::shared_ptr<Event_CommonEventArg> record);
    // The typed free and gem requests of each twin.
    virtual engine::Routine CoFreeRefill(std::shared_ptr<bool> granted) = 0;
    virtual engine::Routine CoBuyWithGems(std::shared_ptr<bool> bought) = 0;

private:
    static engine::Routine CoGetFree(engine::Ref<RechargePopup> self);
    static engine::Routine CoWaitBuy(engine::Ref<RechargePopup> self);
    void GoToStore();

    const RechargeTwin& mTwin;
    Result mResult;
    bool mVideoAsked = false;
    engine::Coroutine mTask;
};

class PopupHeartRecharge : public RechargePopup {
public:
    PopupHeartRecharge();
    void Awake() override;
    void AdsFinishGetChest(std::shared_ptr<Event_CommonEventArg> record) { AdsFinished(std::move(record)); }

protected:
    engine::Routine CoFreeRefill(std::shared_ptr<bool> granted) override;
    engine::Routine CoBuyWithGems(std::shared_ptr<bool> bought) override;
};

class PopupPVPTicketRecharge : public RechargePopup {
public:
    PopupPVPTicketRecharge();
    void Awake() override;
    void AdsFinishPvPTicket(std::shared_ptr<Event_CommonEventArg> record) { AdsFinished(std::move(record)); }

protected:
    engine::Routine CoFreeRefill(std::shared_ptr<bool> granted) override;
    engine::Routine CoBuyWithGems(std::shared_ptr<bool> bought) override;
};
