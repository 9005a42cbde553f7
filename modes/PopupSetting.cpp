/*
 * Applies each switch to the sound or notification service and to the option record, and runs
 * three coroutines: the account read, the Facebook link and the language choice. Each coroutine
 * has its own handle, which keeps a second of its kind from starting while one runs, and tests its
 * Ref to the popup after a wait before using the popup again. The link label doubles as state: the
 * account read and a successful link write its text, and IsLinked reads it back.
 */
#include "modes/PopupSetting.h"

#include "backend/LocalNotificationService.h"
#include "backend/NetworkManager.h"
#include "backend/PlatformGlobal.h"
#include "backend/PopupConsent.h"
#include "backend/ServiceContext.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/ControlLookup.h"
#include "framework/GlobalPopupManager.h"
#include "framework/LocalizationBase.h"
#include "framework/OptionSaveData.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"
#include "modes/PopupCoupon.h"
#include "modes/PopupSettingLanguage.h"
#include "store/PopupProbability.h"

namespace {

// Callers test for null: without an option record a switch still takes effect but its choice is
// not stored.
OptionSaveData* Options() { return ServiceContext::CurrentOptions("PopupSetting"); }

// A switch knows only full volume and silence; no level in between is kept.
void SetVolume(SoundManager::VolumnGroup group, bool isOn) {
    if (auto* sound = SoundManager::Instance.Get()) sound->ChangeVolumn(group, isOn ? 1.0f : 0.0f);
}

MainWindowLinker* Registry() { return MainWindowLinker::Instance.Get(); }

// The one-button notice; done at once when there is no global popup.
std::shared_ptr<WindowResult<bool>> Notice(int text) {
    if (auto* popup = GlobalPopupManager::Instance.Get())
        return popup->Open(StringConstants::TITLE_NOTICE, text, StringConstants::CONFIRM, true);
    // An already completed result lets callers await the notice the same way whether or not a
    // popup was shown.
    auto none = WindowResult<bool>::Make();
    none->Done(true);
    return none;
}

}  // namespace

void PopupSetting::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mToggle_BGM = FindControl<engine::Toggle>(root, "Toggle_BGM");
    mToggle_SFX = FindControl<engine::Toggle>(root, "Toggle_SFX");
    mToggle_Push = FindControl<engine::Toggle>(root, "Toggle_Push");
    mText_LinkFacebook = FindControl<engine::Text>(root, "Text_LinkFacebook");
    mObj_Coupon = FindControlRef(root, "Obj_Coupon");
    // The coupon button is always offered.
    if (auto* coupon = mObj_Coupon.Get()) coupon->SetActive(true);
}

PopupSetting::Result PopupSetting::OpenPopup() {
    Open();
    // Raised around the SetIsOn calls so that a change handler they run returns at once. Otherwise
    // showing a stored Push of false would cancel the notifications again, and showing the sound
    // switches would set the volumes.
    mIsNotCallback = true;
    if (const OptionSaveData* options = Options()) {
        if (auto* toggle = mToggle_BGM.Get()) toggle->SetIsOn(options->BGMSound);
        if (auto* toggle = mToggle_SFX.Get()) toggle->SetIsOn(options->SFXSound);
        if (auto* toggle = mToggle_Push.Get()) toggle->SetIsOn(options->Push);
    }
    mIsNotCallback = false;
    // One read at a time: an opening while the last one still waits shares its answer.
    if (mAccountRead.IsDone()) mAccountRead = StartCoroutine(CoGetAccountInfo(engine::Ref<PopupSetting>(this)));
    RenewWindowResult(mResult);
    return mResult;
}

void PopupSetting::Close() {
    WindowBase::Close();
    // mResult is emptied before Done runs, so closing twice completes the result once.
    if (auto result = std::move(mResult)) result->Done();
}

// ---- switches ----

void PopupSetting::OnValueChangedBGM(bool isOn) {
    if (mIsNotCallback) return;
    SetVolume(SoundManager::VolumnGroup::Music, isOn);
    if (auto* options = Options()) options->BGMSound = isOn;
}

void PopupSetting::OnValueChangedEffect(bool isOn) {
    if (mIsNotCallback) return;
    SetVolume(SoundManager::VolumnGroup::Effect, isOn);
    if (auto* options = Options()) options->SFXSound = isOn;
}

void PopupSetting::OnValueChangedPush(bool isOn) {
    if (mIsNotCallback) return;
    // Only switching off acts on the notifications; switching on just stores the choice and
    // schedules nothing here.
    if (!isOn) LocalNotificationService::Instance().CancelAllNotifications();
    if (auto* options = Options()) options->Push = isOn;
}

// ---- account ----

bool PopupSetting::IsLinked() const {
    // A missing label or any other text counts as not linked, so a click then starts a login.
    const engine::Text* label = mText_LinkFacebook.Get();
    return label && label->text == StringTable::GetString(StringConstants::CONNECT_LINK);
}

// Repeats one account read until it is answered, refused, or the popup or a manager is gone. A
// success with usable account info sets the label; a failure first waits, then either ends the
// routine or goes round again.
engine::Routine PopupSetting::CoGetAccountInfo(engine::Ref<PopupSetting> self) {
    std::shared_ptr<NetworkRequest<engine::Json>> read;
    while (self) {
        // Looked up anew in each round, because the waits below give the managers time to go away.
        NetworkManager* network = NetworkManager::Instance.Get();
        const UserManager* model = UserManager::Instance.Get();
        if (!network || !model) co_return;
        // The request is empty only in the first round; later rounds send the same one again
        // instead of building another.
        read = read ? network->SendAgain(*read, false)
                    : network->SendRequest(ServerRequestType::GetAccountInfo, engine::Json{{"PlayFabId", model->ID}}, false);
        co_await read;
        if (!self) co_return;
        if (read->IsSucceeded && read->Result) {
            const engine::Json& answer = *read->Result;
            if (!answer.contains("AccountInfo") || !answer["AccountInfo"].is_object()) {
                engine::Log::Error("The account read holds no account info; the link label stays as it is");
                co_return;
            }
            // The presence of the FacebookInfo key decides; its content is not read.
            const bool linked = answer["AccountInfo"].contains("FacebookInfo");
            // A linked account gets the CONNECT_LINK text, the very text that IsLinked compares
            // with, so the two must change together.
            if (auto* label = self->mText_LinkFacebook.Get())
                label->text = StringTable::GetString(linked ? StringConstants::CONNECT_LINK : StringConstants::DISCONNECT_LINK);
            co_return;
        }
        // Sent again only once the player has closed the failure's popup, never at once.
        if (read->ErrorPopup) co_await read->ErrorPopup;
        else co_await engine::WaitForSecondsRealtime(static_cast<float>(NetworkManager::kBasicResendSeconds));
        // A refusal would be refused again: only a backend out of reach is asked again.
        if (!read->HasNetworkError) co_return;
    }
}

void PopupSetting::OnClickFacebookLink() {
    if (IsLinked()) {
        if (auto* toasts = ToastManager::Instance.Get()) toasts->Show(StringConstants::ALREADY_SET_LINK);
        return;
    }
    // A click during a running login is dropped without a message.
    if (IsLinking()) return;
    mLink = StartCoroutine(CoWaitFacebookLink(engine::Ref<PopupSetting>(this)));
}

void PopupSetting::OnFacebookLoginResult(const SocialSignInAnswer* result, std::shared_ptr<SocialLoginCallback> callback) {
    GlobalPlatform::OnFacebookLoginResult(result, callback);
}

// Goes from the platform login, through a wait with a time limit, to the backend's link request,
// and sets the label last. A failed login or a failed request ends in the LOGIN_FAIL notice.
engine::Routine PopupSetting::CoWaitFacebookLink(engine::Ref<PopupSetting> self) {
    auto callback = std::make_shared<SocialLoginCallback>();
    GlobalPlatform::StartFacebookLogin(callback);
    const double until = engine::Time::RealtimeSinceStartup() + GlobalPlatform::LIMIT_TIME_SOCIAL_LOGIN;
    // The callback is captured by value, so this condition shares ownership of it while the wait
    // runs. Reaching the deadline ends the wait just as an answer does; which of the two happened
    // is settled by the callback's state afterwards.
    auto answeredOrLate = [callback, until] { return callback->IsDone() || engine::Time::RealtimeSinceStartup() >= until; };
    co_await engine::WaitUntil(answeredOrLate);
    callback->SetID(false, "", "");   // a login that never answered fails; an answer stays as it was
    if (!self) co_return;

    // Without a signed-in identity there is nothing to link: a forced link with an empty token
    // would only be refused.
    if (!callback->IsSucceeded || callback->AccessToken.empty()) {
        auto shown = Notice(StringConstants::LOGIN_FAIL);
        co_await shown;
        co_return;
    }
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto link = network->SendRequest(ServerRequestType::LinkFacebook,
                                     engine::Json{{"AccessToken", callback->AccessToken}, {"ForceLink", true}}, true);
    co_await link;
    if (!link->IsSucceeded) {
        // The request's own error popup is waited for first, so the login notice does not appear
        // on top of it.
        if (link->ErrorPopup) co_await link->ErrorPopup;
        auto shown = Notice(StringConstants::LOGIN_FAIL);
        co_await shown;
        co_return;
    }
    engine::Log::Message("Link Success");
    // The link is already made at this point; a popup that went away meanwhile only misses the
    // label's new text.
    if (!self) co_return;
    if (auto* label = self->mText_LinkFacebook.Get()) label->text = StringTable::GetString(StringConstants::CONNECT_LINK);
}

// ---- language and the other windows ----

void PopupSetting::OnClickLanguage() {
    // A second click is ignored until the language window opened by the first has closed.
    if (!mLanguage.IsDone()) return;
    mLanguage = StartCoroutine(CoWaitChangeLanguage(engine::Ref<PopupSetting>(this)));
}

engine::Routine PopupSetting::CoWaitChangeLanguage(engine::Ref<PopupSetting> self) {
    // Remembered before the window opens, since its result carries no value: comparing afterwards
    // is how a change is noticed.
    const SupportedLanguage before = LocalizationBase::Language();
    auto* registry = Registry();
    auto* language = registry ? registry->PopupLanguage() : nullptr;
    if (!language) co_return;
    auto closed = language->OpenPopup();
    co_await closed;
    // A cancelled choice, or the same language chosen again, leaves the settings open.
    if (self && LocalizationBase::Language() != before) self->Close();
}

void PopupSetting::OnClickCoupon() {
    // This and the openers below drop the window's result, so the settings stay open behind it.
    // Without a registry or without the window the click does nothing.
    if (auto* registry = Registry())
        if (auto* coupon = registry->PopupCoupon()) coupon->OpenPopup();
}

void PopupSetting::OnClickProducer() {
    if (auto* registry = Registry())
        if (auto* producers = registry->PopupProducers()) producers->OpenPopup();
}

void PopupSetting::OnClickProbability() {
    if (auto* registry = Registry())
        if (auto* probability = registry->PopupProbability()) probability->OpenPopup();
}

void PopupSetting::OnClickAgreement() {
    if (auto* registry = Registry())
        if (auto* terms = registry->PopupAgreementService()) terms->OpenPopup();
}

void PopupSetting::OnClickPrivacy() {
    if (auto* registry = Registry())
        if (auto* privacy = registry->PopupPrivacy()) privacy->OpenPopup();
}

void PopupSetting::OnClickChangeNickname() {
    // The nickname button opens no window; this toast is its whole effect.
    if (auto* toasts = ToastManager::Instance.Get()) toasts->Show(StringConstants::DEVELOP_CONTENT);
}
