// One weekday of the daily-dungeon list: today's slot stands out (taller, lit, with the plays
// left), the other days' are collapsed and dim; both show the reward kind of the weekday's last
// level row as a flag. A weekday the table has no row for shows as another day and has no row.
//
//   slot->Setup(&row);      // or Setup(nullptr) for a weekday without rows
//   if (slot->ProtoData()) ...
#pragma once
#include <optional>
#include <string>

#include "data/StageRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

class DailyDungeonSlot : public engine::Component {
public:
    // The extra height today's slot asks of the list; the other days ask none.
    static constexpr float TODAY_PREFERRED_HEIGHT = 100;

    void Awake() override;
    void Setup(const DailyDungeonProto* row);

    const DailyDungeonProto* ProtoData() const { return mProtoData ? &*mProtoData : nullptr; }
    float PreferredHeight() const { return mPreferredHeight; }
    // The slot's height in the list: its own height plus what it asks.
    float LayoutHeight() const { return mMinHeight + mPreferredHeight; }

    std::string mFlagGold, mFlagGem, mFlagPot;   // sprites, from the template
    engine::Ref<engine::GameObject> mObj_OffDay;
    engine::Ref<engine::GameObject> mObj_OnDay;
    engine::Ref<engine::Image> mImage_Reward;
    engine::Ref<engine::Image> mImage_FlagReward;
    engine::Ref<engine::Text> mText_RemainBattleCount;

private:
    std::optional<DailyDungeonProto> mProtoData;
    engine::Ref<engine::RectTransform> mLayout;
    float mMinHeight = 0;
    float mPreferredHeight = 0;
};
