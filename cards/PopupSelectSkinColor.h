// One owned shaman skin in all its colours: each colour previewed on the figure, an owned colour
// worn, a colour not owned bought for gems, and the skin's buff, which grows with every owned
// colour. The skin tab opens it for an owned skin and waits for it to close:
//
//   co_await registry->PopupSelectSkinColor()->OpenPopup(skinRow);
//
// Slot i stands for colour i + 1. Every figure taken for a preview goes back to the pool under
// the name it was taken with.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/FreeGemClaim.h"
#include "data/GrowthRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EventManager.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupSelectSkinColor : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(CharacterSkinProto proto);
    void OnClickColors(int index);
    void OnClickApply();
    void OnClickBuy();
    void OnClickGetFreeGem() { mFreeGem.AskVideo(); }

    int LastIndex() const { return mLastIndex; }
    // The figure name of a colour of the shown skin.
    std::string FigureName(int colorId) const;

    std::string ProfileBG = "ProfileBG";
    std::string ProfileApplyBG = "ProfileApplyBG";

    engine::Ref<engine::GameObject> mSkinParent;
    engine::Ref<engine::GameObject> mObj_Skin;
    engine::Ref<engine::Text> mText_HaveGem;
    engine::Ref<engine::GameObject> mObj_FreeGem;
    engine::Ref<engine::GameObject> mObj_Apply;
    engine::Ref<engine::GameObject> mObj_Wearing;
    engine::Ref<engine::Text> mText_SkinPrice;
    engine::Ref<engine::Text> mText_AddStatTitle;
    engine::Ref<engine::Text> mText_AddStatDesc;
    engine::Ref<engine::Text> mText_HaveColor;
    std::vector<engine::Ref<engine::GameObject>> mObj_Locks;
    std::vector<engine::Ref<engine::GameObject>> mObj_Applys;
    std::vector<engine::Ref<engine::Image>> mImage_Colors;
    std::vector<engine::Ref<engine::GameObject>> mObj_Select;

private:
    void AdsFinishFreeGem(std::shared_ptr<Event_CommonEventArg> record);
    void Refresh();
    void ShowGems();
    void ReturnFigure();
    static engine::Routine CoApply(engine::Ref<PopupSelectSkinColor> self, int skinId, int colorId);
    static engine::Routine CoBuy(engine::Ref<PopupSelectSkinColor> self, int skinId, int colorId);

    std::optional<CharacterSkinProto> mProtoData;
    int mLastIndex = 0;
    Result mResult;
    FreeGemVideo mFreeGem;
    engine::Coroutine mCall;   // the wear or buy call under way; another press waits for it
};
