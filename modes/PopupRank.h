// The leaderboard popup of the lobby's main page: a tab bar over the endless-wave, stage and
// reversed-mode boards (RankDialogs.h). Every opening starts on the first tab.
#pragma once
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "modes/RankDialogs.h"
#include "widgets/TabGroup.h"

class PopupRank : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void OnValueChangedTab(int index);
    void Close() override;
    void OnBackButton() override { Close(); }

private:
    std::vector<engine::Ref<PopupRankDialogBase>> mDialogs;
    engine::Ref<TabGroup> mTabGroup;
    Result mResult;
};
