#include <gtest/gtest.h>

#include "EffectFixture.h"

using engine::Vector3;

TEST_F(EffectTest, CopiesSitUnderTheEffectPoolWithTheirTemplatesNameAndComeBackFromThePool) {
    engine::GameObject* first = effects->CreateOrGetEffect("FX_Hit", Vector3{1, 2, 0});  // made at once
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "FX_Hit");
    EXPECT_EQ(first->Parent(), pool.get());
    EXPECT_EQ(first->transform().localPosition, (Vector3{1, 2, 0}));
    effects->ReturnToPool(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(effects->PooledEffects("FX_Hit"), 1u);
    engine::GameObject* again = effects->CreateOrGetEffect("FX_Hit", Vector3{3, 3, 0});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(Copies(), 1u);
}

// A second return would file the object twice and the pool would hand it out to two users.
TEST_F(EffectTest, AnObjectReturnedTwiceIsFiledOnce) {
    engine::GameObject* obj = effects->CreateOrGetEffect("FX_Hit", Vector3{});
    effects->ReturnToPool(obj);
    effects->ReturnToPool(obj);
    EXPECT_EQ(effects->PooledEffects("FX_Hit"), 1u);
    engine::GameObject* a = effects->CreateOrGetEffect("FX_Hit", Vector3{});
    engine::GameObject* b = effects->CreateOrGetEffect("FX_Hit", Vector3{});
    EXPECT_NE(a, b);
}

TEST_F(EffectTest, TwoRequestsOnAnEmptyPoolMakeTwoCopiesAndBothComeBack) {
    auto* a = MakeUnit("A", {0, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetEffectWithTime(a, "FX_Hit", 3, false, 0.1f);
    effects->CreateOrGetEffectWithTime(a, "FX_Hit", 4, false, 0.1f);
    EXPECT_TRUE(a->hits.empty());  // the copies are on their way
    Frames(1);
    EXPECT_EQ(a->TotalDamage(), 7);
    EXPECT_EQ(Copies(), 2u);
    Frames(10);
    EXPECT_EQ(effects->PooledEffects("FX_Hit"), 2u);
}

TEST_F(EffectTest, ATimedEffectFollowsItsUnitAndGoesBackWhenTheTimeIsUpOrTheUnitDies) {
    auto* walker = MakeUnit("Walker", {0, 0, 0}, BattleUnitKind::Monster);
    auto* doomed = MakeUnit("Doomed", {5, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetEffectWithTime(walker, "FX_Hit", 0, true, 0.5f);
    effects->CreateOrGetEffectWithTime(doomed, "FX_Heal", 0, false, 10);
    Frames(1);
    EXPECT_EQ(Heard("SE_Hit"), 1);
    EXPECT_EQ(Heard("SE_Heal"), 0);
    walker->transform().localPosition = {2, 1, 0};
    Frames(1);
    engine::Transform* hit = pool->transform().Find("FX_Hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Position(), (Vector3{2, 1, 0}));
    doomed->state = BattleActiveType::Dead;
    Frames(1);  // back in the next frame
    EXPECT_EQ(effects->PooledEffects("FX_Heal"), 1u);
    EXPECT_EQ(effects->PooledEffects("FX_Hit"), 0u);
    Frames(30);
    EXPECT_EQ(effects->PooledEffects("FX_Hit"), 1u);
    EXPECT_EQ(hit->gameObject().GetComponent<EffectController>()->Parent(), nullptr);
}

TEST_F(EffectTest, AnEffectWithDamageHitsAtOnceFromThePoolAndAFrameAfterANewCopyArrives) {
    auto* unit = MakeUnit("U", {1, 1, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetEffect(unit, "FX_Hit", 10, true);
    Frames(1);  // the copy arrives
    EXPECT_TRUE(unit->hits.empty());
    Frames(1);
    ASSERT_EQ(unit->hits.size(), 1u);
    EXPECT_EQ(unit->hits[0].damage, 10);
    EXPECT_EQ(unit->hits[0].attacker, nullptr);
    EXPECT_EQ(Heard("SE_Hit"), 1);
    effects->ReturnToPool(pool->transform().Find("FX_Hit")->gameObject().shared_from_this().get());
    effects->CreateOrGetEffect(unit, "FX_Hit", 5, false);
    EXPECT_EQ(unit->TotalDamage(), 15);
    EXPECT_EQ(Heard("SE_Hit"), 1);
}

TEST_F(EffectTest, ADelayedEffectShowsANewCopyAndDeliversAmountAndSoundAfterTheDelay) {
    auto* unit = MakeUnit("U", {0, 0, 0}, BattleUnitKind::Monster);
    effects->ReturnToPool(effects->CreateOrGetEffect("FX_Hit", Vector3{}));  // a pooled one exists
    auto handle = effects->CreateOrGetEffect(unit, "FX_Hit", 8, true, 0.5f);
    ASSERT_TRUE(handle);
    Frames(1);
    EXPECT_EQ(Copies(), 2u);  // the pool is not used
    EXPECT_EQ(effects->PooledEffects("FX_Hit"), 1u);
    Frames(27);
    EXPECT_TRUE(unit->hits.empty());
    EXPECT_EQ(Heard("SE_Hit"), 0);
    Frames(4);
    EXPECT_EQ(unit->TotalDamage(), 8);
    EXPECT_EQ(Heard("SE_Hit"), 1);
    EXPECT_TRUE(handle->IsDone());
    // No delay and a pooled object: at once, without a handle.
    EXPECT_FALSE(effects->CreateOrGetEffect(unit, "FX_Hit", 1, false, 0));
    EXPECT_EQ(unit->TotalDamage(), 9);
}

// A unit taken from its pool again meanwhile lives another life: the hit meant for the old one is
// dropped, whether it waited for its copy or for its delay.
TEST_F(EffectTest, AHitWaitingOnAUnitsOldLifeLeavesTheNewOneAlone) {
    auto* unit = MakeUnit("U", {0, 0, 0}, BattleUnitKind::Monster);
    effects->CreateOrGetEffect(unit, "FX_Hit", 8, true, 0.5f);
    effects->CreateOrGetEffect(unit, "FX_Heal", 3, false);
    ++unit->life;
    Frames(60);
    EXPECT_TRUE(unit->hits.empty());
}

TEST_F(EffectTest, AnEffectAtAPositionForATimeEndsItsHandleWhenTheTimeIsUp) {
    auto handle = effects->CreateOrGetEffect("FX_Hit", Vector3{2, 2, 0}, 0.5f, true);
    EXPECT_FALSE(handle.IsDone());
    Frames(1);
    EXPECT_EQ(Heard("SE_Hit"), 1);
    EXPECT_EQ(pool->transform().Find("FX_Hit")->Position(), (Vector3{2, 2, 0}));
    Frames(29);
    EXPECT_FALSE(handle.IsDone());
    Frames(3);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(pool->transform().Find("FX_Hit")->gameObject().ActiveSelf());  // its caller puts it away
}

// The effect pool's heal rule: a negative amount reaches a player animal only when it is a Tanker.
// The heal card's own rule (a heal of 120 restores 120 to each target) therefore holds for Tankers
// only; a Helper among the targets shows the effect and keeps its hit points.
TEST_F(EffectTest, HealsReachTankersOnlyWhatEverTheHealCardPromises) {
    struct Case {
        ClassType type;
        float heal;
        float gained;
    };
    for (Case c : {Case{ClassType::Tanker, 5, 5}, Case{ClassType::Helper, 5, 0}, Case{ClassType::Tanker, 120, 120},
                   Case{ClassType::Helper, 120, 0}, Case{ClassType::Attacker, 120, 0}}) {
        auto* animal = MakeAnimal("Animal", {0, 0, 0}, c.type);
        animal->hp = 50;
        effects->CreateOrGetEffect(animal, "FX_Heal", -c.heal, true);  // the heal card's call
        Frames(2);
        EXPECT_EQ(animal->hp, 50 + c.gained) << static_cast<int>(c.type) << " healed by " << c.heal;
        EXPECT_TRUE(pool->transform().Find("FX_Heal")) << "the effect shows either way";
    }
    // A monster, or an animal's damage, is delivered whatever the class.
    auto* helper = MakeAnimal("Helper", {0, 0, 0}, ClassType::Helper);
    effects->CreateOrGetEffectWithTime(helper, "FX_Hit", 7, false, 0.1f);
    Frames(1);
    EXPECT_EQ(helper->TotalDamage(), 7);
}

TEST_F(EffectTest, ASplashHitsEveryUnitOfTheTargetsKindInItsRectangleBordersIncluded) {
    auto* centre = MakeUnit("Centre", {2, 3, 0}, BattleUnitKind::Monster);
    auto* corner = MakeUnit("Corner", {3, 4, 0}, BattleUnitKind::Monster);
    auto* outside = MakeUnit("Outside", {3.01f, 4, 0}, BattleUnitKind::Monster);
    auto* animal = MakeAnimal("Animal", {2, 3, 0}, ClassType::Tanker);
    rosters.monsters->alive = {centre, corner, outside};
    rosters.animals->alive = {animal};
    auto handle = effects->CreateOrGetEffect("FX_Boom", centre, 20, true);
    Frames(1);
    EXPECT_EQ(centre->TotalDamage(), 20);
    EXPECT_EQ(corner->TotalDamage(), 20);
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_TRUE(animal->hits.empty());
    EXPECT_EQ(Heard("SE_Boom"), 1);
    // Aimed at an animal the splash hits animals; without a splash part only the target is hit,
    // and this form applies no heal rule.
    effects->CreateOrGetEffect("FX_Boom", animal, 4, false);
    Frames(1);
    EXPECT_EQ(animal->TotalDamage(), 4);
    EXPECT_EQ(centre->TotalDamage(), 20);
    auto* helper = MakeAnimal("Helper", {9, 9, 0}, ClassType::Helper);
    effects->CreateOrGetEffect("FX_Hit", helper, -5, false);
    Frames(1);
    EXPECT_EQ(helper->TotalDamage(), -5);
}

TEST_F(EffectTest, AnEffectThatCannotBeMadeStillDeliversItsAmountWithOneError) {
    auto* unit = MakeUnit("U", {0, 0, 0}, BattleUnitKind::Monster);
    engine::LogCapture log;
    effects->CreateOrGetEffect(unit, "FX_Nowhere", 6, true);
    effects->CreateOrGetEffectWithTime(unit, "FX_Nowhere", 1, true, 1);
    Frames(2);
    EXPECT_EQ(unit->TotalDamage(), 7);
    EXPECT_EQ(effects->CreateOrGetEffect("FX_Nowhere", Vector3{}), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(Copies(), 0u);
}

TEST_F(EffectTest, TenThousandTakesAndReturnsOfOneNameMakeOneCopy) {
    std::size_t made = engine::BundleTemplates::MadeCount();
    for (int i = 0; i < 10000; ++i) effects->ReturnToPool(effects->CreateOrGetEffect("FX_Hit", Vector3{}));
    EXPECT_EQ(Copies(), 1u);
    EXPECT_EQ(engine::BundleTemplates::MadeCount(), made + 1);
}

TEST_F(EffectTest, AnEffectSoulKeepsToItsParentAfterTheFramesUpdates) {
    auto parent = engine::GameObject::Create("Unit");
    auto ghost = engine::GameObject::Create("Ghost");
    auto* soul = ghost->AddComponent<EffectSoul>();
    Frames(1);
    parent->transform().localPosition = {4, 4, 0};
    Frames(1);
    EXPECT_EQ(ghost->transform().Position(), Vector3{});  // no parent: it stays put
    soul->SetupParent(parent.get());
    Frames(1);
    EXPECT_EQ(ghost->transform().Position(), (Vector3{4, 4, 0}));
}
