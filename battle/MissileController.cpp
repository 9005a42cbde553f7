/*
 * Each SetupData stores the shot, lets Launch place and show the missile, and starts one flight
 * coroutine: CoHoming for a unit, CoStraight for the shaman. A shot ends by arrival, by a trigger
 * contact or by leaving the board, and each of these ends in BackToPool. Damage has to be dealt
 * before that call, because hiding the missile runs OnDisable, which clears the shooter and
 * target.
 */
#include "battle/MissileController.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "battle/BattleGeometry.h"
#include "battle/EffectManager.h"
#include "battle/TileMapManager.h"
#include "engine/Collider2D.h"
#include "engine/Time.h"

namespace {
engine::Vector3 World(engine::Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}
}  // namespace

void MissileController::SetupData(BattleUnit* shooter, BattleUnit* target, float damage) {
    mShooter = engine::Ref<BattleUnit>(shooter);
    mTarget = UnitHandle<BattleUnit>(target);
    mTargetShaman.Reset();
    mHasTarget = target != nullptr;
    // Kept apart from the target, so a contact can still be judged by side after the target is
    // freed.
    if (target) mTargetKind = target->UnitKind();
    if (shooter) MissileName = shooter->MissileName();
    mDamage = damage;
    Launch(shooter ? shooter->MissilePos() : transform().Position());
    if (gameObject().ActiveInHierarchy()) mFlight = StartCoroutine(CoHoming());
}

void MissileController::SetupData(BattleUnit* shooter, BattleShaman* target) {
    mShooter = engine::Ref<BattleUnit>(shooter);
    mTarget.Reset();
    // Without a unit target OnTriggerEnter2D passes over units, so this shot can hit nothing but
    // the shaman.
    mHasTarget = false;
    mTargetShaman = engine::Ref<BattleShaman>(target);
    if (shooter) {
        MissileName = shooter->MissileName();
        mDamage = shooter->Damage();
    }
    Launch(shooter ? shooter->MissilePos() : transform().Position());
    // Taken after Launch, as the direction starts at the launch point. From (0, 0) to a shaman at
    // (3, 4) it becomes (0.6, 0.8) and stays so for the whole flight.
    engine::Vector3 toward = target ? target->Position() - transform().Position() : engine::Vector3{};
    toward.z = 0;
    if (target) Face(target->Position());
    if (gameObject().ActiveInHierarchy()) mFlight = StartCoroutine(CoStraight(toward.Normalized()));
}

void MissileController::SetupData(engine::Vector3 pos, BattleUnit* target, float damage, const std::string& missileName) {
    mShooter.Reset();
    mTarget = UnitHandle<BattleUnit>(target);
    mTargetShaman.Reset();
    mHasTarget = target != nullptr;
    if (target) mTargetKind = target->UnitKind();
    MissileName = missileName;
    mDamage = damage;
    Launch(pos);
    if (gameObject().ActiveInHierarchy()) mFlight = StartCoroutine(CoHoming());
}

void MissileController::Launch(engine::Vector3 from) {
    transform().SetPosition(from);
    gameObject().SetActive(true);
    // A flight left from an earlier shot would otherwise move the same object alongside the new
    // one.
    StopCoroutine(mFlight);
}

// Turns the missile to the angle of the line from the given point back to itself: a point 2 units
// to the right gives d = (-2, 0) and 180 degrees. On the point itself there is no angle, so the
// old rotation stays.
void MissileController::Face(engine::Vector3 from) {
    engine::Vector3 d = transform().Position() - from;
    if (d.x == 0 && d.y == 0) return;
    transform().localRotation = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
}

void MissileController::StepToward(engine::Vector3 point) {
    Face(point);
    engine::Vector3 at = transform().Position();
    // The missile keeps its own depth; the step runs in the plane only.
    point.z = at.z;
    transform().SetPosition(engine::Vector3::MoveTowards(at, point, kSpeed * engine::Time::DeltaTime()));
}

engine::Routine MissileController::CoHoming() {
    using ExtensionComponents::ChangeVector3Int;
    // Starting from the missile's own cell means that a target already gone on the first pass
    // counts as reached, and the missile goes back without a hit.
    engine::Vector3Int targetCell = ChangeVector3Int(transform().Position());
    engine::Vector3 targetPos = transform().Position();
    // Where a dead target was. Kept apart from its cell, so a target dying on (0, 0) is flown to as
    // well rather than taken for "no last point".
    std::optional<engine::Vector3Int> lastPoint;
    bool lastPointReached = false;
    while (true) {
        BattleUnit* target = mTarget.Get();
        if (target) {
            targetPos = target->Position();
            targetCell = ChangeVector3Int(targetPos);
        }
        // A target freed on the way is treated as dead.
        bool alive = target && !target->IsDead();
        // While the cells differ, a living target is chased frame by frame. Once it is dead or
        // freed, its last known cell becomes the fixed goal: one lost at (2.3, 1.4) is flown to at
        // (2, 1).
        if (!lastPointReached && !lastPoint && ChangeVector3Int(transform().Position()) != targetCell) {
            StepToward(targetPos);
            if (alive) {
                co_await engine::NextFrame();
                continue;
            }
            lastPoint = targetCell;
        }
        if (lastPoint) {
            StepToward(World(*lastPoint));
            engine::Vector3 at = transform().Position();
            // Exact comparison works because MoveTowards returns the goal itself once it is within
            // one step.
            if (at.x == static_cast<float>(lastPoint->x) && at.y == static_cast<float>(lastPoint->y)) {
                lastPoint.reset();
                lastPointReached = true;
            }
            co_await engine::NextFrame();
            continue;
        }
        if (alive) Deliver(target);
        BackToPool();
        co_return;
    }
}

engine::Routine MissileController::CoStraight(engine::Vector3 direction) {
    while (true) {
        const TileMapManager* board = TileMapManager::Instance.Get();
        engine::Vector3 at = transform().Position();
        bool inside = board && static_cast<float>(board->MinX()) < at.x && at.x < static_cast<float>(board->MaxX()) &&
                      static_cast<float>(board->MinY()) < at.y && at.y < static_cast<float>(board->MaxY());
        // The borders themselves count as outside, and a missing board ends the flight too.
        // Passing the shaman's cell does nothing here; the hit comes from the trigger contact.
        if (!inside) break;
        transform().SetPosition(at + direction * (kSpeed * engine::Time::DeltaTime()));
        co_await engine::NextFrame();
    }
    BackToPool();
}

void MissileController::Deliver(BattleUnit* target) {
    BattleUnit* shooter = mShooter.Get();
    // Without an impact effect the shooter, if it still exists, is passed along with the hit; the
    // effect path carries just the amount.
    if (mNextEffect.empty()) {
        if (shooter)
            target->HitDamage(shooter, mDamage);
        else
            target->HitDamage(mDamage);
        return;
    }
    if (auto* pool = EffectManager::Instance.Get())
        pool->CreateOrGetEffect(mNextEffect, target, mDamage, true);
    else
        target->HitDamage(mDamage);
}

void MissileController::OnTriggerEnter2D(engine::Collider2D* other) {
    // Once a hit has hidden the missile, a further contact does nothing.
    if (!other || !IsActiveAndEnabled()) return;
    engine::GameObject& object = other->gameObject();
    BattleUnit* shooter = mShooter.Get();
    if (auto* shaman = object.GetComponent<BattleShaman>()) {
        if (!shooter || shooter->UnitKind() != BattleUnitKind::Monster) return;
        StopCoroutine(mFlight);
        shaman->HitDamage(shooter->Damage());
        BackToPool();
        return;
    }
    auto* unit = object.GetComponent<BattleUnit>();
    // Only units of the target's side are hit; a missile flies past the others.
    if (!unit || !mHasTarget || unit->UnitKind() != mTargetKind) return;
    // Stopped first, so that the homing flight cannot deliver a second hit.
    StopCoroutine(mFlight);
    unit->HitDamage(shooter, shooter ? shooter->Damage() : mDamage);
    BackToPool();
}

void MissileController::BackToPool() {
    if (auto* pool = EffectManager::Instance.Get())
        pool->ReturnToPool(this);
    else
        gameObject().SetActive(false);
}

void MissileController::OnDisable() {
    CanvasBehaviour::OnDisable();
    mShooter.Reset();
    mTarget.Reset();
    mTargetShaman.Reset();
    // This switch makes the kept mTargetKind meaningless until the next launch sets it again.
    mHasTarget = false;
}
