// Rows of what fights: animals, monsters, skills and the account level.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/ListCell.h"
#include "data/TableEnums.h"

struct AnimalProto {
    int ID = 0;
    int Name = 0;
    int Desc = 0;
    ::ClassType ClassType = ::ClassType::Tanker;
    ::GradeType GradeType = ::GradeType::Normal;
    int Level = 0;
    std::string ResourcesName;
    std::string EffectName;
    float MaxHP = 0;
    float AttackDamage = 0;
    int AttackRange = 0;
    int AttackCount = 0;
    int TargetCount = 0;
    float AttackDelay = 0;
    float MoveSpeed = 0;
    int NeedElixir = 0;
    ::MoveType MoveType = ::MoveType::Ground;
    ::AttackType AttackType = ::AttackType::Ground;
    ListCell<int> SkillID;
    int SkillActuationCount = 0;
    ::DisplayType DisplayType = ::DisplayType::Show;
    ::DisplayType SoulEffectType = ::DisplayType::Show;
    ::SplashType SplashType = ::SplashType::Possible;
    ::AttributeType AttributeType = ::AttributeType::Animal;
};

struct MonsterProto {
    int ID = 0;
    ::ClassType ClassType = ::ClassType::Tanker;
    int Level = 0;
    std::string ResourcesName;
    std::string EffectName;
    float MaxHP = 0;
    float AttackDamage = 0;
    float AttackRange = 0;
    float AttackCount = 0;
    float MoveSpeed = 0;
    int TargetCount = 0;
    float AttackDelay = 0;
    ::MoveType MoveType = ::MoveType::Ground;
    ::AttackType AttackType = ::AttackType::Ground;
    float Scale = 0;
    int DamageToShaman = 0;
    MonsterSkillType SkillType = MonsterSkillType::None;
    float SkillDelay = 0;
    float DelayAfterSkill = 0;
    float RevivalTime = 0;
};

// A monster of player-versus-player battles; same columns, its own table.
struct MonsterPVPProto : MonsterProto {};

struct SkillProto {
    int ID = 0;
    int Name = 0;
    int Desc = 0;
    float Damage = 0;
    int Level = 0;
    ::SkillType SkillType = ::SkillType::None;
    ::GradeType GradeType = ::GradeType::Normal;
    ListCell<int> mRangeType;  // a SkillRangeType per tier
    SkillTargetType TargetType = SkillTargetType::Unit;
    SkillApplyType ApplyType = SkillApplyType::Animal;
    ListCell<int> mTargetCount;  // per tier
    int NeedElixir = 0;
    int DotAttackCount = 0;
    float Duration = 0;
    std::string IconName;
    std::string EffectName;
    SkillUseType UseType = SkillUseType::Card;
    CameraShake ShakeType = CameraShake::None;
    int CoolDown = 0;
    SkillPercentType PercentType = SkillPercentType::Value;

    // Range shape and target count follow the tier of the player's own card of this skill
    // (tier 0 when the player has none). The player model installs the level lookup.
    using OwnedCardLevelLookup = std::function<std::optional<int>(int cardId)>;
    static void SetOwnedCardLevelLookup(OwnedCardLevelLookup lookup);
    int RangeType() const;
    int TargetCount() const;
    int RangeTypeAtTier(int tier) const;
    int TargetCountAtTier(int tier) const;
    int CurrentTier() const;
};

// One account level; the table is keyed by Level, not ID.
struct StatProto {
    int ID = 0;
    int Level = 0;
    int Hp = 0;
    int BattleUpgrade = 0;
    float NextExp = 0;
};
