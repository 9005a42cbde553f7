// The opponent's animals and the monsters of the opponent's path, on the sample arena's opponent half:
// their stats from the opponent's record, own skills, buffs and slows, upgrades, the summons given
// back, the walk to the opponent's shaman, whom they strike, and what a kill does not raise.
#include "OpponentFixture.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/EnemyStatusHelper.h"
#include "engine/Rounding.h"
#include "units/MoveController.h"

using engine::Vector3;
using engine::Vector3Int;

namespace {

constexpr int kTanker = 1000001;    // skill after 3 blows
constexpr int kAttacker = 2000001;  // skill after 3, range 2
constexpr int kHelper = 3000001;    // skill after 3, range 2, a row delay of 2
constexpr int kGrunt = 50001;       // a versus monster row

using OpponentUnitsTest = OpponentTest;

// A new opponent animal reads the opponent's formulas at battle level 0, whatever the player's
// class levels.
TEST_F(OpponentUnitsTest, StatsComeFromTheOpponentsRecordAtBattleLevelZero) {
    Versus(Opponent({{kTanker, 7}, {kAttacker, 4}}));
    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {-1, 5, 0});
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {-2, 3, 0});
    ASSERT_TRUE(tanker && attacker);
    EXPECT_EQ(tanker->UnitKind(), BattleUnitKind::EnemyAnimal);
    EXPECT_FLOAT_EQ(tanker->MaxHp(), EnemyStatusHelper::GetHpStats(tanker->ProtoData(), 7, 0));
    EXPECT_FLOAT_EQ(attacker->Damage(), EnemyStatusHelper::GetDamageStats(attacker->ProtoData(), 4, 0));
    EXPECT_EQ(tanker->transform().Parent(), &engine::GameObject::Find(MonsterManager::MONSTER_POOL)->transform());
}

// With SkillActuationCount 3: attacks and blows taken fire on the 4th, 8th and 12th events, heals
// on the 4th, 7th and 10th; the blow's skill answers the monster that struck.
TEST_F(OpponentUnitsTest, TheOwnSkillFiresAfterItsCountOfAttacksBlowsOrHeals) {
    Versus(Opponent({{kTanker, 1}, {kAttacker, 1}, {kHelper, 1}}));
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {-2, 3, 0});
    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {-1, 5, 0});
    PVPEnemyAnimalController* helper = OpponentSummon(kHelper, {-2, 4, 0});
    MonsterController* grunt = OpponentSpawn(kGrunt, {-1, 6, 0});
    ASSERT_TRUE(attacker && tanker && helper && grunt);
    EXPECT_EQ(FiringEvents(attacker, 12, [&] { AttackEvent(attacker); }), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(FiringEvents(tanker, 12, [&] { tanker->HitDamage(grunt, 1.0f); }), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(FiringEvents(helper, 10, [&] { AttackEvent(helper); }), (std::vector<int>{4, 7, 10}));
    auto* skill = tanker->GetComponent<BattleSummonSkillCalculate>();
    ASSERT_EQ(skill->mLastTargets.size(), 1u);
    EXPECT_EQ(skill->mLastTargets[0].Get(), grunt);
}

// A Tanker's own animation events do nothing (its skill counts the blows it takes); after a blow its
// hurt motion plays once and it stands in a looping "idle".
TEST_F(OpponentUnitsTest, ATankersEventsDoNothingAndItsHurtMotionEndsStandingIdle) {
    Versus(Opponent({{kTanker, 1}}));
    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {-1, 5, 0});
    MonsterController* grunt = OpponentSpawn(kGrunt, {-1, 6, 0});
    ASSERT_TRUE(tanker && grunt);
    grunt->StopForTutorial();
    EXPECT_TRUE(FiringEvents(tanker, 12, [&] { AttackEvent(tanker); }).empty());
    EXPECT_FLOAT_EQ(grunt->CurrentHp(), grunt->MaxHp());
    tanker->HitDamage(grunt, 1.0f);
    Frames(1);
    auto hurt = tanker->Skeleton()->GetCurrent(0);
    ASSERT_TRUE(hurt && hurt->Name() == "hit");
    Seconds(2);
    auto after = tanker->Skeleton()->GetCurrent(0);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Name(), "idle");
    EXPECT_TRUE(after->loop);
}

// Buffs and slows work from the delay as set up (the opponent's synergy took a whole second off)
// and come back to it; the move slow ends only strictly after its time.
TEST_F(OpponentUnitsTest, BuffsAndSlowsRunFromTheSetUpNumbersAndEndOnThem) {
    EnemyUserData enemy = Opponent({{kHelper, 1}});
    Versus(enemy);
    SynergyProto synergy;
    synergy.BuffType1 = SynergyBuffType::AttackDelayDecrease;
    synergy.CardIDs = {kHelper};
    synergy.BuffValues1 = {1.5f};
    Record().EnemyUserData.ApplySynergies = {synergy};
    PVPEnemyAnimalController* helper = OpponentSummon(kHelper, {-2, 3, 0});
    ASSERT_NE(helper, nullptr);
    ASSERT_FLOAT_EQ(helper->AttackDelay(), 1.0f);  // 2 less one whole second
    SkillProto timed;
    timed.Duration = 1;
    struct Case {
        const char* what;
        void (BattleControllerBase::*apply)(const SkillProto&, float);
        float value, during;
    };
    const Case cases[] = {{"delay buff", &BattleControllerBase::OnAttackDelayBuff, 20, 0.8f},
                          {"attack slow", &BattleControllerBase::OnAttackSlow, 50, 1.5f}};
    for (const Case& c : cases) {
        (helper->*c.apply)(timed, c.value);
        Frames(2);
        EXPECT_FLOAT_EQ(helper->AttackDelay(), c.during) << c.what;
        Seconds(1.1f);
        EXPECT_FLOAT_EQ(helper->AttackDelay(), 1.0f) << c.what;
    }
    helper->OnMoveSlow(timed, 50);
    Frames(2);
    EXPECT_FLOAT_EQ(helper->MoveSpeed(), helper->ProtoData().MoveSpeed * 0.5f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(helper->MoveSpeed(), helper->ProtoData().MoveSpeed);
}

// The damage buff and its end work from the animal's own battle level; an upgrade labels its gain.
TEST_F(OpponentUnitsTest, TheDamageBuffWorksFromTheCurrentUpgradeLevel) {
    Versus(Opponent({{kAttacker, 3}}));
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {-2, 3, 0});
    ASSERT_NE(attacker, nullptr);
    canvas->log->lines.clear();
    attacker->UpgradeAliveAnimals();
    attacker->UpgradeAliveAnimals();
    float base = EnemyStatusHelper::GetDamageStats(attacker->ProtoData(), 3, 2);
    ASSERT_FLOAT_EQ(attacker->Damage(), base);
    EXPECT_EQ(canvas->log->Count("effect ATK + "), 2);
    SkillProto buff;
    buff.Duration = 1;
    attacker->OnAttackDamageBuff(buff, 50);
    Frames(2);
    EXPECT_FLOAT_EQ(attacker->Damage(), base + static_cast<float>(engine::RoundToEven(base * 0.5f)));
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(attacker->Damage(), base);
}

// Every removal gives the opponent's shaman a summon back, those of the finish too; a heal through
// either form of HitDamage stops at the maximum.
TEST_F(OpponentUnitsTest, EachRemovalGivesASummonBackAndHealsStopAtTheMaximum) {
    Versus(Opponent({{kTanker, 1}, {kAttacker, 1}, {kHelper, 1}}));
    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {-1, 5, 0});
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {-2, 3, 0});
    ASSERT_TRUE(OpponentSummon(kHelper, {-2, 4, 0}) && tanker && attacker);
    tanker->HitDamage(10);
    tanker->HitDamage(attacker, -1000);
    EXPECT_FLOAT_EQ(tanker->CurrentHp(), tanker->MaxHp());
    enemyShaman->SetSummonCount(2);
    attacker->HitDamage(attacker->MaxHp());
    EXPECT_EQ(enemyShaman->SummonCount(), 3);
    EXPECT_EQ(enemyAnimals->AnimalCount(), 2u);
    BattleManager::RaiseFinishBattle();
    EXPECT_EQ(enemyShaman->SummonCount(), 5);
    EXPECT_EQ(enemyAnimals->AnimalCount(), 0u);
    EXPECT_EQ(EnemyAnimalManager::Instance.Get(), nullptr);
    EXPECT_EQ(events->animalDeaths, 0);  // no event: the player's animals are not touched
}

// A summon landing after the finish goes back to the pool; a card without an animal row gives its
// summon back.
TEST_F(OpponentUnitsTest, SummonsThatCannotLandGoBack) {
    Versus(Opponent({{kAttacker, 1}}));
    const CardData card = Record().EnemyUserData.HasCard.at(kAttacker);
    enemyAnimals->StartCoroutine(enemyAnimals->CoWaitLoadAnimal(card, {-2, 3, 0}));
    enemyShaman->SetSummonCount(0);
    CardData rowless;
    rowless.ID = 4242424;
    enemyAnimals->StartCoroutine(enemyAnimals->CoWaitLoadAnimal(rowless, {-2, 4, 0}));
    EXPECT_EQ(enemyShaman->SummonCount(), 1);
    enemyAnimals->FinishBattle();
    Seconds(1);
    EXPECT_EQ(enemyAnimals->AnimalCount(), 0u);
    EXPECT_EQ(enemyAnimals->PendingSummons(), 0);
}

// A target that died, and whose object came back from the pool as a new life far away, is not
// struck by the blow the Attacker had aimed at the old one.
TEST_F(OpponentUnitsTest, AnAttackerDoesNotStrikeATargetsNextLife) {
    Versus(Opponent({{kAttacker, 1}}));
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {-2, 3, 0});
    MonsterController* grunt = OpponentSpawn(kGrunt, {-1, 4, 0});
    ASSERT_TRUE(attacker && grunt);
    grunt->StopForTutorial();
    Frames(2);  // the attack routine reads its targets
    attacker->StopAllCoroutines();
    ASSERT_EQ(attacker->Targets().size(), 1u);
    grunt->HitDamage(grunt->MaxHp() * 2);
    Seconds(3);  // its death motion, then the pool
    MonsterController* again = OpponentSpawn(kGrunt, {2, 2, 0});
    ASSERT_EQ(again, grunt);  // the same object, a new life
    again->StopForTutorial();
    AttackEvent(attacker);
    Seconds(1);
    EXPECT_FLOAT_EQ(again->CurrentHp(), again->MaxHp());
}

// The Attacker looks only among the monsters of the opponent's path: a monster of the player's
// path in its reach is no target.
TEST_F(OpponentUnitsTest, AnOpponentAttackerFightsOnlyTheOpponentsMonsters) {
    Versus(Opponent({{kAttacker, 1}}), ArenaRows(), -3, 6, {"#", "#", "S"});  // the player's path at x = 0, y <= 0
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {0, 3, 0});
    ASSERT_NE(attacker, nullptr);
    // A monster of the player's path (its manager, the versus stat lists) next to it.
    monsters->CreateOrGetMonster(*DataManager::PVP_Monsters().Find(kGrunt), 1, {0, 2, 0}, MonsterType::Monster, 1);
    Seconds(1);
    ASSERT_EQ(monsters->AliveCount(), 1);
    EXPECT_TRUE(attacker->Targets().empty());
    MonsterController* grunt = OpponentSpawn(kGrunt, {-1, 4, 0});
    ASSERT_NE(grunt, nullptr);
    grunt->StopForTutorial();  // it stands in reach
    Seconds(2);
    EXPECT_LT(grunt->CurrentHp(), grunt->MaxHp());
}

// An opponent-side monster walks the opponent's board to the cell before the opponent's shaman,
// strikes only the opponent's Tankers on the way, hurts that shaman (never the player's) and dies;
// no kill of the opponent's side raises DIE_MONSTER, and its boss never shakes the camera.
TEST_F(OpponentUnitsTest, OpponentMonstersWalkToTheOpponentsShamanAndStrikeOnlyItsTankers) {
    Versus(Opponent({{kTanker, 1}, {kAttacker, 1}}));
    MonsterController* grunt = OpponentSpawn(kGrunt, {2, 2, 0});
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->UnitKind(), BattleUnitKind::EnemyMonster);
    auto* finder = grunt->GetComponent<EnemyMoveController>();
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->ReachesTarget());
    EXPECT_EQ(finder->List_TotalPos().back(), (Vector3Int{-1, 3, 0}));

    float before = enemyShaman->CurrentHp(), playerBefore = shaman->CurrentHp();
    for (int i = 0; i < 60 * 30 && !grunt->IsDead(); ++i) Frames(1);
    ASSERT_TRUE(grunt->IsDead());
    EXPECT_FLOAT_EQ(enemyShaman->CurrentHp(), before - DataManager::PVP_Monsters().Find(kGrunt)->DamageToShaman);
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), playerBefore);

    // An Attacker beside the path is passed by; a Tanker on it is struck. The boss shakes nothing.
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {0, 6, 0});
    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {-1, 5, 0});
    ASSERT_TRUE(attacker && tanker);
    attacker->StopAllCoroutines();  // it does not fight back
    std::size_t shakes = battle->ShakesAsked().size();
    MonsterController* boss = OpponentSpawn(kGrunt, {-1, 6, 0}, 1, MonsterType::EnemyBoss);
    ASSERT_NE(boss, nullptr);
    Seconds(3);
    EXPECT_FLOAT_EQ(attacker->CurrentHp(), attacker->MaxHp());
    EXPECT_LT(tanker->CurrentHp(), tanker->MaxHp());
    EXPECT_EQ(battle->ShakesAsked().size(), shakes);
    boss->HitDamage(boss->MaxHp() * 2);
    EXPECT_EQ(events->monsterDeaths, 0);
}

// A monster of the opponent's path still loading counts: a round is not over while it is on its way.
TEST_F(OpponentUnitsTest, AMonsterStillLoadingCountsOnTheOpponentsSide) {
    Versus(Opponent({{kTanker, 1}}));
    enemyMonsters->CreateOrGetMonster(*DataManager::PVP_Monsters().Find(kGrunt), 1, {2, 2, 0}, MonsterType::Monster, 1);
    EXPECT_EQ(enemyMonsters->AliveCount(), 0);
    EXPECT_EQ(UnitControls::EnemyMonsters()->MonsterCount(), 1);
    Frames(3);
    EXPECT_EQ(enemyMonsters->AliveCount(), 1);
    BattleManager::RaiseFinishBattle();
    EXPECT_EQ(UnitControls::EnemyMonsters()->MonsterCount(), 0);
}

}  // namespace

// The window tells the sides apart by their figures' marks: the player's units, the opponent's
// animals and the monsters the player fights; the monsters streaming at the opponent are of neither.
TEST_F(OpponentUnitsTest, EachSidesFiguresAreMarkedSoTheWindowTellsThemApart) {
    Versus(Opponent({{kAttacker, 1}}), ArenaRows(), -3, 6, {"#", "#", "S"});
    auto side = [](engine::Component* unit) {
        auto* skeleton = unit ? unit->GetComponentInChildren<engine::Skeleton>(true) : nullptr;
        return skeleton ? skeleton->side : engine::FigureSide::None;
    };
    PVPEnemyAnimalController* theirs = OpponentSummon(kAttacker, {0, 3, 0});
    monsters->CreateOrGetMonster(*DataManager::PVP_Monsters().Find(kGrunt), 1, {0, 2, 0}, MonsterType::Monster, 1);
    MonsterController* atThem = OpponentSpawn(kGrunt, {-1, 4, 0});
    Seconds(1);
    ASSERT_TRUE(theirs && atThem && monsters->AliveCount() == 1);
    EXPECT_EQ(side(theirs), engine::FigureSide::Opponent);
    EXPECT_EQ(side(monsters->AliveAt(0)), engine::FigureSide::Opponent);
    EXPECT_EQ(side(atThem), engine::FigureSide::None);
    AnimalController* mine = Summon(kAttacker, {0, -1, 0});
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(side(mine), engine::FigureSide::Player);
    // Each shows its own figure's picture.
    EXPECT_EQ(mine->GetComponentInChildren<engine::Skeleton>(true)->picture, mine->gameObject().Name());
}
