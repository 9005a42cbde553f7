// Reward pickups of a stage: for each drop request at a position it rolls every reward-group row
// of the stage (an independent roll in [0, 100) against the row's Easy percent, from the battle
// generator) and places one pickup per success; pickups are pooled per row and gathered to the
// shaman on request. A component of the battle scene, reached through a reference its user holds.
// No battle flow calls it yet: it stands ready for one.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "battle/ItemDropController.h"
#include "data/StageRows.h"
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

class ItemDropManager : public CanvasBehaviour {
public:
    static constexpr const char* ITEM_PREFAB = "ItemDropPrefab";

    // The stage whose drops are rolled: its reward rows are those of its RewardGroupID.
    void SetupCurrentStage(const StageProto& stage);
    void CalculateDropItem(engine::Vector3 position);
    void CreateOrGetItem(const RewardGroupProto& row, engine::Vector3 position);
    void ReturnToPool(ItemDropController* item);
    // Sends every live pickup to the shaman until all have been returned; the handle ends then.
    engine::Coroutine GatherItems();

    const std::vector<RewardGroupProto>& RewardGroupList() const { return mRewardGroupList; }
    std::size_t AliveCount() const;
    std::size_t PooledCount(int rowId) const;

private:
    engine::RandomGenerator& Random();
    void Place(ItemDropController& item, const RewardGroupProto& row, engine::Vector3 position);
    engine::Routine CoLoadItem(RewardGroupProto row, engine::Vector3 position);
    engine::Routine CoGatherItems();

    std::shared_ptr<const StageProto> mStageProto;
    std::vector<RewardGroupProto> mRewardGroupList;
    std::vector<engine::Ref<ItemDropController>> mList_AliveItems;
    std::map<int, std::deque<engine::Ref<ItemDropController>>> mDic_Items;
    engine::RandomGenerator mFallbackRandom;
};
