// One side of the endless-wave milestone the window's page shows: the reward icon and amount
// (no amount for a chest), the taken mark, the lock and the greying. A milestone not reached
// yet is greyed and locked; the pass side is also locked while the pass is not owned.
// IsLock tells the window's claim checks what the slot shows.
//
//   mNormalSlot->SetupNormal(row);   mVIPSlot->SetupVIP(row);
#pragma once
#include <optional>
#include <vector>

#include "data/StageRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "modes/InfiniteWaveRewardIcon.h"
#include "widgets/GrayScaleEffect.h"

class InfiniteWaveRewardSlot : public engine::Component {
public:
    void Awake() override;

    void SetupNormal(const InfiniteWaveProtoData& row);
    void SetupVIP(const InfiniteWaveProtoData& row);
    // The first greying effect is at half or more.
    bool IsLock() const;
    const InfiniteWaveProtoData* ProtoData() const { return mProtoData ? &*mProtoData : nullptr; }

    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Value;
    engine::Ref<engine::GameObject> mObj_isBuyCheck;
    engine::Ref<engine::GameObject> mObj_Lock;
    std::vector<engine::Ref<GrayScaleEffect>> mDisable;
    engine::Ref<engine::RectTransform> mRect_Icon;

private:
    void Show(const InfiniteWaveRewardIcon::Side& side, bool locked, bool taken);

    std::optional<InfiniteWaveProtoData> mProtoData;
    engine::Coroutine mIconLoad;
};
