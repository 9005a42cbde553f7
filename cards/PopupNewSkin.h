// Announces a shaman skin the player has just obtained and offers to wear it (in its first
// colour) at once. A screen that granted a skin applies its reply, then opens this and waits:
//
//   co_await registry->PopupNewSkin()->OpenPopup(skinId);
//
// Wearing tells the lobby to give its figure back under the old skin name before the skin table
// changes (RETURN_TO_POOL_SHAMAN) and to build the new figure once the popup has closed
// (UPDATE_PROFILE_SHAMAN). A skin without a row is logged and the popup closes at once.
#pragma once
#include <memory>
#include <optional>

#include "data/GrowthRows.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupNewSkin : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(int skinId);
    void OnClickApply();

    engine::Ref<engine::Image> mImage_SkinIcon;

private:
    static engine::Routine CoApply(engine::Ref<PopupNewSkin> self, int skinId);

    bool mIsApplyNewSkin = false;
    std::optional<CharacterSkinProto> mProtoData;
    Result mResult;
    engine::Coroutine mApply;   // the wear call under way; a second press waits for it
};
