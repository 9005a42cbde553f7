// The base of every unit standing on the battle board: the player's animals and the monsters (and,
// in versus battles, the opponent's side). It holds what every kind shares: the fighting numbers,
// the unit state, the five timed skill records, the link to the unit's overlay, the red hit tint,
// the facing, the touch handling (open a unit, aim a skill card at it) and the death. The base has
// no per-frame behaviour of its own: each kind runs its timers and routines and calls in here.
//
// A unit is a component on a figure of the "BattlePrefab" bundle: the touch box on its object, the
// skeleton on a child, and for shooters the child "MissilePos". Each set-up starts a new life
// (LifeNumber): whoever holds a unit across frames holds it with its life (UnitHandle), so a pooled
// unit's next life is never taken for the old one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/CardData.h"
#include "battle/BattleUnit.h"
#include "battle/MonsterData.h"
#include "battle/UnitControls.h"
#include "data/UnitRows.h"
#include "engine/Collider2D.h"
#include "engine/PointerHandler.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"
#include "engine/Vector.h"

class MoveController;
class UnitHud;

enum class BattleDirection { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

// A timed skill record: a freeze, a slow or a buff, made in force with no time run yet.
struct SkillBuffInfo {
    SkillBuffInfo(SkillProto proto, float buffTime, bool onOffBuff, float damage)
        : Proto(std::move(proto)), BuffTime(buffTime), OnOffBuff(onOffBuff), Damage(damage) {}
    SkillProto Proto;
    float BuffTime = 0;
    bool OnOffBuff = true;
    float Damage = 0;  // the strength; a percentage for the slows and buffs
};

// Has no fields and no use in a battle.
struct AnimalData {};

class BattleControllerBase : public BattleUnit, public engine::PointerHandler {
public:
    // ---- the board's face ----
    BattleActiveType MonsterActiveType() const override { return mActiveType; }
    float CurrentHp() const override { return mCurrentHp; }
    float MaxHp() const override { return mMaxHp; }
    float Damage() const override { return mDamage; }
    const std::string& MissileName() const override { return mMissileName; }
    engine::Vector3 MissilePos() const override;
    bool IsGetDotDamage() const override { return mIsGetDotDamage; }
    void SetGetDotDamage(bool on) override { mIsGetDotDamage = on; }
    uint32_t LifeNumber() const override { return mLife; }

    void OnFreeze(const SkillProto& skill) override;
    void OnAttackSlow(const SkillProto& skill, float value) override;
    void OnMoveSlow(const SkillProto& skill, float value) override;
    void OnAttackDelayBuff(const SkillProto& skill, float value) override;
    void OnAttackDamageBuff(const SkillProto& skill, float value) override;
    virtual void InitDebuffs();

    // ---- touches (the pointer handler's entries land in the virtual forms) ----
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    // ---- set-up and life ----
    void Awake() override;
    void OnDisable() override;
    virtual void SetupData(const MonsterData& data, MonsterType type);
    // A new life from a card: the overlay bound to the unit and the attack timer reset; the animal
    // kinds read the card's numbers.
    virtual void SetupData(const CardData& card);
    virtual void OnDead();
    virtual void Initialized();
    // The handler of the skeleton's animation events.
    virtual void Hit(engine::TrackEntry& entry, const engine::SkeletonEvent& event) = 0;

    // ---- what the managers and the screens use ----
    void OnOffHUDButtons(bool isOn);
    // Offers the unit as a skill target (its collider on, the card remembered) or withdraws it.
    void OnOffColliderWithSkill(bool isOn, const CardData* card);
    bool CheckCanUseSkill() const;
    void SetupBornType() { mActiveType = BattleActiveType::Born; }
    void HitAnim();
    void UpdateDirection(BattleUnit* target);
    // What the pointer is on: the transform of the collider a ray from the main camera through
    // the last pointer position meets, or null (no camera, nothing there).
    static engine::Transform* GetClickedObject();
    // Ends every routine of the unit (a freeze, a lesson's halt, a disable) and undoes what a cut
    // routine leaves behind: the hit flash's tint and flag, a monster's fade-in.
    void StopRoutines();

    engine::Transform& Transform() { return transform(); }
    ::BattleDirection BattleDirection() const { return mBattleDirection; }
    void SetMaxHp(float value) { mMaxHp = value; }
    void SetDamage(float value) { mDamage = value; }
    int TargetCount() const { return mTargetCount; }
    float MoveSpeed() const { return mMoveSpeed; }
    bool IsFreeze() const { return mIceSkill && mIceSkill->OnOffBuff; }
    bool IsMoveSlow() const { return mMoveSlowSkill && mMoveSlowSkill->OnOffBuff; }
    UnitHud* Hud() const;
    engine::Skeleton* Skeleton() const { return mSkeleton.Get(); }
    engine::Collider2D* Collider() const { return mCollider.Get(); }
    const std::optional<CardData>& UserLastSelectedCard() const { return mUserLastSelectedCard; }
    engine::Vector3 DefaultPos() const { return mDefaultPos; }
    // The path cells still to walk, the next first (a view of the path finder's list).
    std::size_t MovePositionCount() const;
    engine::Vector3Int NextMovePosition() const;

protected:
    // The kinds' per-frame timers: the count toward the next attack, and the freeze's run (true in
    // the frame the ice runs out: the kind then restarts its routine).
    void TickAttackDelay(float dt);
    bool TickFreeze(float dt);
    // The attack slow and the move slow: each lengthens the delay (slows the walk) from the given
    // base numbers while it lasts and sets them back when it ends (the move slow strictly after
    // its time).
    void TickSlows(float dt, float baseAttackDelay, float baseMoveSpeed);
    // The tint of the whole skeleton, if there is one.
    void SetSkeletonColor(engine::Color color);
    // After StopRoutines: a kind puts back what its own cut routines left half done.
    virtual void OnRoutinesStopped() {}
    // Finds a path with the unit's path finder (added on first use) and walks it from its start.
    MoveController& EnsureMoveController();
    // The path finder of the unit's board (the player's; the opponent's kinds search theirs).
    virtual MoveController* AddMoveController();
    // The death's last step: the unit leaves its manager's live list.
    virtual void RemoveFromManager() {}
    void SetupPath(std::optional<engine::Vector3> target);
    void DropFirstMovePosition();
    void ClearMovePositions();
    // One step along the path: toward its first cell, then that cell leaves the list.
    engine::Routine CoStepToNextCell();
    // Plays the animation of a state on the skeleton (no wait).
    void PlayState(BattleActiveType state, bool loop);
    // Subscribes or drops the Hit handler on the skeleton's events.
    void SubscribeHit();
    void UnsubscribeHit();

    engine::Routine CoHitAnimation();

    engine::Color mHitColor{255 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    engine::Vector3 mLocalScale{1, 1, 1};
    engine::Ref<engine::GameObject> mMissilePos;
    engine::Ref<MoveController> mMoveController;
    std::size_t mMoveIndex = 0;      // cells of the path already walked
    uint32_t mMoveSearch = 0;        // the search the walked count belongs to
    engine::Ref<engine::Skeleton> mSkeleton;
    bool mIsHitPlay = false;
    engine::Ref<engine::Collider2D> mCollider;
    engine::Ref<UnitHud> mBattleHud;
    ::BattleDirection mBattleDirection = ::BattleDirection::BOTTOM;
    BattleActiveType mActiveType = BattleActiveType::Idle;
    float mCurrentHp = 0;
    float mMaxHp = 0;
    float mDamage = 0;
    int mTargetCount = 0;
    float mMoveSpeed = 0;
    float mAttackDelay = 0;
    std::string mMissileName;
    std::optional<SkillBuffInfo> mIceSkill;
    std::optional<SkillBuffInfo> mAttackSlowSkill;
    std::optional<SkillBuffInfo> mMoveSlowSkill;
    std::optional<SkillBuffInfo> mAttackDelayBuff;
    std::optional<SkillBuffInfo> mAttackDamageBuff;
    std::optional<CardData> mUserLastSelectedCard;
    engine::Coroutine mHitMotionRoutine;
    bool mCanAttack = true;
    float mAttackDelayTime = 0;
    bool mIsGetDotDamage = false;
    engine::Vector3 mDefaultPos;
    uint32_t mLife = 0;

private:
    int mHitListener = 0;
};
