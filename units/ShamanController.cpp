/*
 * Sets the shaman up for a battle and decides what each blow does to it. HP is read in Awake and
 * the shield in Start. A positive hit is spent on the shield while any is left; other amounts go
 * to mFigure, which works on mCurrentHp. When the figure reports a fall, OnDead takes over and
 * starts the defeat. The figure holds the address of activeType, so it sees state changes made
 * here.
 */
#include "units/ShamanController.h"

#include "battle/BattleInfoBase.h"
#include "battle/BattleManager.h"
#include "battle/EffectManager.h"
#include "battle/StatusHelper.h"
#include "battle/TileMapManager.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/UnitScreens.h"
#include "units/UnitTrace.h"

void ShamanController::Awake() {
    mMaxHp = mCurrentHp = static_cast<float>(StatusHelper::GetShamanHpStats());
    activeType = BattleActiveType::Idle;
    if (auto* canvas = UnitScreens::Canvas()) {
        mBattleHud = engine::Ref<UnitHud>(canvas->CreateOrGet(nullptr));
        if (auto* hud = mBattleHud.Get()) hud->Setup(*this, canvas->AnimalColor());
    }
    mFigure.Take(*this, &activeType);
}

void ShamanController::Start() { SetupShieldAndOrder(); }

void ShamanController::SetupShieldAndOrder() {
    auto* game = GameInstanceManager::Instance.Get();
    BattleInfoBase* info = game ? game->NextBattleInfo.get() : nullptr;
    mMaxShield = 0;
    // Without a battle record the item lookup is skipped and the shield stays 0, so hits go
    // straight to HP.
    if (const ItemProto* shield = info ? BattleInfoBase::GetStageItems(ItemType::ShamanShield) : nullptr) {
        mMaxShield = shield->Value;
        engine::Vector3 at = transform().Position();
        if (auto* effects = EffectManager::Instance.Get())
            mObj_Shield = engine::Ref<engine::GameObject>(effects->CreateOrGetEffect("FX_ShamanShield", {at.x, at.y + 0.2f, at.z}));
    }
    mCurrentShield = mMaxShield;
    if (info) info->RemoveItem(ItemType::ShamanShield);
    if (auto* map = TileMapManager::Instance.Get()) mFigure.SetupOrder(map->Dic_Tiles());
}

// ---- damage -------------------------------------------------------------------------------------

void ShamanController::HitDamage(float damage) {
    auto* battle = BattleManager::Instance.Get();
    // A decided battle (won, or lost already) leaves the shaman as it is.
    if (activeType == BattleActiveType::Dead || (battle && battle->IsDecided())) return;
    if (battle && battle->IsInvincibleShaman()) return;
    // Only blows break on the shield; a negative amount is a heal and goes to the hit points.
    if (damage > 0 && mCurrentShield > 0) {
        // The blow that breaks the shield is absorbed whole: with 10 left and 25 damage the shield
        // ends at -15, HP is untouched and the method returns without raising UPDATE_SHAMAN_HP.
        mCurrentShield -= damage;
        if (battle) battle->ShakeCameara(CameraShake::Low);
        if (mCurrentShield <= 0)
            if (auto* shield = mObj_Shield.Get())
                if (auto* effects = EffectManager::Instance.Get()) effects->ReturnToPool(shield);
        unit_trace::Line([&] { return "shaman shield " + unit_trace::Number(damage) + " left=" + unit_trace::Number(mCurrentShield); });
        return;
    }
    // A spared hit returns without an event. A fall calls OnDead first and then raises the HP
    // event, as a hit that leaves the shaman standing does.
    switch (mFigure.TakeHit(mCurrentHp, mMaxHp, damage, mBattleHud.Get(), "shaman")) {
        case HeroFigure::HitResult::Spared: return;
        case HeroFigure::HitResult::Fell: OnDead(); break;
        case HeroFigure::HitResult::Standing: break;
    }
    EventManager::performNewCommonEvent(GAME_EVENT::UPDATE_SHAMAN_HP);
}

int ShamanController::GetStars() const {
    // Guards the division below.
    if (mMaxHp <= 0) return 1;
    float ratio = mCurrentHp / mMaxHp;
    // Both bounds are inclusive: with 1000 max HP, 800 left gives 3 stars, 799 gives 2, 500 gives
    // 2 and 499 gives 1.
    if (ratio >= 0.8f) return 3;
    if (ratio >= 0.5f) return 2;
    return 1;
}

// ---- motions --------------------------------------------------------------------------------------

void ShamanController::HitAnim() { mFigure.HitAnim(mBattleHud.Get()); }

void ShamanController::UpdateAnimation(MainCharacterMotionType type, bool isLoop) { mFigure.UpdateAnimation(type, isLoop); }

void ShamanController::UpdateAnimation(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop) {
    mFigure.UpdateAnimation(type, nextType, isLoop);
}

void ShamanController::WinBattle() {
    unit_trace::Line([] { return std::string("shaman win"); });
    UpdateAnimation(MainCharacterMotionType::Win, true);
}
