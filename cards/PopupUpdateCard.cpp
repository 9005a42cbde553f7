/*
 * Reveals one new card, with the effect of its grade first and the card itself after
 * REVEAL_SECONDS. OpenNewCardReveal is the way in: it reuses the popup that Awake recorded in
 * Instance or makes one from the template, then calls OpenPopup, which hides what the last reveal
 * left and starts CoWaitFx. A press on the card runs CoWaitInfo, which opens the details popup of
 * the current scene and waits for it.
 */
#include "cards/PopupUpdateCard.h"

#include "battle_screens/BattleWindowLinker.h"
#include "cards/PopupUpgradeAndInfo.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "framework/ControlLookup.h"
#include "framework/GameDef.h"
#include "lobby/MainWindowLinker.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
void ShowSlot(const engine::Ref<CardSlot>& slot, bool active) {
    if (auto* s = slot.Get()) s->gameObject().SetActive(active);
}
}  // namespace

void PopupUpdateCard::Awake() {
    WindowBase::Awake();
    Instance = engine::Ref<PopupUpdateCard>(this);
    engine::GameObject& root = gameObject();
    mCard = FindControl<CardSlot>(root, "Card");
    mObj_BackEffect = FindControlRef(root, "Obj_BackEffect");
    // The loop needs only the grades; each effect is stored through the index, under the control
    // name built from the grade's name.
    for (auto [grade, effect] : mGradeEffects) {
        (void)effect;
        mGradeEffects[grade] = FindControlRef(root, "Effect_" + std::string(engine::EnumName(grade)));
    }
}

PopupUpdateCard::Result PopupUpdateCard::OpenPopup(const CardData& data) {
    TrackWindow();
    SetCanvasVisible(true);
    // A reveal still waiting from an earlier opening reads mData when it wakes, so left running it
    // would show the new card too early.
    StopCoroutine(mReveal);
    StopCoroutine(mInfo);
    Show(mObj_BackEffect, false);
    for (auto [grade, effect] : mGradeEffects) Show(effect, false);
    ShowSlot(mCard, false);
    mData = data;
    RenewWindowResult(mResult);
    mReveal = StartCoroutine(CoWaitFx(engine::Ref<PopupUpdateCard>(this)));
    return mResult;
}

engine::Routine PopupUpdateCard::CoWaitFx(engine::Ref<PopupUpdateCard> self) {
    if (auto* popup = self.Get()) {
        ShowSlot(popup->mCard, false);
        Show(popup->mObj_BackEffect, true);
        for (auto [grade, effect] : popup->mGradeEffects) Show(effect, grade == popup->mData.GradeType());
    }
    co_await engine::WaitForSeconds(REVEAL_SECONDS);
    // The popup is fetched again because it may have been destroyed during the wait.
    auto* popup = self.Get();
    if (!popup) co_return;
    ShowSlot(popup->mCard, true);
    if (auto* slot = popup->mCard.Get())
        slot->SetupData(CardSlotType::CardListCell, std::make_shared<const CardData>(popup->mData), true);
}

void PopupUpdateCard::OnClickCard() {
    // One details wait at a time: a second would find the camera already at depth -1 and take that
    // as the depth to restore.
    if (!IsOpen() || !mInfo.IsDone()) return;
    mInfo = StartCoroutine(CoWaitInfo(engine::Ref<PopupUpdateCard>(this), mData));
}

// Holds the global camera at depth -1 while the details are open and puts its former depth back
// afterwards, also when no details popup was found. The card is passed by value, so a later change
// of mData does not affect it.
engine::Routine PopupUpdateCard::CoWaitInfo(engine::Ref<PopupUpdateCard> self, CardData card) {
    engine::Camera* global = engine::Camera::FindByTag("GlobalCamera");
    // The camera may be destroyed while the details are open, so it is reached through a Ref after
    // the wait.
    engine::Ref<engine::Camera> camera(global);
    const float depth = global ? global->depth : 0;
    if (global) global->depth = -1;
    PopupUpgradeAndInfo* info = nullptr;
    // The battle scene has its own window registry; any other scene uses the main one.
    if (engine::SceneManager::Current().ActiveSceneName() == GameDef::StringDef::BATTLE_SCENE) {
        if (auto* registry = BattleWindowLinker::Instance.Get()) info = registry->PopupUpgradeAndInfo();
    } else if (auto* registry = MainWindowLinker::Instance.Get()) {
        info = registry->PopupUpgradeAndInfo();
    }
    if (info) {
        auto closed = info->OpenPopup(card);
        co_await closed;
    } else {
        engine::Log::Error("PopupUpdateCard: this scene has no card popup for the details");
    }
    if (auto* c = camera.Get()) c->depth = depth;
    (void)self;
}

void PopupUpdateCard::Close() {
    // Stopped so that a close during the effect does not bring up the card afterwards.
    StopCoroutine(mReveal);
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}

// Returns null when no popup can be made, so a caller has to test the result before waiting on it.
std::shared_ptr<WindowResult<>> OpenNewCardReveal(const CardData& card) {
    PopupUpdateCard* popup = PopupUpdateCard::Instance.Get();
    if (!popup || popup->gameObject().IsDestroyed()) {
        auto made = engine::Instantiate(engine::Resources::Load(PopupUpdateCard::TEMPLATE));
        popup = made ? made->GetComponent<PopupUpdateCard>() : nullptr;
    }
    if (!popup) {
        engine::Log::Error("The new-card reveal could not be made from its template");
        return nullptr;
    }
    return popup->OpenPopup(card);
}
