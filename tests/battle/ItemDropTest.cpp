#include <gtest/gtest.h>

#include "BattleFlowFixture.h"
#include "battle/BattleGeometry.h"
#include "battle/ItemDropManager.h"

namespace {

// Reward rows of group 990 with the given Easy percents, and a stage dropping them.
std::map<std::string, std::string> DropTables(const std::vector<std::string>& percents) {
    std::string rows;
    int id = 99001;
    for (const auto& p : percents) rows += std::to_string(id++) + ",990,2,0," + p + ",10,20,0,0,0\n";
    return {{"rewardgroup", rows},
            {"stage_cemetery", "9950,330001,1,99,0,25,50,Stage_Cemetery,Cemetery,BattleBGM_01,11,1,0,5,990,1,7,11\n"}};
}

}  // namespace

class ItemDropTest : public BattleFlowTest {
protected:
    // A running stage battle (for its shaman and its generator) with a drop manager.
    void Begin(const std::vector<std::string>& percents) {
        h->LoadTablesWith(DropTables(percents));
        h->Start(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)));
        ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));
        drops = engine::GameObject::Create("Drops")->AddComponent<ItemDropManager>();
        drops->SetupCurrentStage(*DataManager::AllStages().Find(9950));
    }
    std::vector<ItemDropController*> Alive() {
        std::vector<ItemDropController*> out;
        if (auto* pool = engine::GameObject::Find("ItemPool"))
            for (const auto& child : pool->Children())
                if (auto* item = child->GetComponent<ItemDropController>(); item && child->ActiveSelf()) out.push_back(item);
        return out;
    }
    ItemDropManager* drops = nullptr;
};

TEST_F(ItemDropTest, EveryRowOfTheStagesGroupIsRolledOnItsOwnAndAStageWithoutRowsDropsNothing) {
    Begin({"100", "0", "99.5"});  // (the tables refuse a negative percent)
    ASSERT_EQ(drops->RewardGroupList().size(), 3u);
    int zeroDrops = 0;
    for (int i = 0; i < 300; ++i) {
        drops->CalculateDropItem({1, 1, 0});
        h->RunFrames(2);
        for (auto* item : Alive()) {
            zeroDrops += item->ID() == 99002;
            drops->ReturnToPool(item);
        }
    }
    // 100 and 99.5 drop on every roll; 0 only on a roll of 0.
    EXPECT_EQ(drops->PooledCount(99001), 1u);
    EXPECT_EQ(drops->PooledCount(99003), 1u);
    EXPECT_GT(zeroDrops, 0);
    EXPECT_LT(zeroDrops, 15);

    StageProto none = *DataManager::AllStages().Find(9950);
    none.RewardGroupID = 12345;
    drops->SetupCurrentStage(none);
    drops->CalculateDropItem({1, 1, 0});
    h->RunFrames(2);
    EXPECT_TRUE(Alive().empty());
}

TEST_F(ItemDropTest, APickupFliesToTheShamanOnceAndGatheringEndsWhenAllAreReturned) {
    Begin({"100"});
    engine::Coroutine none = drops->GatherItems();
    EXPECT_TRUE(none.IsDone());  // no pickup: done on its first step

    drops->CalculateDropItem({0, 3, 0});
    h->RunFrames(2);
    ASSERT_EQ(Alive().size(), 1u);
    ItemDropController* item = Alive()[0];
    EXPECT_FLOAT_EQ(item->transform().localScale.x, 0.3f);
    engine::Vector3 shaman = h->manager->ShamanObject()->transform().Position();
    engine::Coroutine gather = drops->GatherItems();
    h->RunFrames(1);
    EXPECT_TRUE(item->IsMove());
    engine::Vector3 before = item->transform().Position();
    item->MoveToSummoner();  // a second call starts no second flight
    h->RunFrames(1);
    float step = engine::Vector3::Distance(before, item->transform().Position());
    EXPECT_NEAR(step, 5.0f / 60.0f, 1e-3f);
    ASSERT_TRUE(h->RunUntil([&] { return item->HasArrived(); }, 600));
    EXPECT_EQ(ExtensionComponents::ChangeVector3Int(item->transform().Position()), ExtensionComponents::ChangeVector3Int(shaman));
    h->RunFrames(5);
    EXPECT_FALSE(gather.IsDone());  // arrived but not yet returned
    drops->ReturnToPool(item);
    drops->ReturnToPool(item);  // a second return files it once
    h->RunFrames(2);
    EXPECT_TRUE(gather.IsDone());
    EXPECT_EQ(drops->PooledCount(99001), 1u);

    // Taken again from the pool, already on the shaman's cell: its flight ends at once.
    drops->CreateOrGetItem(drops->RewardGroupList()[0], shaman);
    EXPECT_EQ(drops->PooledCount(99001), 0u);
    item->MoveToSummoner();
    h->RunFrames(1);
    EXPECT_TRUE(item->HasArrived());
}
