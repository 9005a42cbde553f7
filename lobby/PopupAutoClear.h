// Auto clear: settles a stage or reverse stage already cleared with full stars several times at
// once. The player picks a count (1 up to what the hearts pay for, at most the settings'
// SweepMaxCount), the backend charges the hearts and pays that many clears, and the result popup
// lists the gains, with the level-up popup above it when the account levelled up. Opened from
// the start popups after their own checks:
//
//   registry->PopupAutoClear()->OpenPopup(stageRow);     // or a ReverseProto
//
// A stage's count is kept between openings until an auto clear is done; a reverse stage opens at 1.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "backend/ResponseBattles.h"
#include "data/StageRows.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class StagePreviewRewardSlot;

class PopupAutoClear : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(const StageProto& proto);
    Result OpenPopup(const ReverseProto& proto);
    void OnClickMin();
    void OnClickMinus();
    void OnClickPlus();
    void OnClickMax();
    void OnClickAutoClear();
    void OnClickHelp();

    int CurrentSweepCount() const { return mCurrentSweepCount; }
    bool IsOpen() const { return static_cast<bool>(mResult); }

    engine::Ref<engine::Text> mText_SweepCount;
    engine::Ref<engine::Text> mText_GetExp;
    engine::Ref<engine::Text> mText_GetGold;
    std::vector<engine::Ref<StagePreviewRewardSlot>> mRewardSlots;

private:
    Result OpenAutoClear(int rewardGroupId);
    void SetupRewards(int rewardGroupId);
    void SetupText();
    // The stage row: the stage's own, or the reverse stage's stage row.
    const StageProto* StageRow() const;
    // The most clears the hearts pay for, at most SweepMaxCount; a stage costing nothing is
    // limited by SweepMaxCount alone.
    int AffordableCount() const;
    engine::Routine CoWaitStageAutoClear();
    engine::Routine CoWaitReverseAutoClear();
    // The result popup, the level-up popup above it (from the level before the answer) when
    // levelled up, and the count back to 1.
    engine::Routine CoShowResult(std::shared_ptr<ResponseStageAutoClear> answer, int levelBefore);
    static int AccountLevel();

    int mCurrentSweepCount = 1;
    std::optional<StageProto> mStageProto;
    std::optional<ReverseProto> mReverseProto;
    Result mResult;
    engine::Coroutine mClear;
};
