// The previous versus season's popup, opened by the versus lobby's board when gems or bells of
// the last season are waiting: the player's final rank in that season and the reward, which is
// claimed from the backend as soon as the popup opens, whatever the player does next.
#pragma once
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupPVPRankReward : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    // `version`: the current season's; the popup shows the one before.
    Result OpenPopup(int version);
    void Close() override;
    void OnBackButton() override { Close(); }

private:
    engine::Routine CoClaim();

    engine::Ref<engine::Text> mText_LastRank;
    engine::Ref<engine::Text> mText_GemCount;
    engine::Ref<engine::Text> mText_BellCount;
    int mVersion = 0;
    Result mResult;
};
