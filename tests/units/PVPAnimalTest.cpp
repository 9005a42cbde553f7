// The versus form of the player's animal (made through CreateOrGetPVPAnimal, wired to no flow): its
// Attackers fight the opponent's animals and never monsters, its own skill gets the opponent animals
// it attacks, its Helper heals only the player's animals and its Tanker counts the opponent's blows.
#include "OpponentFixture.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "units/PVPAnimalController.h"

namespace {

constexpr int kTanker = 1000001;
constexpr int kAttacker = 2000001;  // range 2, skill after 3
constexpr int kHelper = 3000001;

class PVPAnimalTest : public OpponentTest {
protected:
    // Both sides on one board for the versus form to reach across: the player's cells at y <= 0 and
    // the opponent's cells just above.
    void SetUp() override {
        Versus(Opponent({{kTanker, 1}, {kAttacker, 1}}), {"ooo", "#S1"}, 0, 2, {"ooo", "S##"});
    }
    AnimalController* VersusSummon(int id, engine::Vector3 at) {
        CardData card = Hold(id);
        std::size_t before = animals->AnimalCount();
        animals->CreateOrGetPVPAnimal(card, at);
        for (int i = 0; i < 60 && animals->AnimalCount() == before; ++i) eng.Step();
        return animals->AnimalCount() > before ? animals->AliveSummonAt(animals->AnimalCount() - 1) : nullptr;
    }
};

TEST_F(PVPAnimalTest, AVersusAttackerStrikesTheOpponentsAnimalsAndNeverMonsters) {
    AnimalController* attacker = VersusSummon(kAttacker, {1, 0, 0});
    ASSERT_NE(dynamic_cast<PVPAnimalController*>(attacker), nullptr);
    // A monster of the player's path in reach, no opponent animal: it stays Idle.
    monsters->CreateOrGetMonster(*DataManager::PVP_Monsters().Find(50001), 1, {2, -1, 0}, MonsterType::Monster, 1);
    Frames(3);
    ASSERT_EQ(monsters->AliveCount(), 1);
    monsters->AliveAt(0)->StopForTutorial();
    Seconds(1.5f);
    EXPECT_EQ(attacker->MonsterActiveType(), BattleActiveType::Idle);
    EXPECT_FLOAT_EQ(monsters->AliveAt(0)->CurrentHp(), monsters->AliveAt(0)->MaxHp());

    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {0, 1, 0});
    PVPEnemyAnimalController* far = OpponentSummon(kAttacker, {2, 2, 0});  // 3 cells away
    ASSERT_TRUE(tanker && far);
    Seconds(2);
    EXPECT_LT(tanker->CurrentHp(), tanker->MaxHp());
    EXPECT_FLOAT_EQ(far->CurrentHp(), far->MaxHp());
    ASSERT_FALSE(attacker->Targets().empty());
    EXPECT_EQ(attacker->Targets().front().Get(), tanker);
}

// Its own skill fires on the 4th attack with the opponent animals it was attacking.
TEST_F(PVPAnimalTest, ItsOwnSkillGetsTheOpponentAnimalsItAttacks) {
    AnimalController* attacker = VersusSummon(kAttacker, {1, 0, 0});
    PVPEnemyAnimalController* tanker = OpponentSummon(kTanker, {0, 1, 0});
    ASSERT_TRUE(attacker && tanker);
    // The targets as its routine read them, then four attack events.
    Frames(2);
    attacker->StopAllCoroutines();
    ASSERT_EQ(attacker->Targets().size(), 1u);
    auto* skill = attacker->GetComponent<BattleSummonSkillCalculate>();
    for (int i = 0; i < 4; ++i) AttackEvent(attacker);
    ASSERT_EQ(skill->mLastTargets.size(), 1u);
    EXPECT_EQ(skill->mLastTargets[0].Get(), tanker);
}

// A versus Helper heals only the player's own animals; a versus Tanker's counter counts the opponent's
// blows.
TEST_F(PVPAnimalTest, ItsHelperHealsOnlyThePlayersAnimalsAndItsTankerCountsBlows) {
    AnimalController* helper = VersusSummon(kHelper, {0, 0, 0});
    AnimalController* own = VersusSummon(kTanker, {1, -1, 0});
    PVPEnemyAnimalController* opponent = OpponentSummon(kTanker, {0, 1, 0});
    ASSERT_TRUE(helper && own && opponent);
    own->HitDamage(50);
    opponent->HitDamage(50);
    Seconds(3);
    EXPECT_FLOAT_EQ(own->CurrentHp(), own->MaxHp());
    EXPECT_FLOAT_EQ(opponent->CurrentHp(), opponent->MaxHp() - 50);
    for (int i = 0; i < 3; ++i) own->HitDamage(opponent, 1);
    EXPECT_TRUE(own->IsReadySkill());
}

}  // namespace
