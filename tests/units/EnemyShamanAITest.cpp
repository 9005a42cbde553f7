// The opponent's AI on the sample arena's opponent half: the weighted draw, the first summon and the
// fixed cells, cells of summons still arriving, skill cool-downs, the step index, upgrade prices,
// pauses, and the opponent data it cannot use.
#include "OpponentFixture.h"

#include <set>

#include "battle/BattleGeometry.h"

using engine::Vector3;
using engine::Vector3Int;

namespace {

constexpr int kTanker = 1000001;
constexpr int kAttacker = 2000001;  // costs 3
constexpr int kHelper = 3000001;
constexpr int kHealCard = 1001;     // Card_Heal on animals
constexpr int kMonsterCard = 1002;  // on monsters, a cool-down of 5 s

class EnemyShamanAITest : public OpponentTest {
protected:
    // Frames until `done` holds, at most `seconds` of game time.
    template <typename Done>
    bool RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            eng.Step();
        }
        return done();
    }
    static int AIErrors(const engine::LogCapture& log) {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.level == engine::LogLevel::Error && line.text.find("EnemyShamanController") != std::string::npos;
        return n;
    }
};

// The roll is compared with the running sum, inclusively; rolls above a short total give 0.
TEST(EnemyShamanDraw, ARollPicksTheFirstEntryWhoseRunningSumReachesIt) {
    struct Case {
        std::vector<int> weights;
        int roll, expected;
    };
    const Case cases[] = {{{50, 30, 20}, 0, 0},  {{50, 30, 20}, 50, 0}, {{50, 30, 20}, 51, 1}, {{50, 30, 20}, 80, 1},
                          {{50, 30, 20}, 81, 2}, {{50, 30, 20}, 99, 2}, {{0, 0, 0}, 0, 0},      {{0, 0, 0}, 57, 0},
                          {{10, 20, 0}, 30, 1},  {{10, 20, 0}, 31, 0},  {{10, 20, 0}, 99, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(EnemyShamanController::PickByRoll(c.weights, c.roll), c.expected)
            << c.weights[0] << "/" << c.weights[1] << "/" << c.weights[2] << " at " << c.roll;
}

// The first summon is the deck's best Attacker on the first of the five shuffled cells.
TEST_F(EnemyShamanAITest, TheFirstSummonIsTheBestAttackerOnTheFirstShuffledCell) {
    Versus(Opponent({{kTanker, 3}, {kAttacker, 1}, {2000002, 5}, {kHelper, 1}}));
    const auto& five = enemyShaman->FirstAttackerSummonPos();
    const std::vector<Vector3Int> unshuffled(five.begin(), five.end());
    enemyShaman->PlayEnemyAction();
    ASSERT_TRUE(RunUntil([&] { return enemyAnimals->AnimalCount() == 1; }, 8));
    PVPEnemyAnimalController* first = enemyAnimals->AliveSummonAt(0);
    // 2000002 at level 5 strikes harder than 2000001 at level 1.
    EXPECT_EQ(first->ProtoData().ID, 2000002);
    EXPECT_EQ(ExtensionComponents::ChangeVector3Int(first->Position()), five[0]);
    EXPECT_EQ(std::set<Vector3Int>(five.begin(), five.end()), std::set<Vector3Int>(unshuffled.begin(), unshuffled.end()));
    EXPECT_NE(std::vector<Vector3Int>(five.begin(), five.end()), unshuffled);  // seed 5489: not the listed order
}

// Over a long battle of summons only, no two animals ever stand (or arrive) on one cell, and the
// summons stop at PVPSummonCount alive.
TEST_F(EnemyShamanAITest, NoTwoSummonsShareACellAndTheCountCapsThem) {
    Settings({{"PVPSummonPercent", "100/100"}, {"PVPSkillPercent", "0/0"}, {"PVPUpgradePercent", "0/0"},
              {"PVPEnemyStartElixir", "10"}, {"PVPEnemyElixirCreateDelayTime", "0.1"}});
    Versus(Opponent({{kTanker, 1}, {kAttacker, 1}, {kHelper, 1}}));
    enemyShaman->PlayEnemyAction();
    for (int frame = 0; frame < 60 * 40; ++frame) {
        eng.Step();
        const auto& taken = enemyAnimals->GetAliveAnimalPos();
        std::set<Vector3Int> distinct(taken.begin(), taken.end());
        ASSERT_EQ(distinct.size(), taken.size()) << "frame " << frame;
    }
    EXPECT_EQ(static_cast<int>(enemyAnimals->AnimalCount()), DataManager::GameSettings().PVPSummonCount);
    EXPECT_EQ(enemyShaman->SummonCount(), 0);
}

// A cell whose summon is still arriving is taken: (1, 4) is both a Helper cell and an Attacker
// cell, and the Helper goes to (-2, 5) while an Attacker arrives on it.
TEST_F(EnemyShamanAITest, ACellWhoseSummonIsArrivingIsTaken) {
    Versus(Opponent({{kAttacker, 1}, {kHelper, 1}}));
    const CardData attacker = Record().EnemyUserData.HasCard.at(kAttacker);
    enemyAnimals->StartCoroutine(enemyAnimals->CoWaitLoadAnimal(attacker, {1, 4, 0}));
    ASSERT_EQ(enemyAnimals->AnimalCount(), 0u);
    EnemyUserData helpers = Opponent({{kHelper, 1}});
    std::optional<EnemyShamanController::SummonInfos> choice;
    for (int i = 0; i < 200 && !choice; ++i) choice = enemyShaman->EnemySummonAction(helpers);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Card.ID, kHelper);
    EXPECT_EQ(choice->Pos, (Vector3Int{-2, 5, 0}));
    EXPECT_EQ(enemyAnimals->AnimalCount(), 0u);  // still arriving
}

// With both fixed cells taken a Tanker goes where the board says; when the board has no such cell
// nothing is summoned (never at (0, 0, 0)).
TEST_F(EnemyShamanAITest, ATankerWithNoCellLeftIsNotSummoned) {
    // The opponent's half: its first Tanker cell, the shaman's cell and one more path cell (1, 4).
    Versus(Opponent({{kTanker, 1}}), {"#..", "S.#"}, -1, 5);
    OpponentSummon(kTanker, {-1, 5, 0});
    EnemyUserData tankers = Opponent({{kTanker, 1}});
    std::optional<EnemyShamanController::SummonInfos> choice;
    for (int i = 0; i < 200 && !choice; ++i) choice = enemyShaman->EnemySummonAction(tankers);
    // The second fixed cell (2, 4) lies off this board: taken; the board's own cell (1, 4) is next.
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Pos, (Vector3Int{1, 4, 0}));
    OpponentSummon(kTanker, {1, 4, 0});
    choice.reset();
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(enemyShaman->EnemySummonAction(tankers)) << i;
}

// A skill card is not drawn while it cools down; the heal aims at the animal with the fewest hit
// points (of four, the heal reaching three), a monster card at the opponent-side monster nearest the
// opponent's shaman.
TEST_F(EnemyShamanAITest, SkillCardsCoolDownAndAimAtTheirTargets) {
    Versus(Opponent({{kTanker, 1}, {kAttacker, 1}, {2000002, 1}, {kHelper, 1}, {kMonsterCard, 1}, {kHealCard, 1}}));
    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {-1, 5, 0});
    PVPEnemyAnimalController* attacker = OpponentSummon(kAttacker, {-2, 3, 0});
    ASSERT_TRUE(OpponentSummon(2000002, {-2, 4, 0}) && OpponentSummon(kHelper, {1, 4, 0}));
    ASSERT_TRUE(tanker && attacker);
    tanker->HitDamage(tanker->MaxHp() - 5);  // 5 left, the lowest
    MonsterController* far = OpponentSpawn(50001, {2, 6, 0});
    MonsterController* near = OpponentSpawn(50001, {-1, 4, 0});
    ASSERT_TRUE(far && near);

    const EnemyUserData& enemy = Record().EnemyUserData;
    std::map<int, Vector3Int> aims;
    for (int i = 0; i < 50 && aims.size() < 2; ++i)
        if (auto choice = enemyShaman->EnemySkillAction(enemy)) aims[choice->Card.ID] = choice->Pos;
    EXPECT_EQ(aims[kHealCard], (Vector3Int{-1, 5, 0}));
    EXPECT_EQ(aims[kMonsterCard], (Vector3Int{-1, 4, 0}));

    const CardData monsterCard = enemy.HasCard.at(kMonsterCard);
    enemyShaman->StartCoroutine(enemyShaman->CoStartSkillCoolDown(monsterCard));
    for (int i = 0; i < 50; ++i) {
        auto choice = enemyShaman->EnemySkillAction(enemy);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->Card.ID, kHealCard);
    }
    Seconds(monsterCard.CoolDown() + 0.1f);
    EXPECT_FALSE(enemyShaman->IsCoolingDown(kMonsterCard));
}

// Upgrades cost 1, 2, 3 elixir for an animal at battle level 0, 1, 2, and stop at the opponent's
// BattleUpgrade (3 at level 10); the step index stops at the last step of the shortest array. (A
// roll of 0 draws a summon whatever the weights: one summon allowed keeps the one animal.)
TEST_F(EnemyShamanAITest, UpgradesCostOneMoreEachLevelAndTheStepStopsAtTheShortestArray) {
    Settings({{"PVPSummonPercent", "100/0/0/0/0"}, {"PVPSkillPercent", "0/0/0/0"}, {"PVPUpgradePercent", "0/100/100"},
              {"PVPEnemyStartElixir", "10"}, {"PVPEnemyElixirCreateDelayTime", "1000"}, {"PVPSummonCount", "1"}});
    Versus(Opponent({{kAttacker, 1}}));
    enemyShaman->PlayEnemyAction();
    ASSERT_TRUE(RunUntil([&] { return enemyAnimals->AnimalCount() == 1; }, 8));
    EXPECT_EQ(enemyShaman->CurrentElixir(), 7);  // the Attacker's 3
    PVPEnemyAnimalController* animal = enemyAnimals->AliveSummonAt(0);
    std::vector<int> paid;
    int elixir = enemyShaman->CurrentElixir(), level = animal->UpgradeLevel;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        eng.Step();

        if (animal->UpgradeLevel != level) {
            paid.push_back(elixir - enemyShaman->CurrentElixir());
            level = animal->UpgradeLevel;
        }
        elixir = enemyShaman->CurrentElixir();
    }
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(animal->UpgradeLevel, 3);
    EXPECT_EQ(enemyShaman->CurrentElixir(), 1);
    EXPECT_EQ(enemyShaman->PercentIndex(), 2);
}

// A pause while the AI draws again every frame (nothing to upgrade yet) holds it; afterwards it
// plays on.
TEST_F(EnemyShamanAITest, APauseDuringARetryHoldsTheAIWhichThenPlaysOn) {
    Settings({{"PVPSummonPercent", "0"}, {"PVPSkillPercent", "0"}, {"PVPUpgradePercent", "100"},
              {"PVPEnemyStartElixir", "10"}, {"PVPSummonCount", "0"}});
    Versus(Opponent({{kAttacker, 1}}));
    enemyShaman->PlayEnemyAction();
    Seconds(5);  // past the first wait, drawing again every frame
    battle->ChangePlayBattle(false);
    Seconds(2);
    EXPECT_TRUE(enemyShaman->IsPlaying());
    PVPEnemyAnimalController* animal = OpponentSummon(kAttacker, {-2, 3, 0});
    ASSERT_NE(animal, nullptr);
    Seconds(1);
    EXPECT_EQ(animal->UpgradeLevel, 0);  // held while paused
    battle->ChangePlayBattle(true);
    ASSERT_TRUE(RunUntil([&] { return animal->UpgradeLevel == 1; }, 2));
    EXPECT_TRUE(enemyShaman->IsPlaying());
    // The end of the battle ends it.
    enemyAnimals->FinishBattle();
    Seconds(1.1f);
    EXPECT_FALSE(enemyShaman->IsPlaying());
}

// The battle ends while the AI waits for the elixir of its summon: nothing is summoned or paid for,
// and the loop ends.
TEST_F(EnemyShamanAITest, NothingIsPlayedWhenTheBattleEndsDuringTheWaitForThePrice) {
    Settings({{"PVPSummonPercent", "100"}, {"PVPSkillPercent", "0"}, {"PVPUpgradePercent", "0"},
              {"PVPEnemyStartElixir", "0"}, {"PVPEnemyElixirCreateDelayTime", "2"}});
    Versus(Opponent({{kAttacker, 1}}));  // costs 3: six seconds of elixir
    enemyShaman->PlayEnemyAction();
    Seconds(4.5f);  // past the first wait, the summon chosen, two points in
    ASSERT_TRUE(enemyShaman->IsPlaying());
    const int summons = enemyShaman->SummonCount();
    enemyAnimals->FinishBattle();
    Seconds(4);
    EXPECT_FALSE(enemyShaman->IsPlaying());
    EXPECT_EQ(enemyAnimals->AnimalCount(), 0u);
    EXPECT_EQ(enemyAnimals->PendingSummons(), 0);
    EXPECT_EQ(enemyShaman->SummonCount(), summons);
}

// The animal the AI chose to raise dies and its object comes back for another summon while the
// elixir comes in: the new life is not raised at the old price (3); the next draw raises it at 1.
TEST_F(EnemyShamanAITest, AnUpgradeTargetThatDiedAndCameBackIsNotRaisedAtTheOldPrice) {
    Settings({{"PVPSummonPercent", "0"}, {"PVPSkillPercent", "0"}, {"PVPUpgradePercent", "100"},
              {"PVPEnemyStartElixir", "2"}, {"PVPEnemyElixirCreateDelayTime", "5"}, {"PVPSummonCount", "0"}});
    // One Attacker cell on the board: the summon the death gives back finds no cell (a roll of 0
    // draws a summon whatever the weights).
    Versus(Opponent({{kAttacker, 1}}), {"..####.", "..#..#.", "..#..#.", ".o#..##", "..S..1#"});
    PVPEnemyAnimalController* animal = OpponentSummon(kAttacker, {-2, 3, 0});
    animal->UpgradeAliveAnimals();
    animal->UpgradeAliveAnimals();
    enemyShaman->PlayEnemyAction();
    Seconds(4.2f);  // it chose the animal at price 3 and waits for the third elixir point

    animal->HitDamage(animal->MaxHp() * 2);
    PVPEnemyAnimalController* again = OpponentSummon(kAttacker, {-2, 3, 0});
    ASSERT_EQ(again, animal);  // the same object, a new life
    ASSERT_EQ(again->UpgradeLevel, 0);
    Seconds(0.8f);  // the third point came at 5 s
    EXPECT_EQ(again->UpgradeLevel, 1);
    EXPECT_EQ(enemyShaman->CurrentElixir(), 2);
}

// Opponent data the AI cannot use: each fault is logged once and the AI goes on; with no step of
// weights it only earns elixir; without a stat row it raises nothing.
TEST_F(EnemyShamanAITest, BadOpponentDataIsSkippedWithOneLogLineEach) {
    {
        engine::LogCapture log;
        EnemyUserData enemy = Opponent({{kAttacker, 1}});
        enemy.PvPDeckIndex = 3;
        Versus(enemy);
        enemyShaman->PlayEnemyAction();
        Seconds(10);
        EXPECT_EQ(enemyAnimals->AnimalCount(), 0u);
        EXPECT_EQ(AIErrors(log), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no deck 3"));
        enemyAnimals->FinishBattle();
    }
    {
        engine::LogCapture log;
        EnemyUserData enemy = Opponent({{kAttacker, 1}, {4242424, 1}});
        enemy.Decks[0].push_back(9999999);
        Versus(enemy);
        enemyShaman->PlayEnemyAction();
        Seconds(10);
        EXPECT_GE(enemyAnimals->AnimalCount(), 1u);  // the good card is played
        EXPECT_EQ(AIErrors(log), 2);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "card 9999999"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "card 4242424 has no row"));
        enemyAnimals->FinishBattle();
    }
}

TEST_F(EnemyShamanAITest, WithoutStepsTheAIOnlyEarnsElixirAndWithoutAStatRowItRaisesNothing) {
    Settings({{"PVPEnemyStartElixir", "0"}});
    MutableSettings().PVPSkillPercent.clear();  // no table gives an empty list; a settings row may lack one
    Versus(Opponent({{kAttacker, 1}}));
    enemyShaman->PlayEnemyAction();
    Seconds(30);
    EXPECT_EQ(enemyAnimals->AnimalCount(), 0u);
    EXPECT_EQ(enemyShaman->CurrentElixir(), EnemyShamanController::MAX_ELIXIR_COUNT);
    enemyAnimals->FinishBattle();

    Versus(Opponent({{kAttacker, 1}}, 999));
    PVPEnemyAnimalController* animal = OpponentSummon(kAttacker, {-2, 3, 0});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(enemyShaman->EnemyUpgradeAction(Record().EnemyUserData), nullptr);
    EXPECT_EQ(animal->UpgradeLevel, 0);
}

}  // namespace
