// A skill card applied by one side to the units its area holds: the result of the skill
// targeting, carried by APPLY_SKILL_TARGETS to the skill effects and to the battle screen (which
// spends elixir and starts the card's cool-down). BattleSkillCalculate::TemponarySkillData is this
// record. Targets are held weakly: a unit freed before its turn is passed over.
#pragma once
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "battle/BattleUnit.h"
#include "battle/SkillTargetRequest.h"
#include "engine/Ref.h"

struct SkillApplication {
    std::shared_ptr<const ::CardData> CardData;
    std::vector<UnitHandle<BattleUnit>> Targets;
    ::SkillUserType SkillUserType = ::SkillUserType::User;
};
