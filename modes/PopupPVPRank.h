// The versus leaderboard: the season's first 100 with value, the player's own entry first, and
// the player's own row. The board is read again at every opening, until it is answered.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "modes/LeaderBoardRankList.h"

class PopupPVPRank : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    engine::Routine CoWaitLoadLeaderBoard();

    // The listed entries: value not 0, the player's own (by id) first, the others in order.
    static std::vector<LeaderBoardEntry> OwnFirst(const std::vector<LeaderBoardEntry>& entries,
                                                  const std::string& playerId);

private:
    engine::Ref<LeaderBoardRankScrollView> mScrollView;
    engine::Ref<LeaderBoardRankListCell> mMyRankInfo;
    Result mResult;
};
