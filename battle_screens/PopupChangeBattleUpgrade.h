// The one-time notice about battle upgrades, opened by the stage battle's start while the game
// save has not recorded it and the tutorial is past step 0; opening it records it.
#pragma once
#include <memory>

#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupChangeBattleUpgrade : public WindowBase {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupChangeBattleUpgrade";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { OnClickClose(); }
    void OnClickClose();

    std::shared_ptr<WindowResult<>> OpenPopup();

private:
    std::shared_ptr<WindowResult<>> mResult;
};
