#include "UnitFixture.h"
#include "battle/BattleGeometry.h"

using engine::Vector3;

namespace {

constexpr int kGrunt = 10101;    // melee, 60 hp, 8 damage, speed 0.8, delay 1.5, 50 to the shaman
constexpr int kSpitter = 10104;  // ranged (2)
constexpr int kBoss = 10111;
constexpr int kTanker = 1000001;    // 400 hp
constexpr int kAttacker = 2000001;  // range 2

class MonsterTest : public UnitTest {
protected:
    // A straight path: the shaman at (0, 0), the path up to (0, 5), side cells at x = 1.
    void StraightBoard(std::shared_ptr<BattleInfoBase> record = nullptr) {
        Battle(record ? record : StageRecord(), {"#o", "#o", "#o", "#o", "#o", "So"});
    }
    static engine::TrackEntry Entry(const engine::SkeletonData& data, const char* name) {
        engine::TrackEntry entry;
        entry.animation = data.Find(name);
        return entry;
    }
};

TEST_F(MonsterTest, AMonsterWalksItsPathFightsATankerInRangeAndStrikesTheShamanFromTheLastCell) {
    StraightBoard();
    MonsterController* grunt = Spawn(kGrunt, {0, 5, 0});
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->MovePositionCount(), 4u);  // (0,4) .. (0,1): it stops before the shaman's cell
    AnimalController* tanker = Summon(kTanker, {0, 1, 0});
    ASSERT_NE(tanker, nullptr);
    float shamanHp = shaman->CurrentHp();
    // On (0, 2) the tanker is in range: the grunt stands and strikes it again and again.
    Seconds(12);
    EXPECT_EQ(ExtensionComponents::ChangeVector3Int(grunt->Position()), (engine::Vector3Int{0, 2, 0}));
    EXPECT_LT(tanker->CurrentHp(), tanker->MaxHp());
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), shamanHp);
    // Without the tanker it walks on and strikes the shaman once, from (0, 1).
    tanker->OnDead();
    Seconds(6);
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), shamanHp - 50);
    EXPECT_TRUE(grunt->IsDead());
    EXPECT_EQ(events->monsterDeaths, 1);
    EXPECT_EQ(monsters->MonsterCount(), 0);
}

TEST_F(MonsterTest, OutsideReverseBattlesOnlyTankersAreStruck) {
    StraightBoard();
    MonsterController* spitter = Spawn(kSpitter, {0, 5, 0});
    AnimalController* attacker = Summon(kAttacker, {1, 4, 0});
    ASSERT_TRUE(spitter && attacker);
    std::vector<UnitHandle<AnimalUnit>> targets;
    animals->GetPossibleAttackAnimal(*spitter, 3, targets);
    EXPECT_TRUE(targets.empty());
    AnimalController* tanker = Summon(kTanker, {0, 4, 0});
    animals->GetPossibleAttackAnimal(*spitter, 3, targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Get(), tanker);
}

TEST_F(MonsterTest, SlowsStretchTheDelayAndCutTheSpeedWhileTheyLast) {
    StraightBoard();
    MonsterController* grunt = Spawn(kGrunt, {0, 5, 0});
    SkillProto slow;
    slow.Duration = 1;
    grunt->OnAttackSlow(slow, 50);
    grunt->OnMoveSlow(slow, 50);
    Frames(2);
    EXPECT_FLOAT_EQ(grunt->AttackDelay(), 1.5f * 1.5f);
    EXPECT_FLOAT_EQ(grunt->MoveSpeed(), 0.4f);
    EXPECT_TRUE(grunt->IsMoveSlow());
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(grunt->AttackDelay(), 1.5f);
    EXPECT_FLOAT_EQ(grunt->MoveSpeed(), 0.8f);
    EXPECT_FALSE(grunt->IsMoveSlow());
}

TEST_F(MonsterTest, AFrozenMonsterNeitherMovesNorAttacksAndThawsIntoItsAttackStep) {
    StraightBoard();
    MonsterController* grunt = Spawn(kGrunt, {0, 5, 0});
    Frames(2);
    SkillProto ice;
    ice.Duration = 2;
    grunt->OnFreeze(ice);
    Vector3 at = grunt->Position();
    Seconds(1.9f);
    EXPECT_EQ(grunt->Position(), at);
    EXPECT_TRUE(grunt->IsFreeze());
    Seconds(0.5f);
    EXPECT_FALSE(grunt->IsFreeze());
    Seconds(1);
    EXPECT_NE(grunt->Position(), at);
}

// A freeze or a lesson's halt ends every routine of the unit; the tint and the fade they were in
// the middle of are undone, and the next hit flashes again.
TEST_F(MonsterTest, AUnitStoppedMidFlashOrMidFadeIsShownPlainAndFlashesAgain) {
    StraightBoard();
    const engine::Color white = engine::Color::White();
    const auto plain = [&](BattleControllerBase* unit) {
        const engine::Color c = unit->Skeleton()->color;
        return c.r == white.r && c.g == white.g && c.b == white.b && c.a == white.a;
    };
    SkillProto ice;
    ice.Duration = 1;

    // Mid-fade: a monster a few frames into its fade-in, frozen and halted.
    for (bool byLesson : {false, true}) {
        SCOPED_TRACE(byLesson ? "a lesson's halt" : "a freeze");
        MonsterController* fading = Spawn(kGrunt, {0, 5, 0});
        ASSERT_TRUE(fading);
        Frames(3);
        ASSERT_LT(fading->Skeleton()->color.a, 1.0f) << "still fading in";
        if (byLesson) fading->StopForTutorial();
        else fading->OnFreeze(ice);
        EXPECT_TRUE(plain(fading));
        Frames(3);
        EXPECT_TRUE(plain(fading));
    }

    // Mid-flash: an animal and a monster hit, then stopped before the flash is back.
    AnimalController* tanker = Summon(kTanker, {1, 2, 0});
    MonsterController* grunt = Spawn(kGrunt, {0, 4, 0});
    ASSERT_TRUE(tanker && grunt);
    Seconds(1.5f);   // the fade-in is over
    for (BattleControllerBase* unit : std::vector<BattleControllerBase*>{tanker, grunt}) {
        unit->HitAnim();
        Frames(5);
        ASSERT_FALSE(plain(unit)) << "flashing";
        if (unit == tanker) tanker->StopForTutorial();
        else grunt->OnFreeze(ice);
        EXPECT_TRUE(plain(unit)) << "the tint is gone with its routine";
        unit->HitAnim();
        Frames(5);
        EXPECT_FALSE(plain(unit)) << "a later hit flashes again";
        Seconds(1);
        EXPECT_TRUE(plain(unit));
    }
}

// The damage rules, both forms: a blow shows its number and flashes, 0 shows nothing, a heal stops
// at the maximum (the attacker's form too), a dead monster shows the number but does not die twice.
TEST_F(MonsterTest, DamageAndHealsStayWithinZeroAndTheMaximum) {
    StraightBoard();
    MonsterController* grunt = Spawn(kGrunt, {0, 5, 0});
    canvas->log->lines.clear();
    grunt->HitDamage(0.0f);
    EXPECT_EQ(canvas->log->Count("text"), 0);
    grunt->HitDamage(20.0f);
    EXPECT_FLOAT_EQ(grunt->CurrentHp(), 40);
    grunt->HitDamage(-100.0f);
    EXPECT_FLOAT_EQ(grunt->CurrentHp(), 60);
    grunt->HitDamage(static_cast<BattleUnit*>(nullptr), 10.0f);
    grunt->HitDamage(static_cast<BattleUnit*>(nullptr), -100.0f);
    EXPECT_FLOAT_EQ(grunt->CurrentHp(), 60);  // the attacker's form caps as well
    grunt->HitDamage(100.0f);
    EXPECT_TRUE(grunt->IsDead());
    EXPECT_EQ(events->monsterDeaths, 1);
    int numbers = canvas->log->Count("text");
    grunt->HitDamage(5.0f);
    EXPECT_EQ(canvas->log->Count("text"), numbers + 1);
    EXPECT_EQ(events->monsterDeaths, 1);
}

TEST_F(MonsterTest, AMonsterTakenAgainFromThePoolStartsAFreshLife) {
    StraightBoard();
    MonsterController* boss = Spawn(10311, {0, 5, 0}, 1, MonsterType::Boss);  // a boss with a skill
    ASSERT_NE(boss, nullptr);
    SkillProto ice;
    ice.Duration = 30;
    boss->OnFreeze(ice);  // it stays put; its timers run on
    Seconds(13);          // the skill gets ready after 12 s
    ASSERT_TRUE(boss->IsSkillOn());
    uint32_t life = boss->LifeNumber();
    SkillProto slow;
    slow.Duration = 30;
    boss->OnMoveSlow(slow, 50);
    boss->HitDamage(10000.0f);
    EXPECT_EQ(events->monsterDeaths, 0);  // a boss raises no kill
    Seconds(1);
    MonsterController* again = Spawn(10311, {0, 4, 0}, 1, MonsterType::Boss);
    ASSERT_EQ(again, boss);
    EXPECT_NE(again->LifeNumber(), life);
    EXPECT_FLOAT_EQ(again->CurrentHp(), again->MaxHp());
    EXPECT_FALSE(again->IsMoveSlow());
    EXPECT_FALSE(again->IsSkillOn());
    EXPECT_FLOAT_EQ(again->SkillTime(), 0);
    EXPECT_EQ(again->MovePositionCount(), 3u);  // a new path from its new cell
}

TEST_F(MonsterTest, AMonsterWithNoWayToTheShamanStandsNearestAndNeverStrikesIt) {
    Battle(StageRecord(), {"#o", "#o", "..", "So"});
    MonsterController* grunt = Spawn(kGrunt, {0, 3, 0});
    float hp = shaman->CurrentHp();
    Seconds(10);
    EXPECT_EQ(ExtensionComponents::ChangeVector3Int(grunt->Position()), (engine::Vector3Int{0, 2, 0}));
    EXPECT_FALSE(grunt->IsDead());
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), hp);
}

// A target that died while the blow was on its way is not struck, whether near or far; a target
// whose object was reused for a new life is not struck as the old one either.
TEST_F(MonsterTest, ABlowSkipsTargetsThatDiedOrLiveAnotherLife) {
    StraightBoard();
    MonsterController* grunt = Spawn(kGrunt, {0, 2, 0});
    AnimalController* tanker = Summon(kTanker, {0, 1, 0});
    std::vector<UnitHandle<AnimalUnit>> targets;
    animals->GetPossibleAttackAnimal(*grunt, 1, targets);
    ASSERT_EQ(targets.size(), 1u);
    UnitHandle<AnimalUnit> held = targets[0];
    tanker->OnDead();
    EXPECT_EQ(held.Get(), nullptr);
    AnimalController* back = Summon(kTanker, {0, 1, 0});
    EXPECT_EQ(back, tanker);  // the same object, a new life
    EXPECT_EQ(held.Get(), nullptr);
}

TEST_F(MonsterTest, InAReverseBattleAMonsterHoldsItsCellAndCastsOnlyWhenSpedUp) {
    auto record = ReverseRecord();
    Battle(record, {"1#", "##", "S#"});
    MonsterController* boss = Spawn(10311, {1, 1, 0}, 1, MonsterType::Boss);
    Vector3 at = boss->Position();
    Seconds(14);
    EXPECT_EQ(boss->Position(), at);
    EXPECT_TRUE(boss->IsSkillOn());  // ready, but the battle is not sped up
    EXPECT_EQ(boss->MonsterActiveType(), BattleActiveType::Idle);
}

}  // namespace
