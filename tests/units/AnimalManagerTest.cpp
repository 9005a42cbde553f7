#include "UnitFixture.h"
#include "battle/BattleGeometry.h"

using engine::Vector3;

namespace {

constexpr int kTanker = 1000001;
constexpr int kTanker2 = 1000002;
constexpr int kAttacker = 2000001;
constexpr int kHelper = 3000001;
constexpr int kGrunt = 10101;

class AnimalManagerTest : public UnitTest {
protected:
    void SetUp() override { Battle(StageRecord(), {"#ooo", "#ooo", "#ooo", "#ooo", "Sooo"}); }
    static std::vector<float> Hps(const std::vector<BattleUnit*>& units) {
        std::vector<float> hp;
        for (auto* u : units) hp.push_back(u->CurrentHp());
        return hp;
    }
    // Sets an animal's hit points below its maximum.
    static void SetHp(AnimalController* a, float hp) { a->HitDamage(a->CurrentHp() - hp); }
};

TEST_F(AnimalManagerTest, TheHitPointQueriesKeepTheLastEntriesOfTheirSortedList) {
    AnimalController* a = Summon(kAttacker, {1, 4, 0});
    AnimalController* b = Summon(kAttacker, {2, 4, 0});
    AnimalController* c = Summon(kAttacker, {3, 4, 0});
    SetHp(a, 10), SetHp(b, 30), SetHp(c, 20);
    EXPECT_EQ(Hps(animals->GetAnimalForHp(2, false)), (std::vector<float>{20, 30}));
    EXPECT_EQ(Hps(animals->GetAnimalForHp(2, true)), (std::vector<float>{20, 10}));
    EXPECT_EQ(Hps(animals->GetAnimalForHp(5, false)), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(animals->GetLowHpAnimal(), nullptr);  // no Tanker: none, however hurt the others are
    AnimalController* t = Summon(kTanker, {0, 3, 0});
    EXPECT_EQ(animals->GetLowHpAnimal(), t);
}

TEST_F(AnimalManagerTest, AMonstersTargetsAreTheNearestTankersTheLaterOfEqualsKept) {
    AnimalController* first = Summon(kTanker, {0, 1, 0});
    AnimalController* second = Summon(kTanker2, {0, 3, 0});
    MonsterController* spitter = Spawn(10104, {0, 2, 0});  // range 2: both at distance 1
    SkillProto ice;
    ice.Duration = 100;
    spitter->OnFreeze(ice);
    std::vector<UnitHandle<AnimalUnit>> targets;
    animals->GetPossibleAttackAnimal(*spitter, 1, targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Get(), second);
    animals->GetPossibleAttackAnimal(*spitter, 5, targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].Get(), first);
}

// The heal ratio is taken against the row's base hit points, so an upgraded Tanker above its base
// but below its raised maximum is healed, after everyone more hurt.
TEST_F(AnimalManagerTest, AHealerTendsTheMostHurtFirstMeasuredAgainstTheBaseHitPoints) {
    AnimalController* tanker = Summon(kTanker, {0, 3, 0});
    AnimalController* attacker = Summon(kAttacker, {1, 3, 0});
    AnimalController* helper = Summon(kHelper, {1, 2, 0});
    tanker->UpgradeAliveAnimals();
    SetHp(tanker, tanker->ProtoData().MaxHP + 1);  // ratio above 1
    SetHp(attacker, attacker->ProtoData().MaxHP / 2);
    std::vector<UnitHandle<AnimalUnit>> targets;
    animals->GetPossibleHealAnimal(*helper, 5, targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].Get(), tanker);    // the least hurt of those kept first
    EXPECT_EQ(targets[1].Get(), attacker);  // the most hurt last
    animals->GetPossibleHealAnimal(*helper, 1, targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Get(), attacker);
}

TEST_F(AnimalManagerTest, AConfirmedSummonTakesThePreviewsPlaceAndReusesPooledFigures) {
    CardData card = Hold(kAttacker);
    animals->CreateOrGetAnimal(card, {1, 4, 0}, true);
    Frames(3);
    ASSERT_TRUE(animals->LastTemponaryAnimalPos());
    EXPECT_EQ(animals->AnimalCount(), 0u);
    AnimalController* real = Summon(kAttacker, {2, 4, 0});
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(animals->LastTemponaryAnimalPos());
    engine::GameObject* pool = engine::GameObject::Find(AnimalManager::SUMMON_POOL);
    std::size_t figures = pool->Children().size();
    EXPECT_EQ(figures, 2u);
    real->OnDead();
    EXPECT_NE(Summon(kAttacker, {3, 4, 0}), nullptr);
    EXPECT_EQ(pool->Children().size(), figures);  // from the pool, not a new copy
}

TEST_F(AnimalManagerTest, ASummonOfACardWithoutARowIsDroppedAndItsTileGivenBack) {
    CardData card = Hold(999999);
    animals->CreateOrGetAnimal(card, {1, 4, 0}, false);
    Frames(40);
    EXPECT_EQ(animals->AnimalCount(), 0u);
    EXPECT_EQ(animals->PendingSummons(), 0);
    ASSERT_EQ(events->recalls, 1);
    EXPECT_EQ(events->recalled[0], (Vector3{1, 4, 0}));
}

// The finish kills each animal of a copy of the list, so none is left standing, raises one
// DIE_ANIMAL each and empties the pools; a summon still on its way goes back to the pool when it
// lands.
TEST_F(AnimalManagerTest, TheFinishClearsTheBoardAndSummonsLandingLaterGoToThePool) {
    for (int x = 1; x <= 3; ++x) Summon(kAttacker, {static_cast<float>(x), 4, 0});
    Summon(kTanker, {0, 3, 0});
    Summon(kTanker2, {0, 2, 0});
    ASSERT_EQ(animals->AnimalCount(), 5u);
    CardData late = Hold(kHelper);
    animals->CreateOrGetAnimal(late, {1, 3, 0}, false);
    Frames(5);
    battle->SetPlayBattle(false);
    animals->FinishBattle();
    EXPECT_EQ(events->animalDeaths, 5);
    EXPECT_EQ(events->recalls, 0);
    Frames(40);
    EXPECT_EQ(animals->AnimalCount(), 0u);
    EXPECT_EQ(AnimalManager::Instance.Get(), nullptr);
}

// The saved board holds each animal's resting cell in alive order, not where a finger holds it;
// the restore summons them one after the other, each after its own half second, and skips a card
// the player no longer owns.
TEST_F(AnimalManagerTest, TheContinueBoardKeepsRestingCellsAndIsRestoredInOrder) {
    AnimalController* a = Summon(kAttacker, {1, 4, 0});
    Summon(kTanker, {0, 3, 0});
    Summon(kHelper, {2, 2, 0});
    a->OnPointerDown({});
    a->transform().localPosition = {3.4f, 1.2f, 0};  // mid-drag
    auto record = std::dynamic_pointer_cast<StageBattleInfo>(game->NextBattleInfo);
    animals->SetupContinueInfo(*record);
    ASSERT_TRUE(record->ContinueInfo);
    auto board = record->ContinueInfo->AnimalInfo;
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0], (std::pair<Vector3, int>{{1, 4, 0}, kAttacker}));
    EXPECT_EQ(board[1], (std::pair<Vector3, int>{{0, 3, 0}, kTanker}));
    EXPECT_EQ(board[2], (std::pair<Vector3, int>{{2, 2, 0}, kHelper}));

    a->CancelDrag();
    animals->FinishBattle();
    // A fresh manager, as after the reload.
    auto holder = engine::GameObject::Create("Reloaded");
    auto* reloaded = holder->AddComponent<AnimalManager>();
    board.insert(board.begin() + 1, {{3, 3, 0}, 999998});  // not owned any more
    engine::Coroutine restore = reloaded->SetAnimalsOnContinueGame(board);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 120 && !restore.IsDone(); ++i) {
        eng.Step();
        counts.push_back(reloaded->AnimalCount());
    }
    EXPECT_TRUE(restore.IsDone());
    ASSERT_EQ(reloaded->AnimalCount(), 3u);
    EXPECT_EQ(reloaded->AliveSummonAt(0)->ProtoData().ID, kAttacker);
    EXPECT_EQ(reloaded->AliveSummonAt(2)->ProtoData().ID, kHelper);
    // One after the other: the count rose by one at a time, about half a second apart.
    auto firstAt = std::find(counts.begin(), counts.end(), 1u) - counts.begin();
    auto secondAt = std::find(counts.begin(), counts.end(), 2u) - counts.begin();
    EXPECT_GE(secondAt - firstAt, 29);
}

TEST_F(AnimalManagerTest, TheTutorialCircleIsMadeOnceAndShownAgain) {
    AnimalController* tanker = Summon(kTanker, {0, 3, 0});
    tanker->transform().SetPosition({0, -1, 0});
    animals->OnOffTutorialCircle(true);
    animals->OnOffTutorialCircle(false);
    animals->OnOffTutorialCircle(true);
    int circles = 0;
    for (auto& child : tanker->gameObject().Children()) circles += child->Name() == AnimalManager::TUTORIAL_CIRCLE;
    EXPECT_EQ(circles, 1);
    EXPECT_TRUE(tanker->transform().Find(AnimalManager::TUTORIAL_CIRCLE)->gameObject().ActiveSelf());
}

TEST_F(AnimalManagerTest, AnimalsLowerOnTheBoardAreDrawnInFront) {
    AnimalController* high = Summon(kAttacker, {1, 4, 0});
    AnimalController* low = Summon(kAttacker, {1, 0, 0});
    ASSERT_TRUE(high->Mesh() && low->Mesh());
    // Five rows of four cells: y = 4 is the first row (order 3), y = 0 the last (order 19).
    EXPECT_EQ(high->Mesh()->sortingOrder, 3);
    EXPECT_EQ(low->Mesh()->sortingOrder, 19);
    EXPECT_GT(low->Mesh()->sortingOrder, high->Mesh()->sortingOrder);
}

// The monsters' skills take the animals nearest a point, Attackers first when asked (stable sorts:
// the later of equals stays behind).
TEST_F(AnimalManagerTest, TheNearestToAPointComeFirstAndAttackersBeforeThemWhenAsked) {
    AnimalController* far = Summon(kAttacker, {3, 4, 0});   // distance 3 from (0, 4)
    AnimalController* near = Summon(kTanker, {0, 3, 0});    // 1
    AnimalController* middle = Summon(kHelper, {2, 4, 0});  // 2
    EXPECT_EQ(animals->GetAnimalListClosedConditionPos({0, 4, 0}, 2, false), (std::vector<BattleUnit*>{near, middle}));
    EXPECT_EQ(animals->GetAnimalListClosedConditionPos({0, 4, 0}, 2, true), (std::vector<BattleUnit*>{far, near}));
    EXPECT_EQ(animals->GetAnimalListClosedConditionPos({0, 4, 0}, 9, false).size(), 3u);
}

}  // namespace
