// The skills of monsters: a component on a boss monster's object. When the monster fires its skill
// it calls PlayingSkill: the clear skills kill the 1, 3 or 5 animals nearest to it, the ice skills
// freeze the 3, 5 or 7 nearest (Attackers first), and the camera shakes. Monster skills borrow the
// effect, duration and freeze of the first ice card skill and the effect of the first meteor card
// skill of the skills table; without the row a skill needs, it only shakes the camera.
#pragma once
#include <optional>
#include <vector>

#include "battle/BattleUnit.h"
#include "battle/UnitControls.h"
#include "data/UnitRows.h"
#include "engine/Ref.h"

class BattleMonsterSkillCalculate : public engine::Component {
public:
    void Start() override;

    void PlayingSkill(MonsterSkillType type, MonsterType monsterType);
    void CalculateSkills();

    MonsterSkillType mSkillType = MonsterSkillType::None;
    std::vector<UnitHandle<BattleUnit>> mList_Targets;
    std::optional<SkillProto> mIceSkillProto;
    std::optional<SkillProto> mMeteorSkillProto;

private:
    void FindSkillRows();
    bool mRowsFound = false;
};
