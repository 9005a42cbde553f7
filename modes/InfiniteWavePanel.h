// The endless-wave window: the start, one milestone page at a time (pages of ten waves, 10 to
// 100) with its normal and pass rewards, marks on the paging buttons when a reached milestone
// that way still has something to claim, the reward pass purchase, today's reward and the
// mode's season board (SeasonBoard.h). Every claim, purchase and start is the backend's to
// grant; the window shows what the player model holds afterwards.
//
//   co_await registry->InfiniteWavePanel()->OpenPanel();
//
// A start keeps the mode's battle record as the next battle only when the backend accepts it;
// a refused start puts the record that was there before back.
#pragma once
#include <memory>
#include <optional>

#include "data/StageRows.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class InfiniteWaveRewardSlot;
class LeaderBoardRankListCell;
class LeaderBoardRankScrollView;
class SeasonBoard;

class InfiniteWavePanel : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr int PAGE_STEP = 10;
    static constexpr int LAST_PAGE = 100;
    static constexpr int CHALLENGE_PAGE = 4;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }
    void Update() override;

    Result OpenPanel();
    void UpdateRewards();
    void SetupBuyText();

    void OnClickBattleStart();
    void OnClickBuyPayReward();
    void OnClickGetNormalItem();
    void OnClickGetVIPItem();
    void OnClickRewards();
    void OnClickHelp();
    void OnClickPrev();
    void OnClickNext();
    void OnClickGetTodayReward();

    int CurrentWave() const { return mCurrentWave; }
    bool IsInitTime() const { return mIsInitTime; }
    // The local end of the current season, once the board has loaded.
    const std::optional<engine::DateTime>& SeasonEnd() const { return mRemainTime; }

    engine::Ref<engine::Text> mText_RemainTime;
    engine::Ref<LeaderBoardRankScrollView> mRankScrollView;
    engine::Ref<engine::Text> mText_Buy;
    engine::Ref<engine::GameObject> mObj_CompleteBuy;
    engine::Ref<engine::Text> mText_Wave;
    engine::Ref<InfiniteWaveRewardSlot> mNormalSlot;
    engine::Ref<InfiniteWaveRewardSlot> mVIPSlot;
    engine::Ref<engine::GameObject> mObj_Prev;
    engine::Ref<engine::GameObject> mObj_Next;
    engine::Ref<engine::GameObject> mObj_PrevExclamation;
    engine::Ref<engine::GameObject> mObj_NextExclamation;
    engine::Ref<engine::GameObject> mObj_TodayInfo;
    engine::Ref<engine::Text> mText_TodayRewardCount;
    engine::Ref<engine::GameObject> mObj_TodayFinishInfo;
    engine::Ref<LeaderBoardRankListCell> mMyRankInfo;

private:
    // Today's three objects; the amount only at opening.
    void SetupToday(bool writeAmount);
    void OpenHelp(bool isFirst);
    // Claimable check of one side, each refusal a toast; true when the claim may be sent.
    bool MayClaim(const InfiniteWaveRewardSlot* slot, bool isPay);

    engine::Routine CoWaitLoadLeaderBoard();
    engine::Routine CoWaitBattleStart();
    engine::Routine CoWaitBuyPayReward();
    engine::Routine CoWaitGetItem(int rewardId, bool isPayItem);
    engine::Routine CoGetTodayReward();

    engine::Ref<SeasonBoard> mBoard;
    int mCurrentWave = PAGE_STEP;
    bool mIsInitTime = false;
    std::optional<engine::DateTime> mRemainTime;
    Result mResult;
    engine::Coroutine mBusy;   // the claim, purchase or start under way; presses meanwhile do nothing
};
