// What the battle board, the effects, the missiles and the skills see of a unit on the board and of
// the player's shaman. The unit kinds themselves (player and opponent animals, monsters, the
// shamans) live in units/ and derive from these; battle/ never names them, so it reaches a unit
// only through this face, and its tests use small fakes.
//
// A unit is a component on its figure's object: its world position is that object's, and a
// collider on it is what missiles touch and taps hit. Hold a unit across frames as a
// Ref<BattleUnit>, never as a pointer: a unit can be freed between two frames; hold a target as a
// UnitHandle, which also lets go once the pooled unit dies or starts its next life.
#pragma once
#include <cstdint>
#include <string>

#include "data/UnitRows.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

// A unit's state; the values are fixed (they name animations, see SpineManager).
enum class BattleActiveType { Idle = 0, Move = 1, Attack = 2, Skill = 3, Dead = 4, Born = 5 };

// Which kind of unit this is: the player's animal (AnimalController), a monster of the player's
// path (MonsterController), an opponent animal (PVPEnemyAnimalController) or a monster of the
// opponent's path (EnemyMonsterController).
enum class BattleUnitKind { Animal = 0, Monster = 1, EnemyAnimal = 2, EnemyMonster = 3 };

class BattleUnit : public engine::Component {
public:
    virtual BattleUnitKind UnitKind() const = 0;
    // The unit state (mActiveType); Dead once the unit has died.
    virtual BattleActiveType MonsterActiveType() const = 0;
    virtual float CurrentHp() const = 0;
    virtual float MaxHp() const = 0;
    // The amount of one attack (one heal, for a Helper) as it stands now.
    virtual float Damage() const = 0;
    // Name of the unit's missile and hit effect in the "BattleEffect" bundle, also its pool name.
    virtual const std::string& MissileName() const = 0;
    // World position of the missile launch point (the unit's own position when it has none).
    virtual engine::Vector3 MissilePos() const = 0;
    // The animal row of a player or opponent animal (its class and grade); null for monsters and
    // for animals made without a row.
    virtual const AnimalProto* AnimalRow() const { return nullptr; }

    // A hit of `damage`; a negative amount heals. The second form names the attacker.
    virtual void HitDamage(float damage) = 0;
    virtual void HitDamage(BattleUnit* attacker, float damage) = 0;

    // Skill records: a freeze, and the four slows and buffs with their strength.
    virtual void OnFreeze(const SkillProto& skill) = 0;
    virtual void OnAttackSlow(const SkillProto& skill, float value) = 0;
    virtual void OnMoveSlow(const SkillProto& skill, float value) = 0;
    virtual void OnAttackDelayBuff(const SkillProto& skill, float value) = 0;
    virtual void OnAttackDamageBuff(const SkillProto& skill, float value) = 0;

    // A damage-over-time effect of the battle core runs on the unit.
    virtual bool IsGetDotDamage() const = 0;
    virtual void SetGetDotDamage(bool on) = 0;
    // Bonus added to each attack and heal of an animal (mIsIncreaseAttackBuffDamage); the battle
    // core adds to it. Monsters have none.
    virtual float IncreaseAttackBuffDamage() const { return 0; }
    virtual void SetIncreaseAttackBuffDamage(float /*value*/) {}

    // Changed at every set-up: a pooled unit's new life is another life. Holders across frames keep
    // the life they saw (UnitHandle) so that they never strike the new life as the old one.
    virtual uint32_t LifeNumber() const { return 0; }

    engine::Vector3 Position() const { return transform().Position(); }
    bool IsDead() const { return MonsterActiveType() == BattleActiveType::Dead; }
    // A player animal whose row is a Tanker.
    bool IsTankerAnimal() const {
        const AnimalProto* row = AnimalRow();
        return UnitKind() == BattleUnitKind::Animal && row && row->ClassType == ClassType::Tanker;
    }
};

// A unit held across frames with the life it was in when taken: empty once the unit is freed or
// has been set up again (taken from its pool for a new life).
template <typename T>
class UnitHandle {
public:
    UnitHandle() = default;
    UnitHandle(T* unit) : mRef(unit), mLife(unit ? unit->LifeNumber() : 0) {}
    T* Get() const {
        T* unit = mRef.Get();
        return unit && unit->LifeNumber() == mLife ? unit : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = UnitHandle(); }
    bool operator==(const UnitHandle& other) const { return mRef == other.mRef && mLife == other.mLife; }

private:
    engine::Ref<T> mRef;
    uint32_t mLife = 0;
};

// The player's shaman as missiles see it: monsters' missiles that touch it hurt it.
class BattleShaman : public engine::Component {
public:
    virtual void HitDamage(float damage) = 0;
    engine::Vector3 Position() const { return transform().Position(); }
};
