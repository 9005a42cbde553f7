// The tabs of the leaderboard popup: the endless-wave board, and the stage and reversed-mode
// boards with a sub-tab per difficulty. Each tab lists the first 100 entries with value, the
// player's own first; an answer that arrives after its tab or sub-tab was left is dropped.
#pragma once
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/DialogBase.h"
#include "modes/LeaderBoardRankList.h"
#include "widgets/TabGroup.h"

class PopupRankDialogBase : public DialogBase {
public:
    void Awake() override;
    void Close() override;

    // Loads one statistic into the list; a failed call leaves the list as it was.
    engine::Routine CoWaitLoadLeaderBoard(std::string statisticName);
    // The statistic whose answer the list takes now; empty while the dialog is closed.
    const std::string& ShownStatistic() const { return mShownStatistic; }

protected:
    void Load(const std::string& statisticName);

    engine::Ref<LeaderBoardRankScrollView> mScrollView;
    std::string mShownStatistic;
};

class RankDialogInfiniteWave : public PopupRankDialogBase {
public:
    void Open() override;
};

// The stage and reversed dialogs: sub-tab i loads Statistics()[i].
class RankDialogLevels : public PopupRankDialogBase {
public:
    void Awake() override;
    void Open() override;
    void OnValueChanged(int index);

protected:
    virtual const char* const* Statistics() const = 0;

    engine::Ref<TabGroup> mTabGroup_Level;
};

class RankDialogStage : public RankDialogLevels {
protected:
    const char* const* Statistics() const override;
};

class RankDialogReverse : public RankDialogLevels {
protected:
    const char* const* Statistics() const override;
};
