#include "UnitFixture.h"
#include "battle/BattleGeometry.h"
#include "battle/StatusHelper.h"

using engine::Vector3;

namespace {

constexpr int kGrunt = 10101;  // reverse revival 5 s
constexpr int kAttacker = 2000001;

class MonsterManagerTest : public UnitTest {
protected:
    static std::vector<float> Hps(const std::vector<BattleUnit*>& units) {
        std::vector<float> hp;
        for (auto* u : units) hp.push_back(u->CurrentHp());
        return hp;
    }
    MonsterController* Frozen(Vector3 at, float hp) {
        MonsterController* m = Spawn(kGrunt, at);
        SkillProto ice;
        ice.Duration = 1000;
        m->OnFreeze(ice);
        m->HitDamage(m->CurrentHp() - hp);
        return m;
    }
};

TEST_F(MonsterManagerTest, TheHitPointAndTargetQueriesKeepTheRightEnds) {
    Battle(StageRecord(), {"#o", "#o", "#o", "#o", "So"});
    Frozen({0, 4, 0}, 5);
    Frozen({0, 3, 0}, 9);
    Frozen({0, 2, 0}, 7);
    EXPECT_EQ(Hps(monsters->GetMonsterForHp(2, false)), (std::vector<float>{7, 9}));
    EXPECT_EQ(Hps(monsters->GetMonsterForHp(2, true)), (std::vector<float>{7, 5}));
    EXPECT_EQ(Hps(monsters->GetMonsterForHp(3, false)), (std::vector<float>{5, 7, 9}));
    EXPECT_EQ(Hps(monsters->GetMonsterForHp(4, true)), (std::vector<float>{9, 7, 5}));
}

// The weakest in range first; among equal hit points the nearest; with a slowing skill the nearest
// monster that is not slowed yet.
TEST_F(MonsterManagerTest, AnAnimalStrikesTheWeakestNearestOrTheNearestUnslowedMonster) {
    Battle(StageRecord(), {"#o", "#o", "#o", "So"});
    AnimalController* attacker = Summon(kAttacker, {1, 3, 0});  // range 2
    MonsterController* far = Frozen({0, 2, 0}, 30);   // distance 2
    MonsterController* near = Frozen({0, 3, 0}, 30);  // distance 1
    std::vector<UnitHandle<BattleUnit>> out;
    monsters->GetPossibleAttackMonster(*attacker, 1, false, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Get(), near);
    far->HitDamage(1.0f);
    monsters->GetPossibleAttackMonster(*attacker, 1, false, out);
    EXPECT_EQ(out[0].Get(), far);
    // Both are frozen: with the slow priority the nearest of them; thawed, the unslowed one first.
    monsters->GetPossibleAttackMonster(*attacker, 1, true, out);
    EXPECT_EQ(out[0].Get(), near);
    SkillProto slow;
    slow.Duration = 100;
    near->OnMoveSlow(slow, 10);
    SkillProto thaw;
    far->OnFreeze(thaw);  // a freeze of no length: gone on the next frame
    Frames(2);
    monsters->GetPossibleAttackMonster(*attacker, 1, true, out);
    EXPECT_EQ(out[0].Get(), far);
}

// With the respawn-delay item of 2 and a revival time of 5 a killed reverse monster is back on its
// own cell 7.5 s after its death, even if its pooled object went elsewhere meanwhile; the item is
// used up when the manager is made.
TEST_F(MonsterManagerTest, AReverseMonsterComesBackOnItsCellAfterItsDelay) {
    ItemProto delay;
    delay.Type = ItemType::RespawnDelay;
    delay.Value = 2;
    auto record = ReverseRecord();
    record->SetupItems(delay);
    Battle(record, {"1##", "###", "S##"});
    EXPECT_FLOAT_EQ(monsters->RespawnDelay(), 2);
    EXPECT_FALSE(BattleInfoBase::IsCheckStageItems(ItemType::RespawnDelay));
    MonsterController* grunt = Spawn(kGrunt, {1, 1, 0});
    grunt->HitDamage(1000.0f);
    EXPECT_EQ(events->monsterDeaths, 1);
    Seconds(1);  // pooled after half a second: another spawn takes the object elsewhere
    MonsterController* elsewhere = Spawn(kGrunt, {2, 2, 0});
    ASSERT_EQ(elsewhere, grunt);
    Seconds(6.4f);
    EXPECT_EQ(monsters->AliveCount(), 1);
    Seconds(0.2f);
    ASSERT_EQ(monsters->AliveCount(), 2);
    EXPECT_EQ(monsters->AliveAt(1)->Position(), (Vector3{1, 1, 0}));
}

TEST_F(MonsterManagerTest, ARespawnWaitsWhilePlayIsHaltedAndNoneComesAfterTheFinish) {
    Battle(ReverseRecord(), {"1##", "###", "S##"});
    MonsterController* grunt = Spawn(kGrunt, {1, 1, 0});
    grunt->HitDamage(1000.0f);
    Seconds(1);
    battle->SetPlayBattle(false);  // a banner halts play
    Seconds(6);
    EXPECT_EQ(monsters->AliveCount(), 0);
    battle->SetPlayBattle(true);
    Frames(2);
    EXPECT_EQ(monsters->AliveCount(), 1);

    monsters->AliveAt(0)->HitDamage(1000.0f);
    Seconds(1);
    monsters->FinishBattle();
    Seconds(7);
    EXPECT_EQ(monsters->AliveCount(), 0);
}

// Loading monsters count: a wave is not clear while one is on its way. A load landing after the
// finish goes to the pool; the finish kills every monster of a copy of the list, a kill event each.
TEST_F(MonsterManagerTest, MonstersOnTheirWayCountAndTheFinishClearsEveryone) {
    Battle(StageRecord(), {"#o", "#o", "#o", "So"});
    monsters->CreateOrGetMonster(*DataManager::Monsters().Find(kGrunt), 1, {0, 3, 0}, MonsterType::Monster, 1);
    EXPECT_EQ(monsters->AliveCount(), 0);
    EXPECT_EQ(monsters->MonsterCount(), 1);
    Frames(3);
    EXPECT_EQ(monsters->AliveCount(), 1);
    Spawn(kGrunt, {0, 2, 0});
    Spawn(kGrunt, {0, 1, 0}, 1, MonsterType::Boss);
    monsters->CreateOrGetMonster(*DataManager::Monsters().Find(10102), 1, {0, 3, 0}, MonsterType::Monster, 1);
    monsters->FinishBattle();
    EXPECT_EQ(events->monsterDeaths, 2);  // the boss raises none
    Frames(5);
    EXPECT_EQ(monsters->MonsterCount(), 0);
}

TEST_F(MonsterManagerTest, ASpawnOffItsStatListsComesAtTheNearestLevelWithOneWarning) {
    Battle(StageRecord(), {"#", "#", "#", "#", "S"});
    const UnitStatCurve* curve = DataManager::MonsterStats().Find(kGrunt);
    ASSERT_TRUE(curve);
    const int top = static_cast<int>(std::min(curve->hp.size(), curve->atk.size()));
    const float topHp = StatusHelper::GetMonsterApplyStats(*DataManager::Monsters().Find(kGrunt), top, 1).MaxHp;
    const float firstHp = StatusHelper::GetMonsterApplyStats(*DataManager::Monsters().Find(kGrunt), 1, 1).MaxHp;
    engine::LogCapture log;
    MonsterController* high = Spawn(kGrunt, {0, 1, 0}, 9999);
    MonsterController* higher = Spawn(kGrunt, {0, 2, 0}, 10000);
    MonsterController* low = Spawn(kGrunt, {0, 3, 0}, 0);
    ASSERT_TRUE(high && higher && low) << "a level off the list still spawns";
    EXPECT_EQ(monsters->MonsterCount(), 3);
    EXPECT_EQ(high->Data().Level, top);
    EXPECT_FLOAT_EQ(high->MaxHp(), topHp);
    EXPECT_EQ(higher->Data().Level, top);
    EXPECT_EQ(low->Data().Level, 1);
    EXPECT_FLOAT_EQ(low->MaxHp(), firstHp);
    int warnings = 0;
    for (auto& l : log.Lines()) warnings += l.text.find("outside the stat lists of monster 10101") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one warning for the row";
}

}  // namespace
