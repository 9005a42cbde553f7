// The bonuses owning skins gives: every skin beyond the first adds one to each shaman upgrade
// value, and each owned skin adds its buff once per owned colour. The skin tab opens it and waits:
//
//   co_await registry->PopupSkinStats()->OpenPopup();
#pragma once
#include <memory>

#include "backend/RequestEnums.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/EnumList.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupSkinStats : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    class UpgradeTypeTexts : public EnumList<ShamanUpgradeType, engine::Ref<engine::Text>> {};

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup();

    UpgradeTypeTexts mApplyStats;
    engine::Ref<engine::Text> mText_ColorStats;

private:
    Result mResult;
};
