// The monsters of the opponent's path in a versus battle: the second stream of monsters, walking the
// opponent's board toward the opponent's shaman, that the AI's animals defend against. It is the
// player's monster manager on the other side: the same pool, loading, live list, counting (loads on
// their way included) and queries; what it answers for its side differs. Its monsters
// (EnemyMonsterController) take their stats from the versus stat lists (EnemyStatusHelper), strike
// only the opponent's Tankers, hurt the opponent's shaman at the end of their path, never shake the
// camera and never respawn; a kill raises no DIE_MONSTER; the skill reach is measured from the
// opponent's shaman. No pre-battle item is read here.
#pragma once
#include "units/MonsterManager.h"

class EnemyMonsterManager : public MonsterManager {
public:
    static inline engine::Ref<EnemyMonsterManager> Instance;

    void FindTargets(const MonsterController& monster, int targetCount, std::vector<UnitHandle<AnimalUnit>>& out) override;
    std::optional<engine::Vector3> ShamanPosition() const override;
    void StrikeShaman(float damage) override;
    bool ShakesCamera(MonsterType /*type*/) const override { return false; }
    std::string TracePrefix() const override { return "opponent "; }

protected:
    void Install() override;
    void Uninstall() override;
    bool ReadStats(const MonsterProto& row, int level, int increaseValue, MonsterData& data) const override;
    MonsterController* AddMonster(engine::GameObject& made) override;
    bool CountsKills() const override { return false; }
    bool Respawns() const override { return false; }
};
