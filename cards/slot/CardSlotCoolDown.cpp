// The battle hand's cool-downs: the button rests, the overlay empties on the game clock (so the
// battle's speed shortens it and the pause holds it), then the slot flashes once.
#include "cards/slot/CardSlot.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"

void CardSlot::StartCoolDown(bool isSkill) {
    float total = 0;
    if (isSkill) {
        total = mData ? mData->CoolDown() : 0;
    } else {
        total = DataManager::GameSettings().CardUseCooldown;
        auto* game = GameInstanceManager::Instance.Get();
        if (game && game->IsReverseBattleInfo()) total *= 0.5f;
    }
    // Two routines on one slot would fight over the overlay, and the first to end would free the
    // button while the second still runs.
    StopCoroutine(mCoolDown);
    if (auto* button = mButton.Get()) button->interactable = false;
    if (auto* overlay = mImage_Cooldown.Get()) {
        overlay->gameObject().SetActive(true);
        overlay->SetFillAmount(1);
    }
    if (!gameObject().ActiveInHierarchy()) return;
    mCoolDown = StartCoroutine(CoCoolDown(engine::Ref<CardSlot>(this), total));
}

engine::Routine CardSlot::CoCoolDown(engine::Ref<CardSlot> self, float total) {
    float rest = total;
    while (rest > 0) {
        rest -= engine::Time::DeltaTime();
        auto* slot = self.Get();
        if (!slot) co_return;
        if (auto* overlay = slot->mImage_Cooldown.Get()) overlay->SetFillAmount(total > 0 ? rest / total : 0);
        co_await engine::NextFrame();
    }
    auto* slot = self.Get();
    if (!slot) co_return;
    if (auto* button = slot->mButton.Get()) button->interactable = true;
    if (auto* overlay = slot->mImage_Cooldown.Get()) overlay->gameObject().SetActive(false);
    engine::Ref<engine::Animator> flash = slot->mAnim_Cooldown;
    if (auto* anim = flash.Get()) {
        anim->SetEnabled(true);
        anim->Restart();
    }
    while (auto* anim = flash.Get()) {
        if (anim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) {
            anim->SetEnabled(false);
            break;
        }
        co_await engine::NextFrame();
    }
}
