#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "battle/BattleMapLoader.h"
#include "battle/TileMapManager.h"

using engine::Vector3;

class MissileTest : public EffectTest {
protected:
    MissileController* Flying(const std::string& name = "FX_Arrow") {
        for (auto& child : pool->Children())
            if (child->Name() == name && child->ActiveSelf()) return child->GetComponent<MissileController>();
        return nullptr;
    }
};

TEST_F(MissileTest, AHomingMissileFollowsItsTargetAndHitsInItsCellWithTheLaunchDamage) {
    auto* archer = MakeUnit("Archer", {0, 0, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* target = MakeUnit("Grunt", {3, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, target, 12, true);
    Frames(1);
    MissileController* missile = Flying();
    ASSERT_TRUE(missile);
    // From the launch point, one frame's flight (at 5 a second) along.
    EXPECT_NEAR(engine::Vector3::Distance(missile->transform().Position(), archer->MissilePos()), 5.0f / 60, 1e-4);
    EXPECT_EQ(Heard("SE_Shoot"), 1);
    archer->damage = 99;  // a homing hit keeps the damage given at launch
    // The target walks away; the missile (5 a second) follows and hits once both share a rounded cell.
    int frames = 0;
    while (target->hits.empty() && frames < 200) {
        target->transform().localPosition += Vector3{0.02f, 0, 0};
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].damage, 12);
    EXPECT_EQ(target->hits[0].attacker, archer);
    float gap = target->Position().x - missile->transform().Position().x;
    EXPECT_GT(gap, 0.3f);  // it hit on reaching the cell, well before touching the body
    EXPECT_LE(gap, 0.55f);
    EXPECT_FALSE(missile->gameObject().ActiveSelf());
    EXPECT_EQ(effects->PooledMissiles("FX_Arrow"), 1u);
    EXPECT_EQ(missile->Shooter(), nullptr);  // hidden, it forgets its shooter and target
    EXPECT_EQ(missile->Target(), nullptr);
}

TEST_F(MissileTest, AMissileWhoseTargetDiesFliesToWhereItWasAndVanishesWithoutAHit) {
    auto* archer = MakeUnit("Archer", {0, 0, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* target = MakeUnit("Grunt", {4, 1, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, target, 5, false);
    Frames(5);
    MissileController* missile = Flying();
    ASSERT_TRUE(missile);
    target->state = BattleActiveType::Dead;
    Frames(1);  // the missile takes the dead target's cell as its last point
    target->transform().localPosition = {-3, -3, 0};  // whatever the body does afterwards
    Frames(20);
    EXPECT_TRUE(missile->gameObject().ActiveSelf());  // on its way to the cell the target died in
    Frames(60);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_FALSE(missile->gameObject().ActiveSelf());
    EXPECT_NEAR(missile->transform().Position().x, 4, 1e-4);
    EXPECT_NEAR(missile->transform().Position().y, 1, 1e-4);
}

TEST_F(MissileTest, ATargetDyingOnTheOriginsCellIsFlownToAsWell) {
    auto* archer = MakeUnit("Archer", {3, 3, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* target = MakeUnit("Grunt", {0, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, target, 5, false);
    Frames(5);
    target->state = BattleActiveType::Dead;
    Frames(3);
    MissileController* missile = Flying();
    ASSERT_TRUE(missile);  // not dropped in mid-air
    Frames(80);
    EXPECT_FALSE(missile->gameObject().ActiveSelf());
    EXPECT_NEAR(missile->transform().Position().x, 0, 1e-4);
    EXPECT_TRUE(target->hits.empty());
}

TEST_F(MissileTest, ATargetFreedMidFlightIsTreatedAsDead) {
    auto* archer = MakeUnit("Archer", {0, 0, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* target = MakeUnit("Grunt", {3, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, target, 5, false);
    Frames(5);
    MissileController* missile = Flying();
    ASSERT_TRUE(missile);
    engine::Destroy(&target->gameObject());
    Frames(60);
    EXPECT_FALSE(missile->gameObject().ActiveSelf());
    EXPECT_NEAR(missile->transform().Position().x, 3, 1e-4);  // it flew on to the last cell seen
    EXPECT_EQ(effects->PooledMissiles("FX_Arrow"), 1u);
}

// A target taken from its pool again on the way lives another life: the missile flies to where it
// last saw the old one and strikes nothing, though the new one stands in its path.
TEST_F(MissileTest, ATargetInItsNextLifeIsNotStruckForTheOldOne) {
    auto* archer = MakeUnit("Archer", {0, 0, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* target = MakeUnit("Grunt", {3, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, target, 5, false);
    Frames(5);
    MissileController* missile = Flying();
    ASSERT_TRUE(missile);
    ++target->life;
    target->transform().localPosition = {1, 0, 0};
    Frames(60);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_FALSE(missile->gameObject().ActiveSelf());
    EXPECT_NEAR(missile->transform().Position().x, 3, 1e-4);
}

TEST_F(MissileTest, APooledMissileKeepsItsDepthScaleAndOneFiredByNameGetsUnitScale) {
    auto* archer = MakeUnit("Archer", {0, 0, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* target = MakeUnit("Grunt", {0, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, target, 1, false);
    Frames(3);
    ASSERT_EQ(effects->PooledMissiles("FX_Arrow"), 1u);
    auto* missile = pool->transform().Find("FX_Arrow");
    missile->localScale = {2, 3, 4};
    effects->CreateOrGetMissile(archer, target, 1, false);
    EXPECT_EQ(missile->localScale, (Vector3{1, 1, 4}));
    Frames(2);
    missile->localScale = {2, 3, 4};
    effects->CreateOrGetMissile(Vector3{1, 1, 0}, target, "FX_Arrow", 2.5f);
    EXPECT_EQ(missile->localScale, Vector3::One());
    Frames(30);
    EXPECT_EQ(target->hits.back().damage, 2.5f);
    EXPECT_EQ(target->hits.back().attacker, nullptr);  // no shooter: the plain hit
}

TEST_F(MissileTest, AMissileWithAnImpactEffectHitsThroughTheEffectsSplash) {
    auto* bomber = MakeUnit("Bomber", {0, 3, 0}, BattleUnitKind::Animal);
    bomber->missile = "FX_Bomb";
    auto* target = MakeUnit("Grunt", {2, 3, 0}, BattleUnitKind::Monster);
    auto* near = MakeUnit("Runner", {3, 4, 0}, BattleUnitKind::Monster);
    auto* far = MakeUnit("Brute", {3.01f, 4, 0}, BattleUnitKind::Monster);
    rosters.monsters->alive = {target, near, far};
    effects->CreateOrGetMissile(bomber, target, 9, false);
    Frames(40);
    EXPECT_EQ(target->TotalDamage(), 9);
    EXPECT_EQ(near->TotalDamage(), 9);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(target->hits[0].attacker, nullptr);  // a splash hit names nobody
}

TEST_F(MissileTest, AMissileThatCannotBeMadeHitsItsTargetDirectly) {
    auto* archer = MakeUnit("Archer", {0, 0, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_NoSuchArrow";
    auto* target = MakeUnit("Grunt", {3, 0, 0}, BattleUnitKind::Monster);
    engine::LogCapture log;
    effects->CreateOrGetMissile(archer, target, 7, true);
    Frames(2);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].damage, 7);
    EXPECT_EQ(target->hits[0].attacker, archer);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Colliders of units are on only while a skill aims at them; then a missile's contact hits with the
// shooter's damage of that moment, and only a unit of its target's side: a missile touching a unit
// of the other side flies on.
TEST_F(MissileTest, OnContactOnlyUnitsOfTheTargetsSideAreHitWithTheShootersDamageThen) {
    auto* archer = MakeUnit("Archer", {-2, 0, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* friendInTheWay = MakeUnit("Bear", {-0.5f, 0.5f, 0}, BattleUnitKind::Animal, true);
    auto* enemyInTheWay = MakeUnit("Runner", {1, 0.5f, 0}, BattleUnitKind::Monster, true);
    auto* target = MakeUnit("Grunt", {6, 0.5f, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, target, 3, false);
    archer->damage = 17;
    Frames(60);
    EXPECT_TRUE(friendInTheWay->hits.empty());
    ASSERT_EQ(enemyInTheWay->hits.size(), 1u);
    EXPECT_EQ(enemyInTheWay->hits[0].damage, 17);
    EXPECT_EQ(enemyInTheWay->hits[0].attacker, archer);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(effects->PooledMissiles("FX_Arrow"), 1u);
}

TEST_F(MissileTest, AMonstersMissileTouchingTheShamanHurtsItAndAnAnimalsDoesNot) {
    auto shamanObject = engine::GameObject::Create("Shaman");
    shamanObject->transform().localPosition = {0, -1, 0};
    shamanObject->AddComponent<engine::Collider2D>();
    auto* shaman = shamanObject->AddComponent<FakeShaman>();
    auto* spitter = MakeUnit("Spitter", {0, 2, 0}, BattleUnitKind::Monster);
    spitter->missile = "FX_Arrow";
    spitter->damage = 11;
    auto* animal = MakeUnit("Bear", {0, -3, 0}, BattleUnitKind::Animal);
    effects->CreateOrGetMissile(spitter, animal, 1, false);
    Frames(40);
    EXPECT_EQ(shaman->hits, (std::vector<float>{11}));
    EXPECT_TRUE(animal->hits.empty());

    auto* archer = MakeUnit("Archer", {0, -3, 0}, BattleUnitKind::Animal);
    archer->missile = "FX_Arrow";
    auto* grunt = MakeUnit("Grunt", {0, 2, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetMissile(archer, grunt, 4, false);
    Frames(60);
    EXPECT_EQ(shaman->hits.size(), 1u);
    EXPECT_EQ(grunt->TotalDamage(), 4);
}

TEST_F(MissileTest, AStraightMissileFliesTowardTheShamanAndOnUntilItLeavesTheBoard) {
    auto board = engine::GameObject::Create("Board");
    auto* tiles = board->AddComponent<TileMapManager>();
    auto dic = std::make_shared<TileDictionary>();
    dic->Add({-3, -3, 0}, true);
    dic->Add({3, 3, 0}, true);
    tiles->SetupTiles({}, std::make_shared<CellList>(), dic, std::make_shared<CellList>(), std::make_shared<CellList>(),
                      std::make_shared<CellList>(), std::make_shared<CellList>(), false, std::make_shared<CellList>());
    auto shamanObject = engine::GameObject::Create("Shaman");
    shamanObject->transform().localPosition = {0, -1, 0};
    auto* shaman = shamanObject->AddComponent<FakeShaman>();
    auto* spitter = MakeUnit("Spitter", {0, 2, 0}, BattleUnitKind::Monster);
    spitter->missile = "FX_Arrow";
    auto copy = engine::Instantiate(engine::BundleTemplates::Load("BattleEffect", "FX_Arrow"), pool.get());
    auto* missile = copy->GetComponent<MissileController>();
    missile->SetupData(spitter, shaman);
    Frames(20);  // 5 a second: 1.6 units down after 20 frames
    EXPECT_NEAR(missile->transform().Position().y, 2.5f - 20 * 5.0f / 60, 1e-3);
    EXPECT_EQ(missile->transform().Position().x, 0);
    Frames(50);  // past the shaman (it has no collider) and out at y = -3
    EXPECT_FALSE(missile->gameObject().ActiveSelf());
    EXPECT_LE(missile->transform().Position().y, -3);
    EXPECT_EQ(effects->PooledMissiles("FX_Arrow"), 1u);
}
