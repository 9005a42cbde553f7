// The lobby's settings popup: the music, sound-effect and push switches (kept in the option
// record), the language choice, the Facebook link of the backend account with a label saying
// whether one is linked, and the buttons that open the coupon, credits, drop-rate, service-terms
// and privacy popups. Opening only sets the switches from the record and reads the account; it
// changes no volume and no option.
//
//   auto closed = registry->PopupSetting()->OpenPopup();
//   co_await closed;
//
// The language popup and the credits popup live in PopupSettingLanguage.h.
#pragma once
#include <memory>

#include "backend/PlatformBase.h"
#include "backend/PlatformSignIn.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupSetting : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    // The switches' change handlers; they do nothing while the popup sets the switches itself.
    void OnValueChangedBGM(bool isOn);
    void OnValueChangedEffect(bool isOn);
    void OnValueChangedPush(bool isOn);

    void OnClickLanguage();
    void OnClickFacebookLink();
    void OnClickCoupon();
    void OnClickProducer();
    void OnClickProbability();
    void OnClickAgreement();
    void OnClickPrivacy();
    void OnClickChangeNickname();

    // Completes `callback` from a Facebook answer (the platform's one handler).
    void OnFacebookLoginResult(const SocialSignInAnswer* result, std::shared_ptr<SocialLoginCallback> callback);

    bool IsReadingAccount() const { return !mAccountRead.IsDone(); }
    bool IsLinking() const { return !mLink.IsDone(); }

    engine::Ref<engine::Toggle> mToggle_BGM;
    engine::Ref<engine::Toggle> mToggle_SFX;
    engine::Ref<engine::Toggle> mToggle_Push;
    engine::Ref<engine::Text> mText_LinkFacebook;
    engine::Ref<engine::GameObject> mObj_Coupon;

private:
    static engine::Routine CoGetAccountInfo(engine::Ref<PopupSetting> self);
    static engine::Routine CoWaitChangeLanguage(engine::Ref<PopupSetting> self);
    static engine::Routine CoWaitFacebookLink(engine::Ref<PopupSetting> self);
    bool IsLinked() const;

    Result mResult;
    bool mIsNotCallback = false;
    engine::Coroutine mAccountRead;
    engine::Coroutine mLanguage;
    engine::Coroutine mLink;
};
