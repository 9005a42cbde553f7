#include "UnitFixture.h"
#include "battle/BattleGeometry.h"
#include "units/MoveController.h"

using engine::Vector3;
using engine::Vector3Int;

namespace {

constexpr int kTanker = 1000001;    // speed 1
constexpr int kAttacker = 2000001;  // range 2, delay 1
constexpr int kGrunt = 10101;

class ReverseWalkTest : public UnitTest {
protected:
    std::shared_ptr<ReverseBattleInfo> record = ReverseRecord();
    int GoalCount(Vector3Int cell) {
        const int* n = record->Dic_GoalInfo.Find(cell);
        return n ? *n : -1;
    }
    static Vector3Int CellOf(BattleUnit* u) { return ExtensionComponents::ChangeVector3Int(u->Position()); }
};

TEST_F(ReverseWalkTest, ATankerWalksPastMonstersToItsGoalAndCountsOneArrivalThere) {
    Battle(record, {"1", "#", "#", "S"});
    MonsterController* grunt = Spawn(kGrunt, {0, 2, 0});
    ASSERT_TRUE(grunt);
    AnimalController* tanker = Summon(kTanker, {0, 0, 0});
    ASSERT_TRUE(tanker);
    EXPECT_EQ(tanker->MovePositionCount(), 3u);  // onto the goal cell itself
    Seconds(1.05f);
    EXPECT_EQ(CellOf(tanker), (Vector3Int{0, 1, 0}));  // one cell a second, no stop for the grunt
    Seconds(2.2f);
    EXPECT_TRUE(tanker->IsDead());
    EXPECT_EQ(GoalCount({0, 3, 0}), 1);
    EXPECT_EQ(screen->goalCount, 1);
    EXPECT_EQ(events->recalls, 0);  // no tiles in these battles
}

TEST_F(ReverseWalkTest, AnAttackerStopsToFightWhatIsInRangeThenWalksOn) {
    Battle(record, {"1", "#", "#", "#", "#", "S"});
    MonsterController* grunt = Spawn(kGrunt, {0, 4, 0});
    AnimalController* attacker = Summon(kAttacker, {0, 0, 0});
    Seconds(4);
    EXPECT_EQ(CellOf(attacker), (Vector3Int{0, 2, 0}));  // it stands two cells off while the grunt lives
    EXPECT_LT(grunt->CurrentHp(), grunt->MaxHp());
    grunt->HitDamage(1000.0f);
    Seconds(4);
    EXPECT_TRUE(attacker->IsDead());
    EXPECT_EQ(GoalCount({0, 5, 0}), 1);
}

TEST_F(ReverseWalkTest, TheGoalIsDrawnFromTheBattlesSeededGenerator) {
    Battle(record, {"1#1", "###", "#S#"});
    std::vector<Vector3Int> runs[2];
    for (auto& run : runs) {
        battle->Random().Seed(7);
        for (int i = 0; i < 8; ++i) {
            AnimalController* t = Summon(kTanker, {1, 0, 0});
            ASSERT_NE(t, nullptr);
            run.push_back(t->GetComponent<MoveController>()->List_TotalPos().back());  // the goal ends the path
            t->OnDead();
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(std::find(runs[0].begin(), runs[0].end(), Vector3Int{0, 2, 0}), runs[0].end());
    EXPECT_NE(std::find(runs[0].begin(), runs[0].end(), Vector3Int{2, 2, 0}), runs[0].end());
}

// No goal on the board, or none it can reach: the animal walks as near as it can and stands there;
// nothing is counted, and the board's error is logged once.
TEST_F(ReverseWalkTest, WithoutAReachableGoalTheAnimalStandsAndCountsNothing) {
    Battle(record, {"1.", "..", "#.", "S."});
    engine::LogCapture log;
    AnimalController* tanker = Summon(kTanker, {0, 0, 0});
    AnimalController* other = Summon(kTanker, {0, 0, 0});
    Seconds(4);
    EXPECT_FALSE(tanker->IsDead());
    EXPECT_EQ(CellOf(tanker), (Vector3Int{0, 1, 0}));
    EXPECT_EQ(GoalCount({0, 3, 0}), 0);
    EXPECT_EQ(screen->goalCount, 0);
    int errors = 0;
    for (auto& l : log.Lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(other->IsDead());
}

TEST_F(ReverseWalkTest, AfterTheFinishNoArrivalCounts) {
    Battle(record, {"1", "#", "S"});
    AnimalController* tanker = Summon(kTanker, {0, 0, 0});
    battle->SetPlayBattle(false);
    Seconds(3);
    EXPECT_EQ(GoalCount({0, 2, 0}), 0);
    EXPECT_EQ(screen->goalCount, 0);
    EXPECT_FALSE(tanker->IsDead());
}

// In a reverse-type battle a heal card may be aimed at any class, and a drag moves nothing.
TEST_F(ReverseWalkTest, AHealCardTakesAnyClassAndADragMovesNothing) {
    Battle(record, {"1.", "#o", "#o", "#o", "S."});
    auto* requests = engine::GameObject::Create("Requests")->AddComponent<SkillRequests>();
    AnimalController* attacker = Summon(kAttacker, {0, 0, 0});
    attacker->StopAllCoroutines();  // it stays where it is
    CardData heal = Hold(1001);
    attacker->OnOffColliderWithSkill(true, &heal);
    EXPECT_TRUE(attacker->CheckCanUseSkill());
    attacker->OnPointerDown({});
    EXPECT_FALSE(attacker->IsMoving());
    attacker->OnPointerUp({});
    EXPECT_EQ(requests->count, 1);
}

}  // namespace
