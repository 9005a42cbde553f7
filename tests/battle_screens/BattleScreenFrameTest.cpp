// The battle screen's frame in a real battle scene: readiness and the input lock, each mode's
// panels, the pause, the finish.
#include "tests/battle_screens/BattleScreenFixture.h"

namespace {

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
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(h->Bottom()->Slot(i)->IsActive()) << i;
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
