// The battle's overlay layer: hands out unit overlays (BattleHud) from a pool, remembers which
// overlay belongs to which of the player's animals (outside reverse-type battles) so theirs are
// drawn over the monsters', and shows floating numbers and labels through its two text layers.
// Overlays and texts are never destroyed during a battle: a dead unit's overlay hides at once and
// is reusable one second of game time later.
//
// Installed as the units' overlay canvas (UnitScreens::HudCanvas) when it is created.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle_screens/BattleHud.h"
#include "battle_screens/BattleTextDrawer.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "framework/CanvasBehaviour.h"
#include "units/UnitScreens.h"

class BattleHudCanvas : public UnitHudCanvas {
public:
    static inline engine::Ref<BattleHudCanvas> Instance;

    void Awake() override;
    void OnDestroy() override;

    UnitHud* CreateOrGet(BattleControllerBase* controller) override;
    void ReturnToPool(BattleControllerBase* controller, UnitHud* hud) override;
    void ShowText(engine::Vector3 position, float damage) override;
    void ShowEffectText(engine::Vector3 position, const std::string& text) override;
    engine::Color AnimalColor() const override { return mPlayerHudColor; }
    engine::Color MonsterColor() const override { return mEnemyHudColor; }
    engine::Color TimerColor() const override { return mColor_Timer; }

    std::size_t PooledCount() const { return mHudPool.size(); }
    std::size_t RunningCount() const { return mRunningHud.size(); }
    // The overlay of a player's animal, or null.
    BattleHud* RunningHud(const BattleControllerBase* controller) const;

    engine::Color mPlayerHudColor{0.3f, 0.8f, 0.35f, 1};
    engine::Color mEnemyHudColor{0.9f, 0.25f, 0.2f, 1};
    engine::Color mColor_Damage{1, 0.95f, 0.9f, 1};
    engine::Color mColor_Heal{0.35f, 1, 0.45f, 1};
    engine::Color mColor_Effect{1, 0.85f, 0.3f, 1};
    engine::Color mColor_Timer{1, 1, 1, 1};
    // The overlay's template: copies are built under mHudParent.
    std::shared_ptr<const engine::Template> mRefHud;
    engine::Ref<engine::GameObject> mHudParent;
    engine::Ref<BattleTextDrawer> mDamageDrawer;
    engine::Ref<BattleTextDrawer> mEffectDrawer;

private:
    static engine::Routine CoReturnToPool(engine::Ref<BattleHudCanvas> self, engine::Ref<BattleControllerBase> controller,
                                          engine::Ref<BattleHud> hud);
    bool IsReverse() const;

    std::deque<engine::Ref<BattleHud>> mHudPool;
    // The player's animals' overlays, in the order they were handed out.
    std::vector<std::pair<engine::Ref<BattleControllerBase>, engine::Ref<BattleHud>>> mRunningHud;
};
