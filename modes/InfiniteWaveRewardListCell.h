// A row of a full milestone list: the milestone's wave and both of its sides, greyed like the
// window's page slots (the pass side also while the pass is not owned). Nothing places such a
// list yet; the cell is ready for one.
//
//   class InfiniteWaveRewardScrollView : public ReuseScroller<InfiniteWaveProtoData> {};
#pragma once
#include <optional>
#include <vector>

#include "data/StageRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "widgets/GrayScaleEffect.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class InfiniteWaveRewardListCell : public ReuseCell, public IReuseCell<InfiniteWaveProtoData> {
public:
    struct ItemInfo {
        engine::Ref<engine::Image> Image_Icon;
        engine::Ref<engine::Text> Text_Value;
        std::vector<engine::Ref<GrayScaleEffect>> mDisable;
        engine::Ref<engine::GameObject> Obj_isBuyCheck;
        engine::Coroutine load;
    };

    void Awake() override;
    void UpdateContent(const InfiniteWaveProtoData& row) override;

    bool IsNormalLock() const { return IsLock(mNormalInfo); }
    bool IsPayLock() const { return IsLock(mPayInfo); }
    const InfiniteWaveProtoData* ProtoData() const { return mProtoData ? &*mProtoData : nullptr; }

    engine::Ref<engine::Text> mText_ConditionWave;
    ItemInfo mNormalInfo;
    ItemInfo mPayInfo;

private:
    static bool IsLock(const ItemInfo& info);

    std::optional<InfiniteWaveProtoData> mProtoData;
};

class InfiniteWaveRewardScrollView : public ReuseScroller<InfiniteWaveProtoData> {};
