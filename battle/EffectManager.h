// The battle's effect and missile pool. Effects (hits, heals, freezes, spawn flashes) and missiles
// are made from the templates of the "BattleEffect" bundle and, once their users give them back,
// kept in queues by name, so a repeated effect reuses an inactive object instead of copying the
// template again. Copies sit under the scene object "EffectPool" and carry their template's name,
// so a returned object is filed under the name it was asked for.
//
// Most operations also deliver the amount the effect stands for through the target's HitDamage (a
// negative amount heals) and play the effect's sound in the Effect volume group. Heal rule: a
// negative amount reaches a player animal only when it is a Tanker; callers give negative amounts
// only to animal units. An effect that cannot be made still delivers its amount, and a missile
// that cannot be made hits its target directly.
//
// Pooled objects are taken at once; new copies are loaded asynchronously (ready on the next frame),
// except for the position form, whose caller needs the object at once. A target's position is read
// when the operation is called, also when the copy arrives later. An object returned twice is
// filed once.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "battle/BattleUnit.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

class MissileController;

class EffectManager : public CanvasBehaviour {
public:
    static inline engine::Ref<EffectManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    // An effect that follows `target` for `time` seconds, then goes back to the pool.
    void CreateOrGetEffectWithTime(BattleUnit* target, const std::string& effectName, float damage, bool isWithSound,
                                   float time);
    // An effect at the target's position; from the pool the amount lands at once, a new copy
    // delivers it (and its sound) a frame after it arrives.
    void CreateOrGetEffect(BattleUnit* target, const std::string& effectName, float damage, bool isWithSound);
    // The same with the amount and sound delayed: with no delay and a pooled object, as above
    // (no handle); otherwise a new copy always, the amount `damageDelayTime` seconds after it shows.
    std::optional<engine::Coroutine> CreateOrGetEffect(BattleUnit* target, const std::string& effectName, float damage,
                                                       bool isWithSound, float damageDelayTime);
    // An effect at a position, made at once, no amount, no sound; the caller returns it. Null when
    // the bundle has no such effect.
    engine::GameObject* CreateOrGetEffect(const std::string& effectName, engine::Vector3 pos);
    // An effect at a position; the handle ends `time` seconds after it shows.
    engine::Coroutine CreateOrGetEffect(const std::string& effectName, engine::Vector3 pos, float time, bool isWithSound);
    // An effect at the target whose amount goes through its splash area when it has one (animals
    // for an animal target, the opponent's path monsters for one of those, else the monsters),
    // else to the target alone (no heal rule); then the sound.
    engine::Coroutine CreateOrGetEffect(const std::string& effectName, BattleUnit* target, float damage, bool isWithSound);

    // Fires the shooter's missile (its MissileName) at the target.
    void CreateOrGetMissile(BattleUnit* shooter, BattleUnit* target, int damage, bool isWithSound);
    // Fires a named missile from a position, without a shooter.
    void CreateOrGetMissile(engine::Vector3 startPos, BattleUnit* target, const std::string& missileName, float damage);

    void ReturnToPool(engine::GameObject* obj);
    void ReturnToPool(MissileController* missile);

    // Inactive objects waiting under a name.
    std::size_t PooledEffects(const std::string& effectName) const;
    std::size_t PooledMissiles(const std::string& missileName) const;

    // The amount through HitDamage under the heal rule.
    static void Deliver(BattleUnit* target, float damage);

private:
    engine::GameObject* TakeEffect(const std::string& effectName);
    MissileController* TakeMissile(const std::string& missileName);
    static std::shared_ptr<const engine::Template> Template(const std::string& name);
    engine::GameObject* Copy(const std::shared_ptr<const engine::Template>& t);
    engine::GameObject* PoolParent();
    static void Place(engine::GameObject& obj, engine::Vector3 pos);
    static void PlaySound(engine::GameObject& obj);

    engine::Routine CoEffectWithTime(UnitHandle<BattleUnit> target, std::string effectName, engine::Vector3 pos,
                                     float damage, bool isWithSound, float time);
    engine::Routine CoEffect(UnitHandle<BattleUnit> target, std::string effectName, engine::Vector3 pos, float damage,
                             bool isWithSound);
    engine::Routine CoDelayedEffect(UnitHandle<BattleUnit> target, std::string effectName, engine::Vector3 pos,
                                    float damage, bool isWithSound, float delay);
    engine::Routine CoTimedEffectAt(engine::GameObject* pooled, std::string effectName, engine::Vector3 pos, float time,
                                    bool isWithSound);
    engine::Routine CoSplashOrHit(engine::GameObject* pooled, std::string effectName, UnitHandle<BattleUnit> target,
                                  engine::Vector3 pos, float damage, bool isWithSound);
    engine::Routine CoMissile(engine::Ref<BattleUnit> shooter, UnitHandle<BattleUnit> target, std::string missileName,
                              float damage, bool isWithSound);
    engine::Routine CoNamedMissile(engine::Vector3 startPos, UnitHandle<BattleUnit> target, std::string missileName,
                                   float damage);

    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> mDic_Effects;
    std::map<std::string, std::deque<engine::Ref<MissileController>>> mDic_Missiles;
    engine::Ref<engine::GameObject> mPool;
};
