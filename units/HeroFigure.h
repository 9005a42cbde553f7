// The hero's figure as both shamans play it (the player's ShamanController and the opponent's
// EnemyShamanController): the skeleton on the figure's first child and its renderer, the hit
// reaction (a red flash with a small camera shake, the HUD's shake and the Hit motion), the
// motions, the idle loop (Idle1 six times, then Idle2, and again) and the figure's draw order.
//
// A shaman component holds one, hands it itself and its state at creation (Take), and the figure
// runs its routines on that component; a looped motion ends the idle loop for good.
#pragma once
#include "battle/BattleUnit.h"
#include "battle/SpineManager.h"
#include "battle/TileMapManager.h"
#include "engine/Vector.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"

class UnitHud;

class HeroFigure {
public:
    // The owner's figure and the state whose Dead ends the idle loop; the idle loop starts when the
    // figure is active.
    void Take(engine::Component& owner, const BattleActiveType* state);

    engine::Skeleton* Skeleton() const { return mSkeleton.Get(); }
    engine::MeshRenderer* Mesh() const { return mMesh.Get(); }
    bool IsAnimPlay() const { return mIsAnimPlay; }

    // The hit reaction; ignored while a flash runs or the figure is hidden.
    void HitAnim(UnitHud* hud);
    // A blow (or, negative, a heal) to a shaman's hit points, the same on both sides: in the first
    // lessons it cannot fall (1 is left, the reaction plays, nothing more); otherwise the number
    // shows, a blow plays the reaction, a heal stops at the maximum, the trace prints
    // "<who> hit <damage> hp=<hp>", and at 0 it has fallen.
    enum class HitResult { Spared, Standing, Fell };
    HitResult TakeHit(float& currentHp, float maxHp, float damage, UnitHud* hud, const char* who);
    void UpdateAnimation(MainCharacterMotionType type, bool isLoop);
    void UpdateAnimation(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop);
    // The draw order of the figure's row on the board.
    void SetupOrder(const TileDictionary& tiles);

    engine::Routine CoHitAnimation();
    engine::Routine CoWaitAnimation(MainCharacterMotionType type, bool isLoop);
    engine::Routine CoWaitAnimationThen(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop);
    engine::Routine CoPlayingIdleAnimation();

private:
    engine::Component* mOwner = nullptr;
    const BattleActiveType* mState = nullptr;
    engine::Color mHitColor{255 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    engine::Ref<engine::Skeleton> mSkeleton;
    engine::Ref<engine::MeshRenderer> mMesh;
    engine::Coroutine mIdleRoutine;
    bool mIsHitPlay = false;
    bool mIsAnimPlay = false;
};
