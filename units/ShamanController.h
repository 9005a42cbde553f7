// The player's shaman on the battle board: a fixed figure on the shaman cell that monsters walk
// toward. It holds the player's battle HP and the optional shield bought as an item, takes damage
// from monsters reaching it and from missiles, plays the hero's motions, turns what HP is left into
// stars and owns the defeat (ShamanDefeat.cpp): at 0 HP it stops the battle, offers a continue in
// stage battles, and otherwise raises FINISH_BATTLE and sends the mode's losing end until the server
// takes it, then opens the mode's result popup.
//
// A battle is decided once (BattleManager::DecideBattle, shared with the flows' victories): the
// shaman loses at most once, never after a win, and ignores damage once the battle is decided.
#pragma once
#include <string>

#include "battle/SpineManager.h"
#include "battle/UnitControls.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "units/HeroFigure.h"

class UnitHud;

class ShamanController : public ShamanControl {
public:
    void Awake() override;
    void Start() override;

    void HitDamage(float damage) override;
    int GetStars() const override;
    void WinBattle() override;
    void OnDead() override;

    void HitAnim();
    void UpdateAnimation(MainCharacterMotionType type, bool isLoop);
    void UpdateAnimation(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop);

    float MaxHp() const { return mMaxHp; }
    float CurrentHp() const { return mCurrentHp; }
    float CurrentShield() const { return mCurrentShield; }
    float MaxShield() const { return mMaxShield; }
    BattleActiveType ActiveType() const { return activeType; }
    engine::MeshRenderer* Mesh() const { return mFigure.Mesh(); }
    bool IsAnimPlay() const { return mFigure.IsAnimPlay(); }

    engine::Routine CoWaitOnDead();

private:
    // The losing ends of the five modes (ShamanDefeat.cpp).
    engine::Routine CoStageBattleEnd();
    engine::Routine CoReverseBattleEnd();
    engine::Routine CoInfiniteWaveBattleEnd();
    engine::Routine CoDailyDungeonBattleEnd();
    engine::Routine CoPVPBattleEnd();
    engine::Routine CoWaitUpdateUserData();
    void SetupShieldAndOrder();

    HeroFigure mFigure;
    engine::Ref<UnitHud> mBattleHud;
    float mMaxHp = 0;
    float mCurrentHp = 0;
    float mMaxShield = 0;
    float mCurrentShield = 0;
    BattleActiveType activeType = BattleActiveType::Idle;
    engine::Ref<engine::GameObject> mObj_Shield;
    bool mDefeatStarted = false;
};
