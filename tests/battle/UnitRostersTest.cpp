#include <gtest/gtest.h>

#include "../engine/EngineFixture.h"
#include "FakeUnits.h"

using RostersTest = EngineTest;

// The board asks for the managers every time; a manager that went with its scene must answer as
// absent, not as a dangling pointer.
TEST_F(RostersTest, AManagerDestroyedWithItsObjectAnswersAsAbsent) {
    {
        FakeRosters rosters;
        EXPECT_EQ(BattleRosters::Animals(), rosters.animals);
        EXPECT_EQ(BattleRosters::EnemyMonsters(), rosters.enemyMonsters);
        engine::Destroy(rosters.object.get());
        EXPECT_EQ(BattleRosters::Animals(), nullptr);
        EXPECT_EQ(BattleRosters::Monsters(), nullptr);
    }
    auto o = engine::GameObject::Create("Shaman");
    auto* shaman = o->AddComponent<FakeShaman>();
    BattleRosters::SetPlayerShaman(shaman);
    EXPECT_EQ(BattleRosters::PlayerShaman(), shaman);
    engine::Destroy(o.get());
    EXPECT_EQ(BattleRosters::PlayerShaman(), nullptr);
    BattleRosters::SetAnimals(nullptr, nullptr);
    EXPECT_EQ(BattleRosters::Animals(), nullptr);
}
