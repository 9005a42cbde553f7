// The privacy notice and the terms of service, opened from the settings. Each shows its text
// (with a block for Korean-language devices) and an agree toggle; the player's change of the
// toggle is remembered in the local save, confirmed by a toast, and closes the popup at once.
// The back key does nothing.
#pragma once
#include <memory>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Toggle.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class GameSaveData;

class PopupConsentBase : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    Result OpenPopup();
    // Bound to the agree toggle.
    void OnValueChanged(bool isOn);
    void Close() override;
    void OnBackButton() override {}

protected:
    // The saved flag this popup answers for, and the toast that confirms it.
    virtual void Remember(GameSaveData& save, bool isOn) const = 0;
    virtual int AgreedToast() const = 0;

private:
    engine::Ref<engine::GameObject> mObj_Korea;
    engine::Ref<engine::Toggle> mToggle_Agree;
    Result mResult;
    bool mIsInit = false;
};

class PopupPrivacy : public PopupConsentBase {
protected:
    void Remember(GameSaveData& save, bool isOn) const override;
    int AgreedToast() const override;
};

class PopupAgreementService : public PopupConsentBase {
protected:
    void Remember(GameSaveData& save, bool isOn) const override;
    int AgreedToast() const override;
};
