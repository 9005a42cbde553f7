/*
 * Draws the endless-wave window from the player model and the milestone table. Awake gathers the
 * controls and wires the season board, and OpenPanel then fills every section and starts the
 * board's load without waiting for it. The milestone page lives in mCurrentWave: opening and the
 * paging buttons change it, and UpdateRewards corrects it to a valid page before redrawing both
 * slots and the marks. Update copies the board's season state into the panel each frame, and Close
 * finishes the result that OpenPanel returned.
 */
#include "modes/InfiniteWavePanel.h"

#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "modes/InfiniteWaveRewardIcon.h"
#include "modes/InfiniteWaveRewardSlot.h"
#include "modes/LeaderBoardRankList.h"
#include "modes/PopupSeasonRewards.h"
#include "modes/SeasonBoard.h"

namespace {

void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

const UserManager* Model() { return UserManager::Instance.Get(); }

int BestWave() {
    const UserManager* model = Model();
    return model ? model->MaxInfiniteWave : 0;
}

// A reached milestone with a side still to take (the pass side only with the pass).
bool HasSomethingToClaim(const InfiniteWaveProtoData& row) {
    using namespace InfiniteWaveRewardIcon;
    // With the normal side taken and no pass owned this is false; buying the pass makes the same
    // milestone claimable again, so the marks need a redraw after the purchase.
    if (!Reached(row)) return false;
    return !IsNormalTaken(row.ID) || (HasPass() && !IsPassTaken(row.ID));
}

}  // namespace

void InfiniteWavePanel::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_RemainTime = FindControl<engine::Text>(root, "Text_RemainTime");
    mRankScrollView = FindControl<LeaderBoardRankScrollView>(root, "RankScrollView");
    mText_Buy = FindControl<engine::Text>(root, "Text_Buy");
    mObj_CompleteBuy = FindControlRef(root, "Obj_CompleteBuy");
    // The own leaderboard row has a "Text_Wave" of its own: the page's is looked up in the page.
    if (auto* page = FindControlObject(root, "Page")) mText_Wave = FindControl<engine::Text>(*page, "Text_Wave");
    mNormalSlot = FindControl<InfiniteWaveRewardSlot>(root, "NormalSlot");
    mVIPSlot = FindControl<InfiniteWaveRewardSlot>(root, "VIPSlot");
    mObj_Prev = FindControlRef(root, "Obj_Prev");
    mObj_Next = FindControlRef(root, "Obj_Next");
    mObj_PrevExclamation = FindControlRef(root, "Obj_PrevExclamation");
    mObj_NextExclamation = FindControlRef(root, "Obj_NextExclamation");
    mObj_TodayInfo = FindControlRef(root, "Obj_TodayInfo");
    mText_TodayRewardCount = FindControl<engine::Text>(root, "Text_TodayRewardCount");
    mObj_TodayFinishInfo = FindControlRef(root, "Obj_TodayFinishInfo");
    mMyRankInfo = FindControl<LeaderBoardRankListCell>(root, "MyRankInfo");
    mBoard = engine::Ref<SeasonBoard>(root.GetComponent<SeasonBoard>());
    // The board gets the panel's own list, own-rank row and countdown text, so these must be
    // looked up before this call.
    if (auto* board = mBoard.Get()) board->Setup(SeasonBoard::InfiniteWave(), mRankScrollView, mMyRankInfo, mText_RemainTime);
}

InfiniteWavePanel::Result InfiniteWavePanel::OpenPanel() {
    Open();
    if (auto* own = mMyRankInfo.Get()) own->UpdateContent(nullptr);
    OpenHelp(true);
    if (auto* price = mText_Buy.Get()) price->text = std::to_string(DataManager::GameSettings().InfiniteWavePayRewardPrice);
    SetupToday(true);
    // Integer division rounds the best wave down to a full page: 37 gives 30. A best wave of 7
    // gives 0 and one of 137 gives 130, which UpdateRewards then brings to 10 and 100.
    mCurrentWave = BestWave() / PAGE_STEP * PAGE_STEP;
    UpdateRewards();
    SetupBuyText();
    StartCoroutine(CoWaitLoadLeaderBoard());
    RenewWindowResult(mResult);
    return mResult;
}

// Exactly one of three states shows, chosen by today's count: 0 shows the info object, -1 the
// finished object, and any other value the area around the amount. The amount is the base reward
// plus the count, so a base of 5 and a count of 3 read "X 8".
void InfiniteWavePanel::SetupToday(bool writeAmount) {
    const UserManager* model = Model();
    const int count = model ? model->TodayInfiniteWaveClearCount : 0;
    Show(mObj_TodayInfo, count == 0);
    Show(mObj_TodayFinishInfo, count == -1);
    auto* amount = mText_TodayRewardCount.Get();
    if (!amount) return;
    if (auto* area = amount->gameObject().Parent()) area->SetActive(count != 0 && count != -1);
    if (writeAmount) amount->text = "X " + std::to_string(DataManager::GameSettings().TodayInfiniteWaveReward + count);
}

void InfiniteWavePanel::UpdateRewards() {
    // The paging buttons add or subtract a page without checking, so the limits are applied here,
    // before anything reads the page. Stepping back from 10 gives 0 and returns to 10.
    if (mCurrentWave <= 0) mCurrentWave = PAGE_STEP;
    if (mCurrentWave >= LAST_PAGE) mCurrentWave = LAST_PAGE;
    // Cleared ahead of the early return for an empty table, so old marks don't stay on.
    Show(mObj_PrevExclamation, false);
    Show(mObj_NextExclamation, false);
    if (auto* wave = mText_Wave.Get()) wave->text = std::to_string(mCurrentWave);
    const auto& rows = DataManager::InfiniteWaves();
    Show(mObj_Prev, mCurrentWave > PAGE_STEP);
    // The table's last row decides whether there is a next page, which relies on the rows being
    // ordered by wave.
    Show(mObj_Next, !rows.empty() && mCurrentWave < rows.EntryAt(rows.size() - 1).second.ConditionWave);
    if (rows.empty()) return;

    const InfiniteWaveProtoData* shown = nullptr;
    bool earlier = false, later = false;
    // The whole table is walked even after the page's row is found, since the marks depend on
    // milestones on both sides of it. On page 30, an unclaimed 10 marks the previous button and an
    // unclaimed 50 the next one; 30 itself marks neither.
    for (const auto& [id, row] : rows) {
        if (!shown && row.ConditionWave == mCurrentWave) shown = &row;
        // Any reached milestone that way with something to claim marks the button.
        if (!HasSomethingToClaim(row)) continue;
        if (row.ConditionWave < mCurrentWave) earlier = true;
        if (row.ConditionWave > mCurrentWave) later = true;
    }
    Show(mObj_PrevExclamation, earlier);
    Show(mObj_NextExclamation, later);
    // A page without a row of its own falls back to the last milestone, so the slots always get a
    // row.
    if (!shown) shown = &rows.EntryAt(rows.size() - 1).second;
    if (auto* slot = mNormalSlot.Get()) slot->SetupNormal(*shown);
    if (auto* slot = mVIPSlot.Get()) slot->SetupVIP(*shown);
}

void InfiniteWavePanel::SetupBuyText() {
    const bool owned = InfiniteWaveRewardIcon::HasPass();
    if (auto* price = mText_Buy.Get()) price->gameObject().SetActive(!owned);
    Show(mObj_CompleteBuy, owned);
}

void InfiniteWavePanel::OnClickPrev() {
    mCurrentWave -= PAGE_STEP;
    UpdateRewards();
}

void InfiniteWavePanel::OnClickNext() {
    mCurrentWave += PAGE_STEP;
    UpdateRewards();
}

void InfiniteWavePanel::Update() {
    // While the canvas is inactive the panel keeps the last copied season state.
    // OnClickBattleStart reads that copy, not the board.
    if (!IsCanvasActive()) return;
    if (auto* board = mBoard.Get()) {
        board->UpdateCountdown();
        mIsInitTime = board->IsInitTime();
        mRemainTime = board->RemainTime();
    }
}

engine::Routine InfiniteWavePanel::CoWaitLoadLeaderBoard() {
    // The coroutine holds its own reference to the board, so it needs no panel member once it is
    // running.
    engine::Ref<SeasonBoard> board = mBoard;
    if (board) co_await board->CoLoad();
}

void InfiniteWavePanel::OpenHelp(bool isFirst) {
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* help = registry ? registry->PopupHelp() : nullptr) help->OpenPopup(HelpType::InfiniteWave, isFirst);
}

void InfiniteWavePanel::OnClickHelp() { OpenHelp(false); }

void InfiniteWavePanel::OnClickRewards() {
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* table = registry ? registry->PopupInfiniteWaveReward() : nullptr) table->OpenPopup();
}

void InfiniteWavePanel::Close() {
    WindowBase::Close();
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, CHALLENGE_PAGE);
    // Moving the result out empties mResult first, so closing a second time finishes nothing
    // twice.
    if (auto result = std::move(mResult)) result->Done();
}
