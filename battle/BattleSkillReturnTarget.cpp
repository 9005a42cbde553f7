/*
 * Chooses the units a skill card acts on and passes them on by event. A request comes in by event
 * and is kept as the last one; ReturnToTargets reads it back, so it does nothing before a first
 * request. The choice gathers candidates from the rosters and then cuts the list to the skill's
 * target count.
 */
#include "battle/BattleSkillReturnTarget.h"

#include <any>

#include "battle/BattleGeometry.h"
#include "battle/UnitRosters.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

void BattleSkillReturnTarget::Awake() {
    EventManager::Register<&BattleSkillReturnTarget::OnSetupSkillTargets>(this, GAME_EVENT::SETUP_SKILL_TARGETS);
}

void BattleSkillReturnTarget::OnSetupSkillTargets(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record) return;
    const auto* request = std::any_cast<std::shared_ptr<SkillTargetRequest>>(&record->arg2);
    if (!request || !*request) return;
    mLastTemponaryData = *request;
    ReturnToTargets();
}

void BattleSkillReturnTarget::ReturnToTargets() {
    if (!mLastTemponaryData) return;
    auto application = std::make_shared<SkillApplication>();
    application->CardData = mLastTemponaryData->CardData;
    application->SkillUserType = mLastTemponaryData->UserType;
    for (BattleUnit* unit : DecideToTarget(*mLastTemponaryData)) application->Targets.emplace_back(unit);
    // Raised even when no unit was found, with an empty list. The payload must stay a shared_ptr
    // to a non-const SkillApplication, the exact type the receiving handler casts to.
    EventManager::performNewCommonEventArg(GAME_EVENT::APPLY_SKILL_TARGETS, application);
}

std::vector<BattleUnit*> BattleSkillReturnTarget::DecideToTarget(const SkillTargetRequest& request) {
    std::vector<BattleUnit*> candidates;
    const SkillProto* skill = request.CardData ? request.CardData->SkillProto() : nullptr;
    if (!skill) return candidates;
    const std::vector<engine::Vector3> cells = ExtensionComponents::GetVector3WithRangeType(request);
    // Rosters are named from the player's view, so an opponent's cast reads the Enemy rosters in
    // the one-sided cases below.
    const bool enemy = request.UserType == SkillUserType::Enemy;
    auto append = [&candidates](const std::vector<BattleUnit*>& units) {
        candidates.insert(candidates.end(), units.begin(), units.end());
    };
    switch (skill->ApplyType) {
        case SkillApplyType::Both:
            // The player's side, whoever casts it.
            if (auto* animals = BattleRosters::Animals()) append(animals->GetAnimalListWithRange(cells));
            // Monsters come after the animals, so the cut below drops them first: 3 animals and 4
            // monsters with a count of 5 leave all 3 animals and 2 monsters.
            if (auto* monsters = BattleRosters::Monsters()) append(monsters->GetMonsterListWithRange(cells));
            break;
        case SkillApplyType::Monster:
            if (auto* monsters = enemy ? BattleRosters::EnemyMonsters() : BattleRosters::Monsters())
                append(monsters->GetMonsterListWithRange(cells));
            break;
        case SkillApplyType::Animal:
            if (auto* animals = enemy ? BattleRosters::EnemyAnimals() : BattleRosters::Animals())
                append(animals->GetAnimalListWithRange(cells));
            break;
    }
    const int keep = skill->TargetCount();
    // Also keeps a negative count from becoming a huge size in the cast below.
    if (keep <= 0) return {};
    if (static_cast<int>(candidates.size()) > keep) candidates.resize(static_cast<std::size_t>(keep));
    return candidates;
}
