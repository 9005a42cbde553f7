/*
 * Lends overlays in a cycle: CreateOrGet takes one from the front of the pool or builds a copy,
 * and ReturnToPool hides it and lets a coroutine put it at the back. Outside reverse battles a
 * list pairs units with their overlays, and both ends of the cycle keep it current. Awake has to
 * run before units can reach the canvas through UnitScreens.
 */
#include "battle_screens/BattleHudCanvas.h"

#include <cmath>

#include "engine/Format.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalController.h"
#include "units/BattleControllerBase.h"

void BattleHudCanvas::Awake() {
    Instance = engine::Ref<BattleHudCanvas>(this);
    UnitScreens::HudCanvas = engine::Ref<UnitHudCanvas>(this);
    mRunningHud.clear();
    mRunningHud.reserve(32);
    if (!mHudParent) mHudParent = engine::Ref<engine::GameObject>(&gameObject());
}

void BattleHudCanvas::OnDestroy() {
    // Each static ref is cleared only if it still points here, so a canvas that has since taken
    // over stays installed.
    if (Instance.Get() == this) Instance.Reset();
    if (UnitScreens::HudCanvas.Get() == this) UnitScreens::HudCanvas.Reset();
}

bool BattleHudCanvas::IsReverse() const {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

BattleHud* BattleHudCanvas::RunningHud(const BattleControllerBase* controller) const {
    for (const auto& [unit, hud] : mRunningHud)
        if (unit.Get() == controller) return hud.Get();
    return nullptr;
}

UnitHud* BattleHudCanvas::CreateOrGet(BattleControllerBase* controller) {
    BattleHud* hud = nullptr;
    // Pooled overlays that no longer exist come back null and are dropped until a live one turns
    // up.
    while (!hud && !mHudPool.empty()) {
        hud = mHudPool.front().Get();
        mHudPool.pop_front();
    }
    if (!hud) {
        auto copy = engine::Instantiate(mRefHud, mHudParent.Get());
        hud = copy ? copy->GetComponent<BattleHud>() : nullptr;
        if (!hud) return nullptr;
    }
    // Any kind of unit is recorded, once; the loop below picks out the animals. A null controller
    // still gets an overlay, just no record.
    if (controller && !IsReverse() && !RunningHud(controller))
        mRunningHud.emplace_back(engine::Ref<BattleControllerBase>(controller), engine::Ref<BattleHud>(hud));
    hud->gameObject().SetActive(true);
    // The player's animals' overlays go over the monsters'.
    for (const auto& [unit, running] : mRunningHud)
        if (dynamic_cast<AnimalController*>(unit.Get()))
            if (auto* h = running.Get()) h->transform().SetAsLastSibling();
    return hud;
}

void BattleHudCanvas::ReturnToPool(BattleControllerBase* controller, UnitHud* hud) {
    auto* battleHud = dynamic_cast<BattleHud*>(hud);
    if (!battleHud) return;
    battleHud->gameObject().SetActive(false);
    StartCoroutine(CoReturnToPool(engine::Ref<BattleHudCanvas>(this), engine::Ref<BattleControllerBase>(controller),
                                  engine::Ref<BattleHud>(battleHud)));
}

engine::Routine BattleHudCanvas::CoReturnToPool(engine::Ref<BattleHudCanvas> self,
                                                engine::Ref<BattleControllerBase> controller, engine::Ref<BattleHud> hud) {
    // During this second the overlay is hidden but still recorded, so RunningHud can find it.
    co_await engine::WaitForSeconds(1);
    auto* canvas = self.Get();
    if (!canvas) co_return;
    if (!canvas->IsReverse()) {
        auto& running = canvas->mRunningHud;
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it->first == controller) {
                // The loop must end here, as erasing invalidates the iterator.
                running.erase(it);
                break;
            }
    }
    if (hud.Get()) canvas->mHudPool.push_back(hud);
}

void BattleHudCanvas::ShowText(engine::Vector3 position, float damage) {
    if (damage == 0) return;
    auto* drawer = mDamageDrawer.Get();
    if (!drawer) return;
    // The sign only picks the colour: -25 is shown as 25 in the heal colour.
    drawer->ShowText(position, engine::Format("{0}", {std::fabs(damage)}), damage > 0 ? mColor_Damage : mColor_Heal,
                     false);
}

void BattleHudCanvas::ShowEffectText(engine::Vector3 position, const std::string& text) {
    if (auto* drawer = mEffectDrawer.Get()) drawer->ShowText(position, text, mColor_Effect, false);
}
