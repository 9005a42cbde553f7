/*
 * Each opening or sub-tab change requests one leaderboard and fills the shared list from the
 * answer. The name in mShownStatistic ties request and answer together: Load sets it, Close clears
 * it, and the routine compares it after waiting. A slow answer can therefore not overwrite a newer
 * tab.
 */
#include "modes/RankDialogs.h"

#include <memory>

#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "framework/ControlLookup.h"
#include "modes/LeaderBoardAnswer.h"
#include "modes/PopupPVPRank.h"

namespace {
// Indexed by sub-tab, so the order counts: sub-tab 1 reads "MaxStage_Normal".
constexpr const char* kStage[] = {"MaxStage", "MaxStage_Normal", "MaxStage_Hard"};
constexpr const char* kReverse[] = {"MaxReverse", "MaxReverse_Normal", "MaxReverse_Hard"};
// Statistics() returns a bare pointer without a length, so both arrays need at least this many
// names.
constexpr int kLevels = 3;
}  // namespace

void PopupRankDialogBase::Awake() {
    DialogBase::Awake();
    mScrollView = FindControl<LeaderBoardRankScrollView>(gameObject(), "ScrollView");
}

void PopupRankDialogBase::Close() {
    mShownStatistic.clear();
    DialogBase::Close();
}

void PopupRankDialogBase::Load(const std::string& statisticName) {
    mShownStatistic = statisticName;
    StartCoroutine(CoWaitLoadLeaderBoard(statisticName));
}

// The name is taken by value because the routine still compares it after the wait, when the
// caller's string may be gone.
engine::Routine PopupRankDialogBase::CoWaitLoadLeaderBoard(std::string statisticName) {
    engine::Ref<PopupRankDialogBase> self(this);
    auto* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto call = network->SendRequest(ServerRequestType::GetLeaderBoard, LeaderBoardRequest(statisticName, 100), false);
    co_await call;
    if (!self || !call->IsSucceeded || !call->Result) co_return;
    auto answer = ReadLeaderBoardAnswer(*call->Result);
    // Only the tab still showing this statistic takes the answer.
    if (!answer || mShownStatistic != statisticName) co_return;
    auto* model = UserManager::Instance.Get();
    if (auto* list = mScrollView.Get()) {
        list->gameObject().SetActive(true);
        list->SetCellData(PopupPVPRank::OwnFirst(answer->Entries, model ? model->ID : ""));
    }
}

void RankDialogInfiniteWave::Open() {
    DialogBase::Open();
    Load("InfiniteWave");
}

void RankDialogLevels::Awake() {
    PopupRankDialogBase::Awake();
    mTabGroup_Level = FindControl<TabGroup>(gameObject(), "TabGroup_Level");
    if (auto* tabs = mTabGroup_Level.Get()) {
        engine::Ref<RankDialogLevels> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (auto* dialog = self.Get()) dialog->OnValueChanged(index);
        });
    }
}

void RankDialogLevels::Open() {
    // The base opens first, since OnValueChanged returns early while the canvas is inactive. The
    // tab is selected without its callback and the load called directly, so the board is requested
    // once.
    DialogBase::Open();
    if (auto* tabs = mTabGroup_Level.Get()) tabs->SelectTabWithoutCallback(0);
    OnValueChanged(0);
}

void RankDialogLevels::OnValueChanged(int index) {
    // A hidden tab's sub-tabs (their group selecting its first on creation) read nothing: only
    // the tab shown reads its board.
    if (index < 0 || index >= kLevels || !IsCanvasActive()) return;
    Load(Statistics()[index]);
}

const char* const* RankDialogStage::Statistics() const { return kStage; }
const char* const* RankDialogReverse::Statistics() const { return kReverse; }
