// The effects of skill cards: on APPLY_SKILL_TARGETS, for every target in order, the skill's effect
// through the effect pool (which also deals the damage or heal) and the skill's special action — a
// freeze, a slow, a buff, a heal of the weakest Tanker, damage over time, camera shakes — with short
// pauses between targets for the skills that strike one after another. A component of the battle
// scene, used by the player's screen and the opponent's AI alike.
//
// Each cast keeps its own card, value and side to its end, so a second cast while the first is
// still pausing between targets changes nothing of the first.
#pragma once
#include <memory>

#include "battle/SkillApplication.h"
#include "data/UnitRows.h"
#include "engine/Routine.h"
#include "framework/EventRecords.h"

class BattleSkillCalculate : public engine::Component {
public:
    using TemponarySkillData = SkillApplication;

    void Awake() override;

    // The handler of APPLY_SKILL_TARGETS: records of another class are ignored.
    void OnApplySkillTargets(std::shared_ptr<Event_CommonEventArg> record);

    // The skill value of a card for a side: its damage statistic at the card's level times the
    // side's versus nerf (every mode), rounded to the nearest integer, halves to even.
    static int SkillValue(const CardData& card, SkillUserType user);

    std::shared_ptr<const SkillApplication> mLastSkillData;
    std::shared_ptr<const CardData> mLastSelectedCard;

private:
    engine::Routine CoApplySkillToTarget(std::shared_ptr<const SkillApplication> application);
    // DotAttackCount ticks spread over Duration, the first at once, while the target lives.
    engine::Routine CoDamageDot(UnitHandle<BattleUnit> target, SkillProto skill, float tick);
    engine::Routine CoWaitDelayShake(float time, CameraShake shake);
};
