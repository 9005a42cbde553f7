/*
 * Shows battle effects and missiles and delivers the damage or heal that belongs to them. Idle
 * objects wait in queues by name; a request takes one from there or, in most forms, waits a frame
 * and copies the bundle template. The object is then placed, sounded and its hit delivered.
 * Routines hold the target as a UnitHandle and ask it again after each wait, so a unit that went
 * meanwhile is not struck. An object stays out of its queue until ReturnToPool files it again.
 */
#include "battle/EffectManager.h"

#include <algorithm>

#include "battle/BattleEffectCatalogue.h"
#include "battle/BattleEffectSplash.h"
#include "battle/EffectController.h"
#include "battle/MissileController.h"
#include "engine/BundleTemplates.h"
#include "engine/Log.h"
#include "framework/BundleNames.h"
#include "framework/SoundManager.h"

void EffectManager::Awake() {
    CanvasBehaviour::Awake();
    Instance = engine::Ref<EffectManager>(this);
    BattleEffectCatalogue::EnsureInstalled();
}

void EffectManager::OnDestroy() {
    CanvasBehaviour::OnDestroy();
    // Clears the shared reference when it points here or already reads empty; if another manager
    // has taken the place since, its reference stays.
    if (Instance.Get() == this || !Instance) Instance.Reset();
}

// ---- the pools ------------------------------------------------------------------------------

engine::GameObject* EffectManager::TakeEffect(const std::string& effectName) {
    // Hands out the object that has waited longest and removes it from the queue, so no other
    // request can get it until it is returned. With a destroyed object, A and B queued, the first
    // entry is dropped, A is returned and B remains. The object is still inactive; Place wakes it.
    auto found = mDic_Effects.find(effectName);
    if (found == mDic_Effects.end()) return nullptr;
    auto& queue = found->second;
    while (!queue.empty()) {
        engine::GameObject* obj = queue.front().Get();
        queue.pop_front();
        if (obj) return obj;  // one destroyed by its user is skipped
    }
    return nullptr;
}

MissileController* EffectManager::TakeMissile(const std::string& missileName) {
    auto found = mDic_Missiles.find(missileName);
    if (found == mDic_Missiles.end()) return nullptr;
    auto& queue = found->second;
    while (!queue.empty()) {
        MissileController* missile = queue.front().Get();
        queue.pop_front();
        if (missile) return missile;
    }
    return nullptr;
}

void EffectManager::ReturnToPool(engine::GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    // The queue is chosen by the object's own name, so an effect is found again only by a request
    // for exactly that name. The first return under a name creates its queue.
    auto& queue = mDic_Effects[obj->Name()];
    // A second return is ignored: the pool would hand the object out twice.
    bool filed = std::any_of(queue.begin(), queue.end(), [obj](const auto& r) { return r.Get() == obj; });
    if (filed)
        engine::Log::Warning("EffectManager: '" + obj->Name() + "' was returned twice; kept once");
    else
        queue.emplace_back(obj);
    // Runs after a repeated return too. Deactivating also makes an EffectController forget its
    // unit and its elapsed time, so the next user starts clean.
    obj->SetActive(false);
}

void EffectManager::ReturnToPool(MissileController* missile) {
    if (!missile || missile->IsDestroyed()) return;
    // Missiles are filed by their MissileName field, not by the object's name as effects are.
    auto& queue = mDic_Missiles[missile->MissileName];
    bool filed = std::any_of(queue.begin(), queue.end(), [missile](const auto& r) { return r.Get() == missile; });
    if (filed)
        engine::Log::Warning("EffectManager: missile '" + missile->MissileName + "' was returned twice; kept once");
    else
        queue.emplace_back(missile);
    missile->gameObject().SetActive(false);
}

std::size_t EffectManager::PooledEffects(const std::string& effectName) const {
    auto found = mDic_Effects.find(effectName);
    // Counts queue entries as they lie, including those whose object has been destroyed, so a
    // count above zero does not promise that TakeEffect finds something.
    return found == mDic_Effects.end() ? 0 : found->second.size();
}

std::size_t EffectManager::PooledMissiles(const std::string& missileName) const {
    auto found = mDic_Missiles.find(missileName);
    return found == mDic_Missiles.end() ? 0 : found->second.size();
}

engine::GameObject* EffectManager::PoolParent() {
    // The parent is held by a Ref: once it is destroyed the Ref reads empty, and the object is
    // looked up by name or created again.
    if (auto* pool = mPool.Get()) return pool;
    engine::GameObject* pool = engine::GameObject::Find("EffectPool");
    if (!pool) pool = engine::GameObject::Create("EffectPool").get();
    mPool = engine::Ref<engine::GameObject>(pool);
    return pool;
}

std::shared_ptr<const engine::Template> EffectManager::Template(const std::string& name) {
    return engine::BundleTemplates::Load(BundleNames::Battle_Effect, name);
}

engine::GameObject* EffectManager::Copy(const std::shared_ptr<const engine::Template>& t) {
    // A missing template gives a null copy, so callers need to test only the object.
    if (!t) return nullptr;
    auto copy = engine::Instantiate(t, PoolParent());
    return copy.get();
}

void EffectManager::Place(engine::GameObject& obj, engine::Vector3 pos) {
    // Scale and position are set while a pooled object is still inactive, so it does not show for
    // a moment where its last use left it.
    obj.transform().localScale = engine::Vector3::One();
    obj.transform().localPosition = pos;
    obj.SetActive(true);
}

void EffectManager::PlaySound(engine::GameObject& obj) {
    auto* effect = obj.GetComponent<EffectController>();
    auto* sound = SoundManager::Instance.Get();
    // An effect without an EffectController, or a battle without a sound manager, stays silent.
    if (effect && sound) sound->PlaySound(effect->AudioClip(), SoundManager::VolumnGroup::Effect);
}

void EffectManager::Deliver(BattleUnit* target, float damage) {
    if (!target) return;
    // Heal rule: of the player's animals only Tankers take heals.
    if (damage < 0 && target->UnitKind() == BattleUnitKind::Animal && !target->IsTankerAnimal()) return;
    target->HitDamage(damage);
}

// ---- effects on a unit ----------------------------------------------------------------------

void EffectManager::CreateOrGetEffectWithTime(BattleUnit* target, const std::string& effectName, float damage,
                                              bool isWithSound, float time) {
    if (!target) return;
    // The position is read now, because the unit may be gone by the time a new copy arrives.
    StartCoroutine(CoEffectWithTime(UnitHandle<BattleUnit>(target), effectName, target->Position(), damage,
                                    isWithSound, time));
}

engine::Routine EffectManager::CoEffectWithTime(UnitHandle<BattleUnit> target, std::string effectName,
                                                engine::Vector3 pos, float damage, bool isWithSound, float time) {
    engine::GameObject* obj = TakeEffect(effectName);
    if (!obj) {
        co_await engine::NextFrame();  // a new copy arrives on the next frame
        obj = Copy(Template(effectName));
    }
    if (obj && !target.Get()) {
        // The object is filed rather than dropped, so the copy just made serves the next request.
        ReturnToPool(obj);  // its unit went while the copy was on its way
        obj = nullptr;
    }
    if (obj) {
        Place(*obj, pos);
        // Comes after Place, once the object is active, because deactivation wipes the follow. The
        // target was checked just above, so the follow starts with a real unit.
        if (auto* effect = obj->GetComponent<EffectController>()) effect->SetupEffectInfo(target.Get(), time);
        if (isWithSound) PlaySound(*obj);
    }
    // The hit does not depend on the picture: it lands even when no effect could be made. Deliver
    // ignores a null unit.
    Deliver(target.Get(), damage);
}

void EffectManager::CreateOrGetEffect(BattleUnit* target, const std::string& effectName, float damage, bool isWithSound) {
    if (!target) return;
    // With a pooled object everything happens inside this call and the hit has landed on return.
    // Otherwise CoEffect delivers it two frames later, or one frame later when no copy could be
    // made.
    if (engine::GameObject* obj = TakeEffect(effectName)) {
        Place(*obj, target->Position());
        if (isWithSound) PlaySound(*obj);
        Deliver(target, damage);
        return;
    }
    StartCoroutine(CoEffect(UnitHandle<BattleUnit>(target), effectName, target->Position(), damage, isWithSound));
}

engine::Routine EffectManager::CoEffect(UnitHandle<BattleUnit> target, std::string effectName, engine::Vector3 pos,
                                        float damage, bool isWithSound) {
    co_await engine::NextFrame();  // a new copy arrives on the next frame
    engine::GameObject* obj = Copy(Template(effectName));
    if (obj) {
        Place(*obj, pos);
        co_await engine::NextFrame();
        // The object was active during the extra frame and may have been destroyed in it, so it is
        // checked again before use.
        if (isWithSound && !obj->IsDestroyed()) PlaySound(*obj);
    }
    Deliver(target.Get(), damage);
}

std::optional<engine::Coroutine> EffectManager::CreateOrGetEffect(BattleUnit* target, const std::string& effectName,
                                                                  float damage, bool isWithSound, float damageDelayTime) {
    if (!target) return std::nullopt;
    // With no delay and something in the pool, the plain form does the work and the caller gets no
    // coroutine to wait on. A delay, or an empty pool, goes through CoDelayedEffect.
    if (damageDelayTime <= 0 && PooledEffects(effectName) > 0) {
        CreateOrGetEffect(target, effectName, damage, isWithSound);
        return std::nullopt;
    }
    return StartCoroutine(CoDelayedEffect(UnitHandle<BattleUnit>(target), effectName, target->Position(), damage,
                                          isWithSound, damageDelayTime));
}

engine::Routine EffectManager::CoDelayedEffect(UnitHandle<BattleUnit> target, std::string effectName,
                                               engine::Vector3 pos, float damage, bool isWithSound, float delay) {
    // Always a new copy: the pool is not used here.
    co_await engine::NextFrame();  // a new copy arrives on the next frame
    engine::GameObject* obj = Copy(Template(effectName));
    if (obj) Place(*obj, pos);
    // The effect is already visible during this wait; sound and damage follow together. With a
    // delay of 0.5 it appears on the next frame and strikes half a second after that.
    co_await engine::WaitForSeconds(delay);
    if (isWithSound && obj && !obj->IsDestroyed()) PlaySound(*obj);
    Deliver(target.Get(), damage);
}

// ---- effects at a position ------------------------------------------------------------------

engine::GameObject* EffectManager::CreateOrGetEffect(const std::string& effectName, engine::Vector3 pos) {
    engine::GameObject* obj = TakeEffect(effectName);
    // Unlike the other forms this one copies at once, without waiting a frame, because the caller
    // gets the object itself back. It is null when the template cannot be loaded.
    if (!obj) obj = Copy(Template(effectName));
    if (obj) Place(*obj, pos);
    return obj;
}

engine::Coroutine EffectManager::CreateOrGetEffect(const std::string& effectName, engine::Vector3 pos, float time,
                                                   bool isWithSound) {
    // TakeEffect runs in this call, so a pooled object is reserved before the routine gets it.
    return StartCoroutine(CoTimedEffectAt(TakeEffect(effectName), effectName, pos, time, isWithSound));
}

engine::Routine EffectManager::CoTimedEffectAt(engine::GameObject* pooled, std::string effectName, engine::Vector3 pos,
                                               float time, bool isWithSound) {
    engine::GameObject* obj = pooled;
    if (!obj) {
        co_await engine::NextFrame();  // a new copy arrives on the next frame
        obj = Copy(Template(effectName));
    }
    if (obj) {
        Place(*obj, pos);
        if (isWithSound) PlaySound(*obj);
    }
    // Keeps the routine alive for the effect's duration, so whoever awaits it goes on when the
    // time is up, even if no object could be made.
    co_await engine::WaitForSeconds(time);
}

// ---- splash or single hit -------------------------------------------------------------------

engine::Coroutine EffectManager::CreateOrGetEffect(const std::string& effectName, BattleUnit* target, float damage,
                                                   bool isWithSound) {
    // Without a target the effect still plays, at the zero position.
    engine::Vector3 pos = target ? target->Position() : engine::Vector3{};
    return StartCoroutine(
        CoSplashOrHit(TakeEffect(effectName), effectName, UnitHandle<BattleUnit>(target), pos, damage, isWithSound));
}

engine::Routine EffectManager::CoSplashOrHit(engine::GameObject* pooled, std::string effectName,
                                             UnitHandle<BattleUnit> target, engine::Vector3 pos, float damage,
                                             bool isWithSound) {
    engine::GameObject* obj = pooled;
    if (!obj) {
        co_await engine::NextFrame();  // a new copy arrives on the next frame
        obj = Copy(Template(effectName));
    }
    if (obj) Place(*obj, pos);
    auto* splash = obj ? obj->GetComponent<BattleEffectSplash>() : nullptr;
    if (splash) {
        // This kind stands when the target has gone during the wait, so a splash still goes off at
        // the remembered position.
        SplashTargetType kind = SplashTargetType::Monster;
        if (BattleUnit* t = target.Get()) {
            if (t->UnitKind() == BattleUnitKind::Animal) kind = SplashTargetType::Animal;
            if (t->UnitKind() == BattleUnitKind::EnemyMonster) kind = SplashTargetType::EnemyMonster;
        }
        // A splash effect takes over the whole hit; the target is struck directly only when the
        // effect has no splash component or could not be made.
        splash->OnSplashDamage(kind, damage);
    } else if (BattleUnit* t = target.Get()) {
        t->HitDamage(damage);
    }
    if (isWithSound && obj) PlaySound(*obj);
}

// ---- missiles -------------------------------------------------------------------------------

void EffectManager::CreateOrGetMissile(BattleUnit* shooter, BattleUnit* target, int damage, bool isWithSound) {
    if (!shooter) return;
    // The missile's name is copied now, while the shooter is surely there. The shooter travels in
    // a plain Ref, which empties only when it is freed, while the target's handle also empties
    // when the unit is set up for a new life.
    StartCoroutine(CoMissile(engine::Ref<BattleUnit>(shooter), UnitHandle<BattleUnit>(target), shooter->MissileName(),
                             static_cast<float>(damage), isWithSound));
}

engine::Routine EffectManager::CoMissile(engine::Ref<BattleUnit> shooter, UnitHandle<BattleUnit> target,
                                         std::string missileName, float damage, bool isWithSound) {
    MissileController* missile = TakeMissile(missileName);
    if (!missile) {
        co_await engine::NextFrame();  // a new copy arrives on the next frame
        engine::GameObject* obj = Copy(Template(missileName));
        missile = obj ? obj->GetComponent<MissileController>() : nullptr;
        if (obj && !missile) {
            engine::Log::Error("EffectManager: '" + missileName + "' is no missile");
            // The object has no missile component, so it goes to the effect queues, which also
            // deactivates it. The hit then lands through the branch below.
            ReturnToPool(obj);
        }
    }
    if (!missile) {
        // The missile cannot be made: its hit still lands, as a direct hit.
        if (BattleUnit* t = target.Get()) t->HitDamage(shooter.Get(), damage);
        co_return;
    }
    // A shooter freed during the wait cancels the shot: the missile goes back to its queue and no
    // hit lands.
    if (!shooter) {
        ReturnToPool(missile);
        co_return;
    }
    auto& t = missile->transform();
    // Only x and y go back to 1 and z is kept: a scale of 2, -1, 0.5 becomes 1, 1, 0.5.
    t.localScale = {1, 1, t.localScale.z};
    // The target is asked again here and may be null if it went while the copy was on its way.
    missile->SetupData(shooter.Get(), target.Get(), damage);
    if (isWithSound) {
        auto* sound = SoundManager::Instance.Get();
        if (sound) sound->PlaySound(missile->mAudioClip, SoundManager::VolumnGroup::Effect);
    }
}

void EffectManager::CreateOrGetMissile(engine::Vector3 startPos, BattleUnit* target, const std::string& missileName,
                                       float damage) {
    StartCoroutine(CoNamedMissile(startPos, UnitHandle<BattleUnit>(target), missileName, damage));
}

engine::Routine EffectManager::CoNamedMissile(engine::Vector3 startPos, UnitHandle<BattleUnit> target,
                                              std::string missileName, float damage) {
    MissileController* missile = TakeMissile(missileName);
    if (!missile) {
        co_await engine::NextFrame();  // a new copy arrives on the next frame
        engine::GameObject* obj = Copy(Template(missileName));
        missile = obj ? obj->GetComponent<MissileController>() : nullptr;
    }
    if (!missile) {
        // No shooter is known in this form, so the direct hit names no attacker.
        if (BattleUnit* t = target.Get()) t->HitDamage(damage);
        co_return;
    }
    missile->transform().localScale = engine::Vector3::One();
    // ReturnToPool files a missile under its MissileName, so that field has to match the name
    // asked for here if the missile is to be found again.
    missile->SetupData(startPos, target.Get(), damage, missileName);
}
