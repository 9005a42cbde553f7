// The battle screen's frame in a real battle scene: readiness and the input lock, each mode's
// panels, the pause, the finish.
#include "tests/battle_screens/BattleScreenFixture.h"
#include "battle_screens/BattleHud.h"
#include "units/EnemyShamanController.h"

namespace {

// Follows a stage from the built scene to the first playable frame. Starting only builds the
// scene, so the panel must not be ready yet; readiness and the unlocking come over the frames that
// follow.
TEST_F(BattleScreenTest, AStageBattleSetsUpItsPanelsAndUnlocksOnceReady) {
    h->Start(h->Stage());
    ASSERT_TRUE(h->Panel());
    EXPECT_FALSE(h->Panel()->IsReady());
    ASSERT_TRUE(h->UntilPlaying());
    BattleRootPanel* panel = h->Panel();
    EXPECT_TRUE(panel->IsReady());
    EXPECT_FALSE(panel->IsLocked());
    EXPECT_TRUE(panel->mObj_StageInfo->ActiveSelf());
    EXPECT_FALSE(panel->mObj_ReverseInfo->ActiveSelf());
    EXPECT_FALSE(panel->mObj_InfiniteWaveInfo->ActiveSelf());
    auto* stage = dynamic_cast<StageBattleInfo*>(h->flow->game->NextBattleInfo.get());
    EXPECT_EQ(panel->mText_MonsterTotalCount->text, "/" + std::to_string(stage->MaxMonsterCount));
    EXPECT_EQ(h->Bottom()->CurrentElixir(), DataManager::GameSettings().BattleStartElixirCount);
    // Five slots for the five cards the harness puts in the stage's team.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(h->Bottom()->Slot(i)->IsActive()) << i;
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(BattleScreenTest, AVersusBattleShowsBothShamansHitPointsAndFollowsTheOpponents) {
    EnemyUserData enemy;
    enemy.ID = "bot";
    enemy.Nickname = "Rival";
    enemy.Level = 7;
    enemy.PvPDeckIndex = 0;
    // Each card goes into both the opponent's collection and deck 0, the deck that PvPDeckIndex
    // selects.
    for (int id : {1000001, 2000001, 3000001, 1001, 1002}) {
        CardData card;
        card.ID = id;
        card.Level = 1;
        enemy.HasCard[id] = card;
        enemy.Decks[0].push_back(id);
    }
    auto info = std::make_shared<PVPBattleInfo>(enemy, enemy.Decks[0]);
    info->SettingTeam = {1000001, 2000001, 3000001, 1001, 1002};
    h->Start(info);
    // Waits for the versus panel as well as readiness, since the labels read below belong to it.
    ASSERT_TRUE(h->RunUntil([&] { return h->Panel() && h->Panel()->IsReady() && h->Panel()->mObj_PVPInfo->ActiveSelf(); }));
    BattleRootPanel* panel = h->Panel();
    EXPECT_FALSE(panel->mObj_StageInfo->ActiveSelf());
    auto* opponent = EnemyShamanController::Instance.Get();
    ASSERT_TRUE(opponent);
    // The hit below takes 100, so the shaman needs more than that to survive it with a remainder
    // to show.
    ASSERT_GT(opponent->MaxHp(), 100);
    // Compares the label as a number, so its formatting does not matter; text that does not begin
    // with a number would throw.
    auto shown = [](const engine::Ref<engine::Text>& text) { return std::stof(text->text); };
    EXPECT_EQ(shown(panel->mText_EnemyHeart), opponent->MaxHp());
    EXPECT_GT(shown(panel->mText_PVPUserHeart), 0);

    opponent->HitDamage(100);
    // A single frame is enough: the label follows the hit points directly, unlike the easing bar
    // in the next test.
    h->Frames(1);
    EXPECT_EQ(shown(panel->mText_EnemyHeart), opponent->MaxHp() - 100);
}

TEST_F(BattleScreenTest, TheOpponentShamansHitPointBarFollowsItAndEasesToItsHitPoints) {
    EnemyUserData enemy;
    enemy.ID = "bot";
    enemy.Nickname = "Rival";
    enemy.Level = 7;
    enemy.PvPDeckIndex = 0;
    for (int id : {1000001, 2000001, 3000001, 1001, 1002}) {
        CardData card;
        card.ID = id;
        card.Level = 1;
        enemy.HasCard[id] = card;
        enemy.Decks[0].push_back(id);
    }
    auto info = std::make_shared<PVPBattleInfo>(enemy, enemy.Decks[0]);
    info->SettingTeam = {1000001, 2000001, 3000001, 1001, 1002};
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Panel() && h->Panel()->IsReady(); }));
    auto* opponent = EnemyShamanController::Instance.Get();
    ASSERT_TRUE(opponent);
    auto* hud = dynamic_cast<BattleHud*>(opponent->Hud());
    ASSERT_TRUE(hud) << "the opponent's shaman has an overlay of its own";
    EXPECT_TRUE(hud->gameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(hud->mImage_HpMask->FillAmount(), 1.0f);

    // Half of the maximum leaves the shaman alive and moves the bar far enough to measure.
    opponent->HitDamage(opponent->MaxHp() / 2);
    // The bar eases towards its value, so it gets 120 frames to settle before it is compared.
    h->Frames(120);
    EXPECT_NEAR(hud->mImage_HpMask->FillAmount(), opponent->CurrentHp() / opponent->MaxHp(), 0.02f);
    // The comparison above would also hold if the hit had done nothing, with 1.0 on both sides.
    // This bound shows that the bar really fell to about a half.
    EXPECT_LT(hud->mImage_HpMask->FillAmount(), 0.6f);
}

}  // namespace
