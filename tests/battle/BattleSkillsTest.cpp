/*
 * Checks card, summoned-unit and monster skills against fake units and rosters, without a battle
 * being started. The fixture builds the managers and skill components and installs fake rosters
 * for both sides. Card skills are set off by raising an event with ready-made targets, the other
 * skills by calling their component on a unit. Skills may spread over time, so a test runs frames
 * and then reads what the units, the rosters and the manager's list of shakes recorded. Frame
 * arithmetic takes 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>

#include "BattleFlowFixture.h"
#include "FakeUnits.h"
#include "battle/BattleCameraController.h"
#include "battle/BattleMonsterSkillCalculate.h"
#include "battle/BattleSkillCalculate.h"
#include "battle/BattleSkillReturnTarget.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/EffectManager.h"
#include "battle/StatusHelper.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

namespace {

// A unit that also notes the frame of every hit.
class TimedUnit : public FakeUnit {
public:
    // Runs parallel to the base class's hits: the poison test reads hitFrames[i] as the frame of
    // hits[i], so one entry has to be added per hit.
    std::vector<uint64_t> hitFrames;
    void HitDamage(float d) override {
        hitFrames.push_back(engine::Time::FrameCount());
        FakeUnit::HitDamage(d);
    }
    // Both overloads are overridden so that a hit is timed whichever way it is delivered. The
    // qualified base call then records the damage without dispatching back to this class.
    void HitDamage(BattleUnit* attacker, float d) override {
        hitFrames.push_back(engine::Time::FrameCount());
        FakeUnit::HitDamage(attacker, d);
    }
};

// Creates a unit at full health, with hp and maxHp both set to the given value. The position
// doubles as the cell that skill targeting looks at.
TimedUnit* Unit(const std::string& name, engine::Vector3 at, BattleUnitKind kind, float hp = 100,
                ClassType type = ClassType::Attacker) {
    auto o = engine::GameObject::Create(name);
    o->transform().SetPosition(at);
    auto* unit = o->AddComponent<TimedUnit>();
    unit->kind = kind;
    unit->hp = unit->maxHp = hp;
    // Only the two animal kinds get a row with a class, so for monsters the type argument has no
    // effect.
    if (kind == BattleUnitKind::Animal || kind == BattleUnitKind::EnemyAnimal) {
        unit->hasRow = true;
        unit->row.ClassType = type;
    }
    return unit;
}

// The managers' hit-point query as the units answer it: ascending by current hit points (ties in
// list order), reversed when descending, the last `count` kept.
std::vector<BattleUnit*> ByHp(std::vector<BattleUnit*> units, int count, bool descending) {
    // The sort must be stable: units with equal hit points keep their list order, which the test
    // with two monsters of 80 depends on.
    std::stable_sort(units.begin(), units.end(), [](BattleUnit* a, BattleUnit* b) { return a->CurrentHp() < b->CurrentHp(); });
    if (descending) std::reverse(units.begin(), units.end());
    // Dropping from the front keeps the tail. For 50, 80a, 80b and a count of 2, ascending leaves
    // 80a, 80b; descending is first 80b, 80a, 50 and leaves 80a, 50. A list no longer than count
    // is returned whole.
    if (static_cast<int>(units.size()) > count) units.erase(units.begin(), units.end() - count);
    return units;
}
class SortingMonsters : public FakeMonsterRoster {
public:
    std::vector<BattleUnit*> GetMonsterForHp(int count, bool descending) override { return ByHp(Live(), count, descending); }
};
// A roster that notes what a skill asked for and answers simply: the first `count` live units in
// list order. The position is ignored, so a test decides who is "nearest" by the order in which it
// fills the list.
class NearestAnimals : public FakeAnimalRoster {
public:
    struct Ask {
        int count;
        bool attackersFirst;
    };
    std::vector<Ask> asked;
    // The answer of GetLowHpAnimal. It stays null, meaning no weakest Tanker, until a test sets
    // it.
    BattleUnit* lowTanker = nullptr;
    std::vector<BattleUnit*> GetAnimalListClosedConditionPos(engine::Vector3, int count, bool attackersFirst) override {
        asked.push_back({count, attackersFirst});
        auto units = Live();
        if (static_cast<int>(units.size()) > count) units.resize(static_cast<std::size_t>(count));
        return units;
    }
    std::vector<BattleUnit*> GetAnimalForHp(int count, bool descending) override { return ByHp(Live(), count, descending); }
    BattleUnit* GetLowHpAnimal() override { return lowTanker; }
};

// Catches APPLY_SKILL_TARGETS.
class ApplyListener : public engine::Component {
public:
    std::vector<std::shared_ptr<SkillApplication>> seen;
    void Awake() override {
        // At the skill effects' own level: only the first level present hears an event.
        EventManager::Register<&ApplyListener::OnApply>(this, GAME_EVENT::APPLY_SKILL_TARGETS);
    }
    void OnApply(std::shared_ptr<Event_CommonEventArg> record) {
        // The pointer form of any_cast yields null on a different payload type instead of
        // throwing, so such an event is passed over.
        if (auto* a = std::any_cast<std::shared_ptr<SkillApplication>>(&record->arg2)) seen.push_back(*a);
    }
};

// Hits that moved hit points (an effect shown for a freeze or a slow delivers 0).
int Struck(const FakeUnit* unit) {
    // Heals arrive as negative damage and count here as well, since the test is for non-zero
    // rather than positive.
    return static_cast<int>(std::count_if(unit->hits.begin(), unit->hits.end(), [](const auto& h) { return h.damage != 0; }));
}

// Fills in just the id and level. The cast shares ownership of the card, so a temporary can be
// passed straight in.
std::shared_ptr<const CardData> Card(int id, int level = 1) {
    auto card = std::make_shared<CardData>();
    card->ID = id;
    card->Level = level;
    return card;
}

}  // namespace

// Holds the scene that the skill tests share. A fresh one is built for each test, so shakes,
// roster questions and recorded events start out empty.
class BattleSkillsTest : public ::testing::Test {
protected:
    BattleSkillsTest() {
        // There is no battle info because the tests drive the skill components directly rather
        // than through a battle flow.
        h->game->SetBattleInfo(nullptr);
        auto effects = engine::GameObject::Create("EffectPool");
        effects->AddComponent<EffectManager>();
        auto managerObject = engine::GameObject::Create("BattleManager");
        managerObject->AddComponent<BattleCameraController>();
        manager = managerObject->AddComponent<BattleManager>();
        auto skillObject = engine::GameObject::Create("BattleSkill");
        skillObject->AddComponent<BattleSkillReturnTarget>();
        skillObject->AddComponent<BattleSkillCalculate>();
        // The listener sits on the same object as the skill components, which puts it on the level
        // where the event is heard.
        listener = skillObject->AddComponent<ApplyListener>();
        auto rosters = engine::GameObject::Create("Rosters");
        animals = rosters->AddComponent<NearestAnimals>();
        enemyAnimals = rosters->AddComponent<NearestAnimals>();
        monsters = rosters->AddComponent<SortingMonsters>();
        enemyMonsters = rosters->AddComponent<SortingMonsters>();
        // One fake fills both arguments of each setter, so whichever of the two a skill goes
        // through, the test sees the question in a single place.
        BattleRosters::SetAnimals(animals, animals);
        BattleRosters::SetEnemyAnimals(enemyAnimals, enemyAnimals);
        BattleRosters::SetMonsters(monsters, monsters);
        BattleRosters::SetEnemyMonsters(enemyMonsters, enemyMonsters);
        keep = {effects, managerObject, skillObject, rosters};
    }
    // Casts a card on targets as the targeting would.
    void Cast(std::shared_ptr<const CardData> card, const std::vector<BattleUnit*>& targets,
              SkillUserType user = SkillUserType::User) {
        // Skips target selection and raises the event that selection would end with, so a test
        // names its targets exactly, including dead ones or none.
        auto application = std::make_shared<SkillApplication>();
        application->CardData = std::move(card);
        application->SkillUserType = user;
        for (auto* t : targets) application->Targets.emplace_back(t);
        EventManager::performNewCommonEventArg(GAME_EVENT::APPLY_SKILL_TARGETS, application);
    }
    // A running total for the whole test, not a count since the last cast: three shakes and then
    // one more read as 4.
    int Shakes() const { return static_cast<int>(manager->ShakesAsked().size()); }
    void Frames(int n) { h->RunFrames(n); }

    // The initializer runs before the constructor body, so the engine exists when the objects are
    // created. Members are destroyed in reverse order, so `keep` lets go of its objects before the
    // harness goes; keep this one declared first.
    std::unique_ptr<FlowHarness> h = std::make_unique<FlowHarness>();
    BattleManager* manager = nullptr;
    ApplyListener* listener = nullptr;
    NearestAnimals* animals = nullptr;
    NearestAnimals* enemyAnimals = nullptr;
    SortingMonsters* monsters = nullptr;
    SortingMonsters* enemyMonsters = nullptr;
    std::vector<engine::GameObjectPtr> keep;
};

// ---- skill targeting ----

TEST_F(BattleSkillsTest, TargetingTakesTheSidesItsApplyTypeNamesAndKeepsTheFirstTargetCount) {
    // 9001: a Both fire ball on a cross of cells, three targets at every tier.
    h->LoadTablesWith({{"skill", "9001,320001,321001,10,1,2,0,1/1/1,1,2,3/3/3,3,0,0,Icon,FX_Skill_1003,0,1,8,0\n"
                                 "9002,320001,321001,10,1,2,0,1/1/1,1,1,5/5/5,3,0,0,Icon,FX_Skill_1003,0,1,8,0\n"}});
    auto a0 = Unit("a0", {0, 0, 0}, BattleUnitKind::Animal), a1 = Unit("a1", {1, 0, 0}, BattleUnitKind::Animal);
    auto m0 = Unit("m0", {0, 1, 0}, BattleUnitKind::Monster), m1 = Unit("m1", {-1, 0, 0}, BattleUnitKind::Monster);
    auto m2 = Unit("m2", {0, -1, 0}, BattleUnitKind::Monster);
    auto e0 = Unit("e0", {0, 0, 0}, BattleUnitKind::EnemyMonster);
    // The order of these lists matters, because the expected targets below follow it.
    animals->alive = {engine::Ref<FakeUnit>(a0), engine::Ref<FakeUnit>(a1)};
    monsters->alive = {engine::Ref<FakeUnit>(m0), engine::Ref<FakeUnit>(m1), engine::Ref<FakeUnit>(m2)};
    enemyMonsters->alive = {engine::Ref<FakeUnit>(e0)};

    // Cast by the opponent, a Both skill still strikes the player's side: animals first.
    auto both = BattleSkillReturnTarget::DecideToTarget(SkillTargetRequest(Card(9001), engine::Vector3{0, 0, 0}, SkillUserType::Enemy));
    // Five units lie on the cross (a0, a1, m0, m1, m2) and the row allows three, so m1 and m2 are
    // cut. e0 stands on the aimed cell too but is not on the side struck.
    EXPECT_EQ(both, (std::vector<BattleUnit*>{a0, a1, m0}));
    auto mine = BattleSkillReturnTarget::DecideToTarget(SkillTargetRequest(Card(9002), engine::Vector3{0, 0, 0}, SkillUserType::User));
    // Up to five targets are allowed but only three monsters are there. The animals in range are
    // left out, as this row's apply type names monsters.
    EXPECT_EQ(mine, (std::vector<BattleUnit*>{m0, m1, m2}));
    auto theirs = BattleSkillReturnTarget::DecideToTarget(SkillTargetRequest(Card(9002), engine::Vector3{0, 0, 0}, SkillUserType::Enemy));
    // The same row cast by the opponent turns to the opponent's own monsters, unlike the Both
    // skill above.
    EXPECT_EQ(theirs, (std::vector<BattleUnit*>{e0}));

    // Through the events; an aim with nobody in range still answers, with an empty list.
    auto far = std::make_shared<SkillTargetRequest>(Card(9001), engine::Vector3{20, 20, 0}, SkillUserType::User);
    EventManager::performNewCommonEventArg(GAME_EVENT::SETUP_SKILL_TARGETS, far);
    // Read with no frame run in between: the request and the answer to it are both handled within
    // the call that raises the first event.
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_TRUE(listener->seen[0]->Targets.empty());
    EXPECT_EQ(listener->seen[0]->CardData->ID, 9001);
}

// ---- card skills ----

TEST_F(BattleSkillsTest, AFireBallStrikesOneTargetAfterAnotherAndAThunderBoltAllAtOnce) {
    std::vector<TimedUnit*> units = {Unit("m0", {0, 0, 0}, BattleUnitKind::Monster), Unit("m1", {1, 0, 0}, BattleUnitKind::Monster),
                                     Unit("m2", {2, 0, 0}, BattleUnitKind::Monster)};
    // A vector of TimedUnit pointers does not convert to one of BattleUnit pointers, so the list
    // is copied. `units` stays around for reading the hit frames.
    std::vector<BattleUnit*> targets(units.begin(), units.end());
    Cast(Card(1003), targets);  // fire ball: a shake and a strike per target, 0.2 s apart
    // One second, well past the two pauses of 0.2 s between three targets.
    Frames(60);
    EXPECT_EQ(Shakes(), 3);
    for (auto* u : units) ASSERT_EQ(u->hitFrames.size(), 1u);
    // 0.2 s apart (a wait ends on the first frame at or past its time).
    EXPECT_NEAR(static_cast<double>(units[1]->hitFrames[0] - units[0]->hitFrames[0]), 12, 1);
    // 0.2 s at 60 frames a second is 12 frames, give or take the one on which the wait ends.
    EXPECT_NEAR(static_cast<double>(units[2]->hitFrames[0] - units[1]->hitFrames[0]), 12, 1);
    // The expected damage comes from the same SkillValue the game uses, so changed table numbers
    // do not break a test about timing.
    EXPECT_FLOAT_EQ(units[0]->TotalDamage(), static_cast<float>(BattleSkillCalculate::SkillValue(*Card(1003), SkillUserType::User)));

    Cast(Card(1002), targets);  // thunder bolt: one shake, every strike in one frame
    Frames(60);
    EXPECT_EQ(Shakes(), 4);
    // Index 1 is the thunder bolt's hit, as index 0 belongs to the fire ball. Comparing the first
    // target with the last shows there was no pause on the way.
    EXPECT_EQ(units[0]->hitFrames[1], units[2]->hitFrames[1]);
}

TEST_F(BattleSkillsTest, AHealCardHealsTankersByItsValueAndBatAttackHealsTheWeakestTanker) {
    auto tanker = Unit("tanker", {0, 0, 0}, BattleUnitKind::Animal, 500, ClassType::Tanker);
    auto helper = Unit("helper", {1, 0, 0}, BattleUnitKind::Animal, 500, ClassType::Helper);
    int heal = BattleSkillCalculate::SkillValue(*Card(1001), SkillUserType::User);
    // Guards the checks below: with a heal of 0, a missing effect could not be told from a working
    // one.
    ASSERT_GT(heal, 0);
    Cast(Card(1001), {tanker, helper});
    Frames(10);
    ASSERT_EQ(tanker->hits.size(), 1u);
    // Healing travels the same way as damage, with the sign turned round: a heal of 30 arrives as
    // a hit of -30.
    EXPECT_FLOAT_EQ(tanker->hits[0].damage, static_cast<float>(-heal));
    EXPECT_TRUE(helper->hits.empty());  // the effect pool's heal rule: only Tankers take heals

    auto monster = Unit("m", {3, 0, 0}, BattleUnitKind::Monster);
    Cast(Card(1008), {monster});  // no weakest Tanker: damage, no heal
    Frames(30);
    EXPECT_EQ(monster->hits.size(), 1u);
    EXPECT_EQ(tanker->hits.size(), 1u);
    animals->lowTanker = tanker;
    Cast(Card(1008), {monster});
    Frames(30);
    int value = BattleSkillCalculate::SkillValue(*Card(1008), SkillUserType::User);
    ASSERT_EQ(tanker->hits.size(), 2u);
    // Half of the skill value, in integer arithmetic before the conversion to float: a value of 25
    // would heal 12, not 12.5.
    EXPECT_FLOAT_EQ(tanker->hits[1].damage, -static_cast<float>(value * 50 / 100));
}

TEST_F(BattleSkillsTest, PoisonTicksFromTheFirstFrameAndStopsOnADeadTargetOrItsNextLife) {
    // 1009: DotAttackCount 4 over Duration 4: ticks at 0, 1, 2 and 3 s of the unnerfed statistic.
    auto monster = Unit("m", {0, 0, 0}, BattleUnitKind::Monster, 1000);
    auto dying = Unit("d", {1, 0, 0}, BattleUnitKind::Monster, 1000);
    auto reborn = Unit("r", {2, 0, 0}, BattleUnitKind::Monster, 1000);
    Cast(Card(1009), {monster, dying, reborn});
    // Long enough for the first tick to reach all three units, so the changes below fall between
    // the first tick and the second.
    Frames(2);
    dying->state = BattleActiveType::Dead;  // after its first tick
    // A pooled unit keeps its address from one use to the next. The life number is what tells them
    // apart, so the poison must not follow the unit into its new life.
    ++reborn->life;                          // taken from its pool again after its first tick
    // Five seconds, while the last tick is due at three: a fifth tick would have time to land and
    // fail the count.
    Frames(300);
    // Taken straight from the statistics and not from SkillValue, since the ticks go without the
    // side's nerf.
    const float tick = StatusHelper::GetDamageStats(*DataManager::Skills().Find(1009), 1);
    std::vector<float> dot;
    std::vector<uint64_t> frames;
    // Ticks are told from other hits by their amount. The index is kept so the matching frame can
    // be taken from hitFrames.
    for (std::size_t i = 0; i < monster->hits.size(); ++i)
        if (std::fabs(monster->hits[i].damage - tick) < 1e-4f) {
            dot.push_back(monster->hits[i].damage);
            frames.push_back(monster->hitFrames[i]);
        }
    ASSERT_EQ(dot.size(), 4u);
    EXPECT_EQ(frames[1] - frames[0], 60u);
    EXPECT_EQ(frames[3] - frames[0], 180u);
    int dyingTicks = 0;
    // The comparison yields a bool, which adds 1 for a hit of the tick's size and 0 for any other.
    for (const auto& hit : dying->hits) dyingTicks += std::fabs(hit.damage - tick) < 1e-4f;
    EXPECT_EQ(dyingTicks, 1);
    int rebornTicks = 0;
    for (const auto& hit : reborn->hits) rebornTicks += std::fabs(hit.damage - tick) < 1e-4f;
    EXPECT_EQ(rebornTicks, 1);
}

TEST_F(BattleSkillsTest, EachCastKeepsItsOwnCardWhileALaterOneRuns) {
    std::vector<TimedUnit*> first = {Unit("a", {0, 0, 0}, BattleUnitKind::Monster, 1000), Unit("b", {1, 0, 0}, BattleUnitKind::Monster, 1000),
                                     Unit("c", {2, 0, 0}, BattleUnitKind::Monster, 1000)};
    auto other = Unit("o", {5, 0, 0}, BattleUnitKind::Monster, 1000);
    Cast(Card(1003), {first[0], first[1], first[2]});  // a fire ball still pausing between targets
    // After one frame the fire ball still has targets ahead of it, so the next cast comes in the
    // middle of its run.
    Frames(1);
    // Another skill at another level: if casts shared one current card, the fire ball's remaining
    // targets would be struck with this card's value.
    Cast(Card(1002, 3), {other});  // a thunder bolt of another level meanwhile
    Frames(60);
    const float fire = static_cast<float>(BattleSkillCalculate::SkillValue(*Card(1003), SkillUserType::User));
    // Equality with a single strike's value rules out a second hit as well as one of the wrong
    // size.
    for (auto* u : first) EXPECT_FLOAT_EQ(u->TotalDamage(), fire) << u->gameObject().Name();
    EXPECT_EQ(Shakes(), 4);  // three of the fire ball, one of the thunder bolt
    Cast(Card(1003), {});
    Frames(30);
    EXPECT_EQ(Shakes(), 4);  // nobody to strike: nothing at all
}

TEST_F(BattleSkillsTest, TheSkillValueTakesEachSidesNerfAndRoundsHalvesToEven) {
    const auto& settings = DataManager::GameSettings();
    const SkillProto& fire = *DataManager::Skills().Find(1003);
    float stat = StatusHelper::GetDamageStats(fire, 1);
    // Under the default rounding mode nearbyint takes halves to the even neighbour, 2.5 to 2 and
    // 3.5 to 4, where std::round would give 3 and 4.
    EXPECT_EQ(BattleSkillCalculate::SkillValue(*Card(1003), SkillUserType::User),
              static_cast<int>(std::nearbyint(stat * settings.PVPSkillNerf)));
    // The same card and statistic, but the opponent's side has its own factor in the settings.
    EXPECT_EQ(BattleSkillCalculate::SkillValue(*Card(1003), SkillUserType::Enemy),
              static_cast<int>(std::nearbyint(stat * settings.PVPEnemySkillNerf)));
}

// ---- summoned-unit skills ----

TEST_F(BattleSkillsTest, HighHpPercentDamageStrikesTheStrongestMonstersInListOrder) {
    auto caster = Unit("caster", {0, 0, 0}, BattleUnitKind::Animal);
    auto* skills = caster->gameObject().AddComponent<BattleSummonSkillCalculate>();
    auto m50 = Unit("m50", {1, 0, 0}, BattleUnitKind::Monster, 50), m80a = Unit("m80a", {2, 0, 0}, BattleUnitKind::Monster, 80);
    auto m80b = Unit("m80b", {3, 0, 0}, BattleUnitKind::Monster, 80);
    // The two monsters with 80 hit points are tied, so their order in this list is what decides
    // the order of the strikes.
    monsters->alive = {engine::Ref<FakeUnit>(m50), engine::Ref<FakeUnit>(m80a), engine::Ref<FakeUnit>(m80b)};
    skills->ActuationSummonSkill(5162, {m50}, SummonTargetList::Monsters);  // type 16, TargetCount 2, 8 %
    Frames(10);
    // m50 was handed over as the target and is still not hit: this skill picks its victims through
    // the roster's hit-point query. Two of three are kept, and the weakest falls out.
    EXPECT_TRUE(m50->hits.empty());
    ASSERT_EQ(m80a->hits.size(), 1u);
    EXPECT_FLOAT_EQ(m80a->hits[0].damage, 6);  // 80 x 8 / 100 = 6.4
    EXPECT_EQ(m80b->hits.size(), 1u);
    // Not later rather than strictly earlier, because both strikes may fall in the same frame.
    EXPECT_LE(m80a->hitFrames[0], m80b->hitFrames[0]);
}

TEST_F(BattleSkillsTest, SelfTargetedSkillsActOncePerLiveTargetAndTheOpponentBuffsItsOwnAttackers) {
    auto caster = Unit("caster", {0, 0, 0}, BattleUnitKind::Animal);
    // Makes the percentage easy to read: 10 % of 100 is 10 for each application, so two live
    // targets give 20 and counting the dead one would give 30.
    caster->damage = 100;
    auto* skills = caster->gameObject().AddComponent<BattleSummonSkillCalculate>();
    auto a = Unit("a", {1, 0, 0}, BattleUnitKind::Animal), b = Unit("b", {2, 0, 0}, BattleUnitKind::Animal);
    auto dead = Unit("dead", {3, 0, 0}, BattleUnitKind::Animal);
    dead->state = BattleActiveType::Dead;
    skills->ActuationSummonSkill(5141, {a, b, dead}, SummonTargetList::PlayerAnimals);  // AddHeal 10 %
    EXPECT_FLOAT_EQ(caster->buff, 20);  // twice: once per live target

    auto enemy = Unit("enemy", {0, 5, 0}, BattleUnitKind::EnemyAnimal);
    auto* enemySkills = enemy->gameObject().AddComponent<BattleSummonSkillCalculate>();
    auto e1 = Unit("e1", {1, 5, 0}, BattleUnitKind::EnemyAnimal), e2 = Unit("e2", {2, 5, 0}, BattleUnitKind::EnemyAnimal);
    // Different damage values show that each attacker is buffed from its own: 10 % of 50 is 5 and
    // 10 % of 30 is 3.
    e1->damage = 50;
    e2->damage = 30;
    enemyAnimals->alive = {engine::Ref<FakeUnit>(e1), engine::Ref<FakeUnit>(e2)};
    // An empty list still lets the skill act, because it finds its attackers through the roster.
    // That differs from passing no list at all, as the last call here does.
    enemySkills->ActuationSummonSkill_PVP(5151, std::vector<BattleUnit*>{}, SummonTargetList::EnemyMonsters);  // 10 %
    EXPECT_FLOAT_EQ(e1->buff, 5);
    EXPECT_FLOAT_EQ(e2->buff, 3);
    EXPECT_FLOAT_EQ(a->buff, 0);
    enemySkills->ActuationSummonSkill_PVP(5151, std::nullopt, SummonTargetList::EnemyMonsters);  // no list: nothing
    // A second buff would have brought this to 10.
    EXPECT_FLOAT_EQ(e1->buff, 5);
}

TEST_F(BattleSkillsTest, AMeteorStrikesEveryFourTenthsAndShakesSixTenthsAfterEachStrike) {
    auto caster = Unit("caster", {0, 0, 0}, BattleUnitKind::Animal);
    auto* skills = caster->gameObject().AddComponent<BattleSummonSkillCalculate>();
    std::vector<TimedUnit*> m = {Unit("m0", {1, 0, 0}, BattleUnitKind::Monster, 500), Unit("m1", {2, 0, 0}, BattleUnitKind::Monster, 400),
                                 Unit("m2", {3, 0, 0}, BattleUnitKind::Monster, 300), Unit("m3", {4, 0, 0}, BattleUnitKind::Monster, 600)};
    // The dead unit is in the target list on purpose, to show that the skill checks the state of a
    // target before striking it.
    m[3]->state = BattleActiveType::Dead;  // never struck, and no pause for it
    monsters->alive = {engine::Ref<FakeUnit>(m[0]), engine::Ref<FakeUnit>(m[1]), engine::Ref<FakeUnit>(m[2])};
    // Taken before the call, since the shakes below are measured from the moment of use.
    const uint64_t start = engine::Time::FrameCount();
    skills->ActuationSummonSkill(5253, std::vector<BattleUnit*>{m[0], m[1], m[2], m[3]}, SummonTargetList::PlayerAnimals);
    // True before any frame has run: the use counts as running from the call itself.
    EXPECT_TRUE(skills->IsSkillRunning());
    // The last shake is due at frame 84 (two pauses of 24 and the 36 after the strike), so 120
    // frames see the whole skill through.
    Frames(120);
    EXPECT_FALSE(skills->IsSkillRunning());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(m[static_cast<std::size_t>(i)]->hits.size(), 1u) << i;
    EXPECT_TRUE(m[3]->hits.empty());
    // 0.4 s is 24 frames.
    EXPECT_NEAR(static_cast<double>(m[1]->hitFrames[0] - m[0]->hitFrames[0]), 24, 1);
    EXPECT_NEAR(static_cast<double>(m[2]->hitFrames[0] - m[1]->hitFrames[0]), 24, 1);
    const auto& shakes = manager->ShakesAsked();
    ASSERT_EQ(shakes.size(), 3u);
    // The shakes are expected at frames 36, 60 and 84. Each wait may end a frame late and the
    // delays add up, so the tolerance grows from 1 to 3 frames.
    for (int i = 0; i < 3; ++i) {
        // Each 0.6 s after its strike, the strikes 0.4 s apart.
        EXPECT_NEAR(static_cast<double>(shakes[static_cast<std::size_t>(i)].frame - start), 36 + 24 * i, 1 + i);
        EXPECT_EQ(shakes[static_cast<std::size_t>(i)].type, CameraShake::Low);
    }
}

TEST_F(BattleSkillsTest, ANewUseStopsOnlyAUseStillRunning) {
    auto caster = Unit("caster", {0, 0, 0}, BattleUnitKind::Animal);
    auto* skills = caster->gameObject().AddComponent<BattleSummonSkillCalculate>();
    auto poisoned = Unit("p", {1, 0, 0}, BattleUnitKind::Monster, 1000);
    skills->ActuationSummonSkill(5091, poisoned);  // poison: 3 ticks over 3 s, the use itself done at once
    // The ticks go on without the use that started them, which is why a later use has nothing to
    // stop.
    EXPECT_FALSE(skills->IsSkillRunning());
    auto other = Unit("o", {2, 0, 0}, BattleUnitKind::Monster, 1000);
    skills->ActuationSummonSkill(5111, other);  // a later use while the ticks run
    // 200 frames cover ticks at 0, 1 and 2 s, and the 3 s mark as well.
    Frames(200);
    EXPECT_EQ(Struck(poisoned), 3);  // every tick of the finished use landed

    std::vector<TimedUnit*> m = {Unit("m0", {3, 0, 0}, BattleUnitKind::Monster), Unit("m1", {4, 0, 0}, BattleUnitKind::Monster),
                                 Unit("m2", {5, 0, 0}, BattleUnitKind::Monster)};
    skills->ActuationSummonSkill(5253, std::vector<BattleUnit*>{m[0], m[1], m[2]}, SummonTargetList::PlayerAnimals);
    // Shorter than the 24 frames between strikes, so the second and third targets are still
    // waiting when the next use comes.
    Frames(5);
    ASSERT_TRUE(skills->IsSkillRunning());
    skills->ActuationSummonSkill(5111, other);  // stops the meteor still pausing
    Frames(120);
    // Without the stop, both would have been struck well within these 120 frames. m[0] is not
    // checked, as its strike may come before the stop.
    EXPECT_EQ(Struck(m[1]), 0);
    EXPECT_EQ(Struck(m[2]), 0);
}

// ---- monster skills ----

TEST_F(BattleSkillsTest, MonsterSkillsClearOrFreezeTheNearestAnimalsOfTheirSide) {
    auto boss = Unit("boss", {0, 0, 0}, BattleUnitKind::Monster);
    auto* skills = boss->gameObject().AddComponent<BattleMonsterSkillCalculate>();
    Frames(1);  // the component finds its borrowed rows when it starts
    auto a = Unit("a", {1, 0, 0}, BattleUnitKind::Animal), b = Unit("b", {2, 0, 0}, BattleUnitKind::Animal);
    animals->alive = {engine::Ref<FakeUnit>(a), engine::Ref<FakeUnit>(b)};
    skills->PlayingSkill(MonsterSkillType::Summon_Clear_3, MonsterType::Boss);
    Frames(5);
    ASSERT_EQ(Struck(a), 1);
    // 2147483648 is 2 to the 31st, which is what the largest 32-bit int becomes as a float,
    // because a float cannot hold 2147483647 exactly.
    EXPECT_FLOAT_EQ(a->hits[0].damage, 2147483648.0f);
    // The skill asks for three and gets the two there are; a short answer is simply used as it is.
    EXPECT_EQ(Struck(b), 1);
    EXPECT_EQ(Shakes(), 1);
    EXPECT_EQ(manager->ShakesAsked()[0].type, CameraShake::Middle);
    ASSERT_EQ(animals->asked.size(), 1u);
    EXPECT_EQ(animals->asked[0].count, 3);
    EXPECT_FALSE(animals->asked[0].attackersFirst);

    skills->PlayingSkill(MonsterSkillType::Summon_Ice_5, MonsterType::Boss);
    // No frame is run before these checks: the roster is asked and the freeze applied within the
    // call.
    EXPECT_EQ(animals->asked.back().count, 5);
    EXPECT_TRUE(animals->asked.back().attackersFirst);
    EXPECT_EQ(a->freezes, 1);

    auto theirs = Unit("e", {1, 5, 0}, BattleUnitKind::EnemyAnimal);
    enemyAnimals->alive = {engine::Ref<FakeUnit>(theirs)};
    // The boss's type picks the side: an EnemyBoss turns to the opponent's animals, though it is
    // the same component on the same unit.
    skills->PlayingSkill(MonsterSkillType::Summon_Clear_1, MonsterType::EnemyBoss);
    Frames(5);
    EXPECT_EQ(Struck(theirs), 1);
    EXPECT_EQ(enemyAnimals->asked.back().count, 1);
    // Still the one strike from the first skill. The freeze added no damage, and the opponent's
    // boss did not reach this side.
    EXPECT_EQ(Struck(a), 1);
}

TEST_F(BattleSkillsTest, WithoutTheBorrowedRowsMonsterSkillsOnlyShake) {
    DataAssets assets;
    // Loads the sample tables into a local set of assets just to get at the text of the skill
    // table, which is then filtered line by line.
    ASSERT_TRUE(DataManager::LoadDataAssets(FlowHarness::SampleTables(), assets).ok);
    std::string skills;
    std::size_t start = 0;
    const std::string& text = assets["skill"];
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start + 1);
        // With a start position of 0, rfind can match nowhere but at the beginning of the line.
        // The comma keeps longer ids with the same first digits from matching.
        if (line.rfind("1004,", 0) != 0 && line.rfind("1010,", 0) != 0) skills += line;  // no ice, no meteor card
    }
    // The filtered text goes in as the whole skill table, since adding rows could not take two
    // away. This must come before the component starts, because that is when it looks for them.
    h->LoadTablesWith({}, {{"skill", skills}});
    auto boss = Unit("boss", {0, 0, 0}, BattleUnitKind::Monster);
    auto* calc = boss->gameObject().AddComponent<BattleMonsterSkillCalculate>();
    auto a = Unit("a", {1, 0, 0}, BattleUnitKind::Animal);
    animals->alive = {engine::Ref<FakeUnit>(a)};
    Frames(1);
    calc->PlayingSkill(MonsterSkillType::Summon_Ice_3, MonsterType::Boss);
    calc->PlayingSkill(MonsterSkillType::Summon_Clear_1, MonsterType::Boss);
    Frames(5);
    // Checks for no hits at all, where Struck would let a hit of 0 from an effect go by.
    EXPECT_TRUE(a->hits.empty());
    EXPECT_EQ(a->freezes, 0);
    // One shake from each of the two skills: the shake does not depend on the borrowed rows.
    EXPECT_EQ(Shakes(), 2);
}
