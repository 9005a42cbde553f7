// The previous endless-wave season's popup, opened by the endless window's board while the last
// season's gems are unclaimed: the player's final rank and the gem count. Closing it claims the
// gems from the backend (repeated until answered).
#pragma once
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupInfiniteWaveRankReward : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    // `version`: the current season's; the popup shows the one before.
    Result OpenPopup(int version);
    void Close() override;
    void OnBackButton() override { Close(); }

private:
    static engine::Routine CoClaim();

    engine::Ref<engine::Text> mText_LastRank;
    engine::Ref<engine::Text> mText_RewardCount;
    int mVersion = 0;
    Result mResult;
};
