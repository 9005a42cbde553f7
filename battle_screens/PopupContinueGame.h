// The continue offer of a lost stage battle. The shaman's defeat opens it (a stage battle not yet
// continued, the tutorial's first steps over) and waits for its answer: true when the player paid
// ContinueGameGemValue gems or watched a video, false when the offer was declined (the close
// button or the back key). While the gem call is out, neither the gem nor the video button takes
// another tap, and a video finishing after the offer has closed is ignored: one defeat is
// continued at most once.
#pragma once
#include <memory>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupContinueGame : public WindowBase {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupContinueGame";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    // Hands the answer as it stands (false unless the player continued) to the waiting routine.
    void Close() override;
    void OnBackButton() override { OnClickClose(); }
    // Declines the offer.
    void OnClickClose();

    std::shared_ptr<WindowResult<bool>> OpenPopup();
    void OnClickGem();
    void OnClickAds();
    // ADS_FINISH_CONTINUE_GAME.
    void AdsFinishContinueGame();

    bool IsRequesting() const { return mIsRequesting; }

    engine::Ref<engine::Text> mText_Gem;
    engine::Ref<engine::Button> mButton_Gem;
    engine::Ref<engine::Button> mButton_Ads;

protected:
    void RegisterEventHandlers() override;

private:
    static engine::Routine CoContinueWithGem(engine::Ref<PopupContinueGame> self);
    void SetButtonsInteractable(bool interactable);

    std::shared_ptr<WindowResult<bool>> mResult;
    int mNeedGemValue = 0;
    bool mIsRequesting = false;
    bool mIsWaitingForAds = false;
};
