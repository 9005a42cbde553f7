/*
 * Runs the profile window from opening to closing. Awake binds the controls by name and registers
 * for three events; OpenPopup then fills the texts, takes the shaman figure, shows tab 0 and
 * returns the result that Close completes. The figure is borrowed from a pool, so TakeFigure and
 * GiveFigureBack have to stay paired under one mResourceName. Work that waits for a reply, a child
 * popup or a timer runs in static coroutines, which hold a Ref to the popup and test it again
 * after waiting, before touching its members.
 */
#include "cards/PopupUserProfile.h"

#include <any>

#include "backend/AdsManager.h"
#include "backend/PaidClaim.h"
#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/TitlePopupHooks.h"
#include "backend/UserManager.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/ControlLookup.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"
#include "framework/SoundManager.h"
#include "lobby/CurrencyController.h"
#include "lobby/LobbyCalls.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/TutorialManager.h"
#include "units/ShamanManager.h"

namespace {
constexpr int MANY_BEADS = 10;   // more than this many bought fly the full flight
}  // namespace

void PopupUserProfile::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_Nickname = FindControl<engine::Text>(root, "Text_Nickname");
    mText_UID = FindControl<engine::Text>(root, "Text_UID");
    mText_Bead = FindControl<engine::Text>(root, "Text_Bead");
    // Dialogs must be numbered from 0 without a gap: the first missing name ends the search, and
    // the position in mDialogs is the tab index. With "Dialogs_0" and "Dialogs_1" present, the
    // miss on "Dialogs_2" stops the loop at two.
    for (int i = 0;; ++i) {
        auto dialog = FindControl<UserProfileDialogBase>(root, "Dialogs_" + std::to_string(i));
        if (!dialog) break;
        mDialogs.push_back(dialog);
    }
    mTabGroup = FindControl<TabGroup>(root, "TabGroup");
    if (auto* tabs = mTabGroup.Get()) {
        // The listener holds a Ref instead of the bare pointer, so a tab event that outlives the
        // popup does nothing.
        engine::Ref<PopupUserProfile> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (self) self->OnValueChangedTab(index);
        });
    }
    mSpineParent = FindControlRef(root, "SpineParent");
    mObj_FreeBead = FindControlRef(root, "Obj_FreeBead");
    mObj_Effect = FindControlRef(root, "Obj_Effect");
    if (auto* effect = mObj_Effect.Get()) effect->SetActive(false);
    using E = GAME_EVENT;
    EventManager::Register<&PopupUserProfile::ShamanOnOff>(this, E::PROFILE_SHAMAN_ON_OFF);
    EventManager::Register<&PopupUserProfile::AdsFinishFreeBead>(this, E::ADS_FINISH_FREE_BEAD);
    EventManager::Register<&PopupUserProfile::EventShamanUpgradeFinish>(this, E::PROFILE_SHAMAN_UPGRADE_FINISH);
}

void PopupUserProfile::Start() {
    // Once per loaded object: a claim hides the button for the rest of the scene.
    const UserManager* model = UserManager::Instance.Get();
    if (auto* button = mObj_FreeBead.Get()) button->SetActive(model && model->IsAdsAvailable(GameDef::StringDef::ADS_FREE_BEAD));
}

void PopupUserProfile::Update() {
    const UserManager* model = UserManager::Instance.Get();
    // Copied every frame, so a purchase, a claim or an upgrade shows up without telling this
    // label.
    if (auto* text = mText_Bead.Get(); text && model) text->text = std::to_string(model->Currency.UpgradeBead);
}

PopupUserProfile::Result PopupUserProfile::OpenPopup() {
    Open();
    const UserManager* model = UserManager::Instance.Get();
    // Set before TakeFigure, which asks the pool for a figure by this name.
    mResourceName = model ? model->SkinName() : std::string();
    TakeFigure();
    if (model) {
        if (auto* text = mText_Nickname.Get()) text->text = model->Nickname;
        if (auto* text = mText_UID.Get()) text->text = model->ID;
        engine::Trace::Line("profile", "open " + mResourceName + " heart " + std::to_string(model->ShamanUpgradeData.Heart));
    }
    // The toggle is marked without its callback and the dialogs are switched by the direct call
    // below, which also works when the tab group is missing.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(0);
    OnValueChangedTab(0);
    if (model && model->TutorialStep == TutorialStep::CardSettingInfo) OpenTutorial(TutorialDetailStep::ShamanUpgradeInfo);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupUserProfile::Close() {
    WindowBase::Close();
    GiveFigureBack();
    // The move leaves mResult null before Done runs, so a second Close completes nothing, and
    // whoever awaits the result finds the figure already returned.
    if (auto result = std::move(mResult)) result->Done();
}

// Every dialog but the chosen one is closed; an index that matches no dialog closes them all and
// is still stored in mTab.
void PopupUserProfile::OnValueChangedTab(int index) {
    mTab = index;
    for (std::size_t i = 0; i < mDialogs.size(); ++i)
        if (auto* dialog = mDialogs[i].Get()) {
            if (static_cast<int>(i) == index) dialog->Open();
            else dialog->Close();
        }
}

void PopupUserProfile::TakeFigure() {
    // Returning the held figure first means repeated "on" events never leave more than one figure
    // out of the pool.
    GiveFigureBack();
    mObj_CurrentShaman = engine::Ref<engine::GameObject>(ShamanManager::CreateOrGetShaman(
        mResourceName, {0, 0, 0}, {FIGURE_SCALE, FIGURE_SCALE, FIGURE_SCALE}, mSpineParent.Get(), Layer::UI));
    if (auto* figure = mObj_CurrentShaman.Get()) figure->SetActive(true);
}

// Does nothing when no figure is held, so it may be called twice. The pool gets mResourceName as
// it is now, so a caller of SetResourceName must have the figure given back before changing the
// name and taken again afterwards.
void PopupUserProfile::GiveFigureBack() {
    if (auto* figure = mObj_CurrentShaman.Get()) ShamanManager::ReturnToPool(figure, mResourceName);
    mObj_CurrentShaman = {};
}

void PopupUserProfile::ShamanOnOff(std::shared_ptr<Event_CommonEventArg> record) {
    // The pointer form of any_cast yields null for an empty value or another type instead of
    // throwing; an int 1, for example, is logged as an error and not read as true.
    const bool* on = record ? std::any_cast<bool>(&record->arg2) : nullptr;
    if (!on) {
        engine::Log::Error("PROFILE_SHAMAN_ON_OFF came without a boolean");
        return;
    }
    if (*on) TakeFigure();
    else GiveFigureBack();
}

void PopupUserProfile::OnClickGetBeadWithAds() {
    auto* ads = AdsManager::Instance.Get();
    if (!ads) {
        engine::Log::Error("The profile has no ads manager to show a video");
        return;
    }
    // Raised before ShowAd, so a finish event sent from inside that call is already accepted.
    mFreeBeadAsked = true;
    ads->ShowAd(AdsType::FreeBead);
}

void PopupUserProfile::AdsFinishFreeBead(std::shared_ptr<Event_CommonEventArg>) {
    // Finish events this popup did not ask for are ignored, and clearing the flag lets one request
    // start one claim at most.
    if (!mFreeBeadAsked) return;
    mFreeBeadAsked = false;
    StartCoroutine(CoGetFreeBead(engine::Ref<PopupUserProfile>(this)));
}

engine::Routine PopupUserProfile::CoGetFreeBead(engine::Ref<PopupUserProfile> self) {
    auto answer = std::make_shared<std::shared_ptr<ResponseGetFreeBeadWithAds>>();
    engine::Routine claim = CoSendPaidClaim<RequestGetFreeBeadWithAds, ResponseGetFreeBeadWithAds>({}, answer);
    co_await claim;
    std::shared_ptr<ResponseGetFreeBeadWithAds> reply = *answer;
    if (!reply) co_return;   // refused: its popup was the answer
    // Applied before the popup is tested: the reward reaches the player's data even if the window
    // has gone, and only the button and the flight need the window.
    co_await LobbyCalls::CoApply(reply);
    if (!self) co_return;
    if (auto* button = self->mObj_FreeBead.Get()) button->SetActive(false);
    if (auto* flight = CurrencyController::Instance.Get()) flight->Play(CurrencyType::UpgradeBead, true);
}

void PopupUserProfile::OnClickBead() {
    // mChild is shared with OnClickChangeNickname, so while either child popup is under way a tap
    // on either button is dropped.
    if (!mChild.IsDone()) return;
    mChild = StartCoroutine(CoBuyBead(engine::Ref<PopupUserProfile>(this)));
}

engine::Routine PopupUserProfile::CoBuyBead(engine::Ref<PopupUserProfile> self) {
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupBuyUpgradeBead() : nullptr;
    if (!popup) co_return;
    // Only switched off, not returned to the pool. After the wait the member is read again,
    // because the figure may have been exchanged meanwhile.
    if (auto* figure = self->mObj_CurrentShaman.Get()) figure->SetActive(false);
    auto bought = popup->OpenPopup();
    co_await bought;
    if (!self) co_return;
    if (auto* figure = self->mObj_CurrentShaman.Get()) figure->SetActive(true);
    const int count = bought->Value;
    // A count of zero or less means nothing was bought: no event and no flight.
    if (count <= 0) co_return;
    EventManager::performNewCommonEvent(GAME_EVENT::PROFILE_BEAD_UPDATE);
    if (auto* flight = CurrencyController::Instance.Get()) {
        // Exactly 10 beads still fly by count; 11 or more use the full flight.
        if (count > MANY_BEADS) flight->Play(CurrencyType::UpgradeBead, false);
        else flight->Play(CurrencyType::UpgradeBead, count);
    }
}

void PopupUserProfile::OnClickChangeNickname() {
    if (!mChild.IsDone()) return;
    mChild = StartCoroutine(CoChangeNickname(engine::Ref<PopupUserProfile>(this)));
}

engine::Routine PopupUserProfile::CoChangeNickname(engine::Ref<PopupUserProfile> self) {
    // Tested before the figure is given back, so this early exit leaves the figure standing.
    if (!TitlePopupHooks::OpenNicknamePopup) {
        engine::Log::Error("The profile cannot open the nickname popup: not in this build");
        co_return;
    }
    self->GiveFigureBack();
    auto closed = TitlePopupHooks::OpenNicknamePopup();
    if (closed) co_await closed;
    if (!self) co_return;
    self->TakeFigure();
    const UserManager* model = UserManager::Instance.Get();
    if (auto* text = self->mText_Nickname.Get(); text && model) text->text = model->Nickname;
}

void PopupUserProfile::EventShamanUpgradeFinish(std::shared_ptr<Event_CommonEventArg>) {
    // Started outside mChild, so the effect neither blocks the child popups nor is blocked by
    // them.
    StartCoroutine(CoEffect(engine::Ref<PopupUserProfile>(this)));
}

engine::Routine PopupUserProfile::CoEffect(engine::Ref<PopupUserProfile> self) {
    auto* effect = self->mObj_Effect.Get();
    if (!effect) co_return;
    // A new upgrade restarts the effect; each run ends it 1.5 s after its own start.
    if (effect->ActiveSelf()) effect->SetActive(false);
    effect->SetActive(true);
    if (auto* sound = SoundManager::Instance.Get()) sound->PlayUISound(EffectSoundType::Upgrade);
    co_await engine::WaitForSeconds(EFFECT_SECONDS);
    if (self)
        if (auto* shown = self->mObj_Effect.Get()) shown->SetActive(false);
}
