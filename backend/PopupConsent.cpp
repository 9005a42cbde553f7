/*
 * Runs a consent popup from opening to answer; the two concrete popups differ just in the save
 * flag they write and the toast they show. OpenPopup hands its caller a shared result, the
 * toggle's listener leads to OnValueChanged, and that stores the answer and calls Close, which
 * completes the result. Awake has to run first, since it finds the controls and binds the
 * listener.
 */
#include "backend/PopupConsent.h"

#include "backend/LiveSaveRecords.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameSaveData.h"
#include "framework/LocalizationUtility.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"

void PopupConsentBase::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mObj_Korea = FindControlRef(root, "Obj_Korea");
    mToggle_Agree = FindControl<engine::Toggle>(root, "Toggle_Agree");
    if (auto* toggle = mToggle_Agree.Get()) {
        engine::Ref<PopupConsentBase> self(this);
        toggle->onValueChanged.AddListener([self](bool isOn) {
            if (auto* popup = self.Get()) popup->OnValueChanged(isOn);
        });
    }
}

PopupConsentBase::Result PopupConsentBase::OpenPopup() {
    Open();
    if (auto* korea = mObj_Korea.Get())
        korea->SetActive(LocalizationUtility::GetSystemDefaultLanguage() == SupportedLanguage::KR);
    // The reset below can fire onValueChanged when the last answer left the toggle on. While this
    // flag is set OnValueChanged returns at once, so opening neither saves an answer nor closes
    // the popup.
    mIsInit = true;
    if (auto* toggle = mToggle_Agree.Get()) toggle->SetIsOn(false);
    mIsInit = false;
    mResult = WindowResult<>::Make();
    return mResult;
}

void PopupConsentBase::OnValueChanged(bool isOn) {
    if (mIsInit) return;
    if (auto* save = LiveSaveRecords::CurrentGameSave())
        Remember(*save, isOn);
    else
        engine::Log::Error(gameObject().Name() + ": no local save record to keep the answer in");
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(AgreedToast());
    Close();
}

void PopupConsentBase::Close() {
    WindowBase::Close();
    // The move leaves mResult null before Done runs, so a further Close, even one made from inside
    // Done, completes nothing twice.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupPrivacy::Remember(GameSaveData& save, bool isOn) const { save.PrivacyShown = isOn; }
int PopupPrivacy::AgreedToast() const { return StringConstants::AGREE_TO_PERSONAL; }

void PopupAgreementService::Remember(GameSaveData& save, bool isOn) const { save.AgreementShown = isOn; }
int PopupAgreementService::AgreedToast() const { return StringConstants::AGREE_TO_TERM; }
