// What an auto clear gained: the gold, the experience and each card with the pieces gained, or
// a marker when no card came.
//
//   registry->PopupAutoClearResult()->OpenPopup(*answer);
#pragma once
#include <memory>
#include <vector>

#include "backend/ResponseBattles.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class StageRewardSlot;

class PopupAutoClearResult : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(const ResponseStageAutoClear& response);

    engine::Ref<engine::Text> mText_Gold;
    engine::Ref<engine::Text> mText_Exp;
    engine::Ref<engine::GameObject> mObj_Empty;
    std::vector<engine::Ref<StageRewardSlot>> mRewardSlots;

private:
    Result mResult;
};
