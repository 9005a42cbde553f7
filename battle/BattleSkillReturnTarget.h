// Skill targeting: turns a skill card used at a place by one side (SETUP_SKILL_TARGETS, raised by
// the battle screen's confirming tap or by the opponent's AI) into the units the skill acts on, and
// raises APPLY_SKILL_TARGETS with them. The units are those of the card's range cells on the sides
// its ApplyType names, the first TargetCount of them in the managers' live order. A component of
// the battle scene.
#pragma once
#include <memory>
#include <vector>

#include "battle/SkillApplication.h"
#include "battle/SkillTargetRequest.h"
#include "framework/EventRecords.h"

class BattleSkillReturnTarget : public engine::Component {
public:
    using TemponarySkillData = SkillTargetRequest;

    void Awake() override;

    // The handler of SETUP_SKILL_TARGETS: requests of another record class are ignored.
    void OnSetupSkillTargets(std::shared_ptr<Event_CommonEventArg> record);
    // Targets of the last request, then APPLY_SKILL_TARGETS.
    void ReturnToTargets();
    // The units the request's skill acts on.
    static std::vector<BattleUnit*> DecideToTarget(const SkillTargetRequest& request);

    std::shared_ptr<const SkillTargetRequest> mLastTemponaryData;
};
