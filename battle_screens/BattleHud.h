// A unit's overlay on the battle's interface canvas: an HP bar that follows the unit (or one of
// the shamans) and, for the player's animals, a stat line, a recall button, one upgrade button
// (the animal's class) and the skill-target arrow. The units bind it with Setup, open and close
// its buttons on touches, flash it on hits and give it back to the BattleHudCanvas when they
// die. Recall refunds half the card's price; upgrades cost 1, 2, 3 ... elixir per animal, up to
// the account level's BattleUpgrade and the length of ClassUpgradeNeedElixir.
//
// The bar eases toward the HP ratio on unscaled time (it settles while the battle is paused); the
// hit flash runs on game time. Placing and easing allocate nothing; the stat line is formatted
// only while it is shown.
#pragma once
#include <array>
#include <cstdint>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "units/UnitScreens.h"

class BattleControllerBase;
class EnemyShamanController;
class ShamanController;

class BattleHud : public UnitHud {
public:
    struct Color32 {
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };

    void Awake() override;
    void LateUpdate() override;

    void Setup(BattleControllerBase& unit, engine::Color foreground, engine::Color timer) override;
    void Setup(ShamanController& shaman, engine::Color foreground) override;
    void Setup(EnemyShamanController& shaman, engine::Color foreground) override;
    void OnOffHUDButtons(bool isOn) override;
    void OnOffSkillArrow(bool isOn) override;
    void HudHitAnim() override;
    void OnClickUpgrade() override;
    bool IsOnRecallButton() const override;
    void OnClickRecall();

    int UpgradeLevel() const { return mUpgradeLevel; }
    int CurrentUpgradeElixir() const { return mCurrentUpgradeElixir; }
    bool IsHitPlay() const { return mIsHitPlay; }
    BattleControllerBase* Controller() const;

    engine::Ref<engine::GameObject> mObj_HpBar;
    engine::Ref<engine::Image> mImage_HpMask;
    engine::Ref<engine::Image> mImage_HpFill;
    engine::Ref<engine::GameObject> mObj_Arrow;
    engine::Ref<engine::GameObject> mObj_Recall;
    std::array<engine::Ref<engine::Button>, 3> mButton_Upgrade;
    std::array<engine::Ref<engine::Text>, 3> mText_UpgradeElixir;
    engine::Ref<engine::Text> mText_Infos;
    float mHudHeight = 0.2f;
    engine::Ref<engine::Camera> mUICamera;

private:
    void BeginSetup(engine::Color foreground);
    // Follows `followed`, easing the bar toward `ratio`.
    void Follow(const engine::GameObject& followed, float ratio);
    void WriteStatLine();
    void RestoreSpeedAndHideRange();
    static engine::Routine CoHitAnim(engine::Ref<BattleHud> self);

    engine::Ref<BattleControllerBase> mController;
    engine::Ref<ShamanController> mShaman;
    engine::Ref<EnemyShamanController> mEnemyShaman;
    bool mIsPVP = false;
    bool mIsHitPlay = false;
    Color32 mForegroundColor;
    int mUpgradeLevel = 0;
    int mCurrentUpgradeElixir = 1;
};
