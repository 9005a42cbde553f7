#include "UnitFixture.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/StatusHelper.h"

using engine::Vector3;

namespace {

constexpr int kTanker = 1000001;    // skill after 3, 400 hp, 10 damage
constexpr int kAttacker = 2000001;  // skill after 3, range 2, delay 1
constexpr int kHelper = 3000001;    // skill after 3, range 2
constexpr int kGrunt = 10101;

class AnimalTest : public UnitTest {
protected:
    void SetUp() override { Battle(StageRecord(), {"#ooo", "#ooo", "#ooo", "Sooo"}); }
};

// With SkillActuationCount 3: attacks and blows taken fire on the 4th, 8th and 12th events, heals
// on the 4th, 7th and 10th; with 0, every event fires.
TEST_F(AnimalTest, TheOwnSkillFiresAfterItsCountOfAttacksBlowsOrHeals) {
    AnimalController* attacker = Summon(kAttacker, {1, 3, 0});
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    AnimalController* helper = Summon(kHelper, {1, 1, 0});
    MonsterController* grunt = Spawn(kGrunt, {0, 3, 0});
    ASSERT_TRUE(attacker && tanker && helper && grunt);
    EXPECT_EQ(FiringEvents(attacker, 12, [&] { AttackEvent(attacker); }), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(FiringEvents(tanker, 12, [&] { tanker->HitDamage(grunt, 1.0f); }), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(FiringEvents(helper, 10, [&] { AttackEvent(helper); }), (std::vector<int>{4, 7, 10}));
}

TEST_F(AnimalTest, ACountOfZeroFiresOnEveryEvent) {
    AnimalController* attacker = Summon(kAttacker, {1, 3, 0});
    const_cast<AnimalProto&>(attacker->ProtoData()).SkillActuationCount = 0;
    EXPECT_EQ(FiringEvents(attacker, 3, [&] { AttackEvent(attacker); }), (std::vector<int>{1, 2, 3}));
}

// The attack-damage buff adds its share of the base damage rounded half to even: 5.5 -> 6, 4.5 -> 4;
// when it ends the damage is the base again.
TEST_F(AnimalTest, TheDamageBuffRoundsItsShareHalfToEvenAndEndsOnTheBaseDamage) {
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    float base = StatusHelper::GetDamageStats(tanker->ProtoData(), 1, 0);
    ASSERT_FLOAT_EQ(base, 10);
    SkillProto buff;
    buff.Duration = 1;
    for (auto [percent, expected] : {std::pair{55.0f, 16.0f}, std::pair{45.0f, 14.0f}}) {
        tanker->OnAttackDamageBuff(buff, percent);
        Frames(2);
        EXPECT_FLOAT_EQ(tanker->Damage(), expected) << percent;
        Seconds(1.1f);
        EXPECT_FLOAT_EQ(tanker->Damage(), base) << percent;
    }
}

// A synergy takes whole seconds off the delay (0.9 nothing, 1.5 one second); the delay buff works
// from the delay as set up, synergy cut included, and returns to it.
TEST_F(AnimalTest, TheDelaySynergyTakesWholeSecondsAndTheDelayBuffKeepsItsCut) {
    for (auto [cut, setUp] : {std::pair{0.9f, 2.0f}, std::pair{1.5f, 1.0f}}) {
        SynergyProto synergy;
        synergy.BuffType1 = SynergyBuffType::AttackDelayDecrease;
        synergy.CardIDs = {kHelper};
        synergy.BuffValues1 = {cut};
        game->NextBattleInfo->ApplySynergies = {synergy};
        AnimalController* helper = Summon(kHelper, {1, 3, 0});  // a row delay of 2
        ASSERT_NE(helper, nullptr);
        EXPECT_FLOAT_EQ(helper->AttackDelay(), setUp) << cut;
        SkillProto buff;
        buff.Duration = 1;
        helper->OnAttackDelayBuff(buff, 20);
        Frames(2);
        EXPECT_FLOAT_EQ(helper->AttackDelay(), setUp * 0.8f) << cut;
        Seconds(1.1f);
        EXPECT_FLOAT_EQ(helper->AttackDelay(), setUp) << cut;
        helper->OnDead();
        Frames(2);
    }
}

TEST_F(AnimalTest, AnUpgradeHealsATankerByItsGainAndLabelsOnlyARealGain) {
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    float before = tanker->MaxHp();
    tanker->HitDamage(before - 50);
    ASSERT_FLOAT_EQ(tanker->CurrentHp(), 50);
    canvas->log->lines.clear();
    tanker->UpgradeAliveAnimals();
    float gain = tanker->MaxHp() - before;
    ASSERT_GT(gain, 0);
    EXPECT_FLOAT_EQ(tanker->CurrentHp(), 50 + gain);
    EXPECT_EQ(canvas->log->Count("effect MAX HP + " + AnimalController::GainText(gain)), 1);
    EXPECT_EQ(AnimalController::GainText(20), "20");
    EXPECT_EQ(AnimalController::GainText(3.5f), "3.5");

    // A class upgrade that leaves the stat where it was shows no label.
    canvas->log->lines.clear();
    animals->UpgradeAliveAnimals(ClassType::Tanker, tanker->UpgradeLevel);
    EXPECT_EQ(canvas->log->Count("effect"), 0);
}

TEST_F(AnimalTest, NumbersHealsAndTheInstantKill) {
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    canvas->log->lines.clear();
    tanker->HitDamage(-30.0f);  // a heal at full health shows, and stays at the maximum
    EXPECT_EQ(canvas->log->Count("text -30"), 1);
    EXPECT_FLOAT_EQ(tanker->CurrentHp(), tanker->MaxHp());
    tanker->HitDamage(static_cast<BattleUnit*>(nullptr), -30.0f);  // the attacker's form caps too
    EXPECT_FLOAT_EQ(tanker->CurrentHp(), tanker->MaxHp());
    AnimalController* attacker = Summon(kAttacker, {1, 3, 0});
    canvas->log->lines.clear();
    attacker->HitDamage(2147483648.0f);
    EXPECT_TRUE(attacker->IsDead());
    EXPECT_EQ(canvas->log->Count("text"), 0);
    EXPECT_EQ(events->recalls, 1);  // its tile goes back while the battle runs
}

TEST_F(AnimalTest, AnAnimalKilledOnceTheBattleStoppedGivesNoTileBack) {
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    battle->SetPlayBattle(false);
    tanker->HitDamage(10000.0f);
    EXPECT_TRUE(tanker->IsDead());
    EXPECT_EQ(events->recalls, 0);
    EXPECT_EQ(events->animalDeaths, 1);
}

// A flurry of blows plays one hurt motion at a time instead of restarting it with each blow.
TEST_F(AnimalTest, ATankerPlaysOneHurtMotionAtATime) {
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    MonsterController* grunt = Spawn(kGrunt, {0, 3, 0});
    tanker->HitDamage(grunt, 1.0f);
    Frames(1);
    auto first = tanker->Skeleton()->GetCurrent(0);
    ASSERT_TRUE(first && first->Name() == "hit");
    Frames(5);
    tanker->HitDamage(grunt, 1.0f);
    Frames(1);
    EXPECT_EQ(tanker->Skeleton()->GetCurrent(0), first);
}

// A freeze stops an Attacker's blows; its delay keeps counting meanwhile, so once thawed it looks
// for targets and strikes again without waiting out another delay.
TEST_F(AnimalTest, AFrozenAttackerStopsAndThawsStraightIntoItsNextBlow) {
    AnimalController* attacker = Summon(kAttacker, {1, 3, 0});
    MonsterController* grunt = Spawn(kGrunt, {0, 3, 0});
    ASSERT_TRUE(attacker && grunt);
    SkillProto hold;
    hold.Duration = 100;
    grunt->OnFreeze(hold);  // it stands in range
    auto framesToBlow = [&](int limit) {
        float hp = grunt->CurrentHp();
        int frames = 0;
        while (grunt->CurrentHp() == hp && frames < limit) {
            eng.Step();
            ++frames;
        }
        return frames;
    };
    ASSERT_LT(framesToBlow(300), 300);
    const int period = framesToBlow(300);  // one delay and one swing
    ASSERT_LT(period, 300);
    for (int i = 0; i < 120 && attacker->MonsterActiveType() == BattleActiveType::Attack; ++i) eng.Step();
    ASSERT_EQ(attacker->MonsterActiveType(), BattleActiveType::Idle);  // the swing is over, its delay begun
    SkillProto ice;
    ice.Duration = 2;
    attacker->OnFreeze(ice);
    const float hp = grunt->CurrentHp();
    Seconds(1.9f);
    EXPECT_TRUE(attacker->IsFreeze());
    EXPECT_FLOAT_EQ(grunt->CurrentHp(), hp);
    Seconds(0.15f);
    ASSERT_FALSE(attacker->IsFreeze());
    const int afterThaw = framesToBlow(300);
    EXPECT_LT(afterThaw, period - 50) << "period " << period;
}

TEST_F(AnimalTest, AnAttackerPicksTheWeakestMonsterInItsRange) {
    AnimalController* attacker = Summon(kAttacker, {1, 3, 0});
    MonsterController* a = Spawn(kGrunt, {0, 3, 0});
    MonsterController* b = Spawn(kGrunt, {0, 2, 0});
    SkillProto ice;
    ice.Duration = 100;
    a->OnFreeze(ice);
    b->OnFreeze(ice);
    a->HitDamage(10.0f);  // 50 left: the weakest
    attacker->StopAllCoroutines();
    std::vector<UnitHandle<BattleUnit>> targets;
    monsters->GetPossibleAttackMonster(*attacker, 1, false, targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Get(), a);
}

}  // namespace

namespace {
// The flash runs a quarter second to the tint and a quarter back; a hit meanwhile starts no second
// flash (nor the overlay's), one after it does.
TEST_F(AnimalTest, TheHitFlashTakesHalfASecondAndOneRunsAtATime) {
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    auto* hud = static_cast<RecordingHud*>(tanker->Hud());
    tanker->HitDamage(1.0f);
    Frames(15);
    EXPECT_NEAR(tanker->Skeleton()->color.g, 200 / 255.0f, 0.02f);
    tanker->HitDamage(1.0f);
    EXPECT_EQ(hud->flashes, 1);
    Frames(16);
    EXPECT_EQ(tanker->Skeleton()->color, engine::Color::White());
    Frames(10);
    tanker->HitDamage(1.0f);
    EXPECT_EQ(hud->flashes, 2);
}
}  // namespace
