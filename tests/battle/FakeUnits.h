// Stand-ins for the units and managers of units/ that the board, the effects and the missiles talk
// to: plain records of what they were told.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/BattleUnit.h"
#include "battle/UnitRosters.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Rounding.h"

// Recording doubles for battle units, the rosters that list them, and the shaman, so battle code
// can run against values a test sets directly in public fields. Damage sent to a unit is noted in
// its hits and taken off its hp, but no unit dies or leaves a roster because of it. A test makes
// units with MakeUnit or MakeAnimal and pushes them into a roster's alive list, from which that
// roster answers its queries. FakeRosters registers its rosters in the static BattleRosters when
// built and resets that on destruction, so it has to outlive the battle code that looks units up.
class FakeUnit : public BattleUnit {
public:
    BattleUnitKind kind = BattleUnitKind::Monster;
    BattleActiveType state = BattleActiveType::Idle;
    float hp = 100, maxHp = 100, damage = 10;
    std::string missile = "FX_Missile_Test";
    // Handed out by AnimalRow only while hasRow is set; otherwise callers get null, even for a
    // unit whose kind is Animal.
    AnimalProto row;
    bool hasRow = false;
    bool dot = false;
    float buff = 0;
    struct Hit {
        float damage;
        BattleUnit* attacker;  // null for the plain form
    };
    // One entry per HitDamage call, in order of arrival, whichever overload was used.
    std::vector<Hit> hits;
    int freezes = 0;
    uint32_t life = 1;  // bump it to stand for the pooled object's next life

    BattleUnitKind UnitKind() const override { return kind; }
    BattleActiveType MonsterActiveType() const override { return state; }
    float CurrentHp() const override { return hp; }
    float MaxHp() const override { return maxHp; }
    float Damage() const override { return damage; }
    const std::string& MissileName() const override { return missile; }
    // Half a unit above the position: a unit at (1, 2, 0) fires from (1, 2.5, 0).
    engine::Vector3 MissilePos() const override { return Position() + engine::Vector3{0, 0.5f, 0}; }
    const AnimalProto* AnimalRow() const override { return hasRow ? &row : nullptr; }
    // Nothing is clamped: a unit with 100 hp hit for 120 is left at -20, with its state unchanged.
    void HitDamage(float d) override {
        hits.push_back({d, nullptr});
        hp -= d;
    }
    void HitDamage(BattleUnit* attacker, float d) override {
        hits.push_back({d, attacker});
        hp -= d;
    }
    // Freezes are only counted and state stays as the test set it; the slows and buffs that follow
    // leave no trace at all.
    void OnFreeze(const SkillProto&) override { ++freezes; }
    void OnAttackSlow(const SkillProto&, float) override {}
    void OnMoveSlow(const SkillProto&, float) override {}
    void OnAttackDelayBuff(const SkillProto&, float) override {}
    void OnAttackDamageBuff(const SkillProto&, float) override {}
    bool IsGetDotDamage() const override { return dot; }
    void SetGetDotDamage(bool on) override { dot = on; }
    float IncreaseAttackBuffDamage() const override { return buff; }
    void SetIncreaseAttackBuffDamage(float v) override { buff = v; }
    uint32_t LifeNumber() const override { return life; }

    // Adds up what was dealt, not what was lost from a full bar: hits of 60 and 70 give 130
    // although maxHp is 100.
    float TotalDamage() const {
        float sum = 0;
        for (auto& h : hits) sum += h.damage;
        return sum;
    }
};

// A unit object at a position, with a 1x1 box collider (disabled unless asked).
inline FakeUnit* MakeUnit(const std::string& name, engine::Vector3 position, BattleUnitKind kind,
                          bool collider = false, engine::GameObject* parent = nullptr) {
    auto o = engine::GameObject::Create(name, parent);
    // Set before the unit is added, so anything that runs on adding it already sees the final
    // place.
    o->transform().SetPosition(position);
    auto* unit = o->AddComponent<FakeUnit>();
    unit->kind = kind;
    if (collider) o->AddComponent<engine::Collider2D>();
    return unit;
}

inline FakeUnit* MakeAnimal(const std::string& name, engine::Vector3 position, ClassType type,
                            GradeType grade = GradeType::Normal) {
    auto* unit = MakeUnit(name, position, BattleUnitKind::Animal);
    // Without this AnimalRow would answer null and the class and grade set next could not be read.
    // The other row fields keep their defaults.
    unit->hasRow = true;
    unit->row.ClassType = type;
    unit->row.GradeType = grade;
    return unit;
}

namespace fake_detail {
// x and y are rounded to a cell while z passes through as it is and takes part in the comparison,
// so the cells must carry the unit's z. A unit at (1.4, 2.6, 0) matches (1, 3, 0).
inline bool OnCells(const BattleUnit& u, const std::vector<engine::Vector3>& cells) {
    engine::Vector3 p = u.Position();
    engine::Vector3 c{static_cast<float>(engine::RoundToEven(p.x)), static_cast<float>(engine::RoundToEven(p.y)), p.z};
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}
// Tests the unrounded position with both edges included: a box from 0 to 1 takes a unit at x = 1
// but not one at 1.01. z plays no part.
inline bool InBox(const BattleUnit& u, float minX, float maxX, float minY, float maxY) {
    engine::Vector3 p = u.Position();
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}
}  // namespace fake_detail

// An animal manager over a list the test fills.
class FakeAnimalRoster : public engine::Component, public AnimalRoster {
public:
    std::vector<engine::Ref<FakeUnit>> alive;
    std::vector<engine::Vector3Int> cells;
    // Keeps the card's pointer, not a copy, so a test may only look inside it while the card still
    // exists.
    std::vector<std::pair<bool, const CardData*>> colliderCalls;

    // Rebuilt on each call in the order the test filled alive, leaving out entries whose Ref has
    // gone empty. hp is not looked at: a unit at -20 is still listed.
    std::vector<BattleUnit*> Live() const {
        std::vector<BattleUnit*> out;
        for (auto& r : alive)
            if (r) out.push_back(r.Get());
        return out;
    }
    std::size_t AnimalCount() const override { return Live().size(); }
    // Indexes the filtered list: with alive[0] gone, index 0 is the unit in alive[1]. There is no
    // range check, so i must be below AnimalCount().
    BattleUnit* AliveAnimalAt(std::size_t i) const override { return Live()[i]; }
    const std::vector<engine::Vector3Int>& GetAliveAnimalPos() override {
        // The returned reference points at this one buffer, which the next call refills; a caller
        // that wants to keep the cells must copy them.
        cells.clear();
        for (auto* u : Live()) {
            engine::Vector3 p = u->Position();
            // lround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3; z is
            // always written as 0.
            cells.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 0});
        }
        return cells;
    }
    void OnOffAnimalColliders(bool isOn, const CardData* card) override { colliderCalls.push_back({isOn, card}); }
    std::vector<BattleUnit*> GetAnimalListWithRange(const std::vector<engine::Vector3>& positions) override {
        std::vector<BattleUnit*> out;
        for (auto* u : Live())
            if (fake_detail::OnCells(*u, positions)) out.push_back(u);
        return out;
    }
    std::vector<BattleUnit*> GetAnimalOnSplash(float minX, float maxX, float minY, float maxY) override {
        std::vector<BattleUnit*> out;
        for (auto* u : Live())
            if (fake_detail::InBox(*u, minX, maxX, minY, maxY)) out.push_back(u);
        return out;
    }
    // The arguments are ignored here and in the next two queries, which return the whole live
    // list, so a test cannot use them to check how targets are picked.
    std::vector<BattleUnit*> GetAnimalForHp(int, bool) override { return Live(); }
    std::vector<BattleUnit*> GetAnimalsWithType(ClassType) override { return Live(); }
    std::vector<BattleUnit*> GetAnimalListClosedConditionPos(engine::Vector3, int, bool) override { return Live(); }
};

// Follows the same rules as FakeAnimalRoster: emptied Refs are skipped, AliveMonsterAt is
// unchecked, and the hp query returns all live units.
class FakeMonsterRoster : public engine::Component, public MonsterRoster {
public:
    std::vector<engine::Ref<FakeUnit>> alive;
    std::vector<std::pair<bool, const CardData*>> colliderCalls;

    std::vector<BattleUnit*> Live() const {
        std::vector<BattleUnit*> out;
        for (auto& r : alive)
            if (r) out.push_back(r.Get());
        return out;
    }
    int MonsterCount() const override { return static_cast<int>(Live().size()); }
    BattleUnit* AliveMonsterAt(std::size_t i) const override { return Live()[i]; }
    void OnOffAnimalColliders(bool isOn, const CardData* card) override { colliderCalls.push_back({isOn, card}); }
    std::vector<BattleUnit*> GetMonsterListWithRange(const std::vector<engine::Vector3>& positions) override {
        std::vector<BattleUnit*> out;
        for (auto* u : Live())
            if (fake_detail::OnCells(*u, positions)) out.push_back(u);
        return out;
    }
    std::vector<BattleUnit*> GetMonsterOnSplash(float minX, float maxX, float minY, float maxY) override {
        std::vector<BattleUnit*> out;
        for (auto* u : Live())
            if (fake_detail::InBox(*u, minX, maxX, minY, maxY)) out.push_back(u);
        return out;
    }
    std::vector<BattleUnit*> GetMonsterForHp(int, bool) override { return Live(); }
};

// Holds no hp, so damage is recorded and never leads to a defeat.
class FakeShaman : public BattleShaman {
public:
    std::vector<float> hits;
    void HitDamage(float d) override { hits.push_back(d); }
};

// The four managers on one object, installed for the test's battle.
struct FakeRosters {
    // Must stay the first member: members are initialised in declaration order, and the rosters
    // below are added to this object.
    engine::GameObjectPtr object = engine::GameObject::Create("Managers");
    FakeAnimalRoster* animals = object->AddComponent<FakeAnimalRoster>();
    FakeAnimalRoster* enemyAnimals = object->AddComponent<FakeAnimalRoster>();
    FakeMonsterRoster* monsters = object->AddComponent<FakeMonsterRoster>();
    FakeMonsterRoster* enemyMonsters = object->AddComponent<FakeMonsterRoster>();
    FakeRosters() {
        BattleRosters::SetAnimals(animals, animals);
        BattleRosters::SetEnemyAnimals(enemyAnimals, enemyAnimals);
        BattleRosters::SetMonsters(monsters, monsters);
        BattleRosters::SetEnemyMonsters(enemyMonsters, enemyMonsters);
    }
    // BattleRosters is shared static state, so keep one FakeRosters at a time: the reset does not
    // ask whose rosters are registered.
    ~FakeRosters() { BattleRosters::Reset(); }
};
