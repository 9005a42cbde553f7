#include <gtest/gtest.h>

#include <string>

#include "battle/BattleInfoBase.h"
#include "data/DataManager.h"
#include "engine/Log.h"

// The next battle's record outlives a reload of the tables (the title runs again after a long
// absence), so it must not point into the table set it was made from.
TEST(StageBattleInfo, KeepsItsStageRowAcrossATableReload) {
    engine::Log::SetEchoLevel(99);
    const std::string folder = std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas";
    ASSERT_TRUE(DataManager::StaticLoadProtoData(folder).ok);
    const StageProto* row = DataManager::AllStages().Find(1001);
    ASSERT_NE(row, nullptr);
    StageBattleInfo info(*row);
    ASSERT_TRUE(DataManager::StaticLoadProtoData(folder).ok);  // the old set is freed here
    ASSERT_TRUE(info.StageData);
    EXPECT_EQ(info.StageData->ID, 1001);
    EXPECT_EQ(info.Id, 1001);
    EXPECT_EQ(info.StageData->Name, DataManager::AllStages().Find(1001)->Name);
    EXPECT_EQ(info.Type, StageType::Stage);
    EXPECT_GT(info.MaxMonsterCount, 0);
}
