// What the stage and the reverse results share: the clear or defeat view, the stars lit one by one
// (0.5 s of game time each, touches refused meanwhile), the reward cells filled from the battle
// end's answer, which the popup applies (then the level-up notice, then the chest cells), one chest
// opening per result and one more per doubling, the doubling by a rewarded video, and the way out
// (retry, next, lobby, and on a defeat the deck page or the ad pot of the lobby).
//
// Leaving is refused while a chest opening waits (toast 20033) and does nothing while the reward
// routine is still applying. A chest call that fails gives its opening back; the double acts only
// for a video this window asked for, once, and stops on a refusal.
//
// A mode's window derives from it, supplies its title, chest call, battle starts and leaving
// checks, and opens through OpenResult.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "backend/NetworkRequest.h"
#include "backend/ResponseBattles.h"
#include "backend/ResponseChests.h"
#include "battle/BattleInfoBase.h"
#include "battle/BattleScreenSeams.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "battle_screens/ResultStars.h"
#include "lobby/slot/StageRewardSlot.h"

class BattleResultPopup : public WindowBase {
public:
    static constexpr int REWARD_CELL_COUNT = 6;
    static constexpr engine::Color RED_TOAST{1, 0, 0, 1};

    enum class LeaveButton { Retry, Next, Lobby };

    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    // The back key cannot close it.
    void OnBackButton() override {}

    void OnClickRetry();
    void OnClickNext();
    void OnClickLobby();
    void OnClickChest(int index);
    void OnClickGetRewardDouble();
    void OnClickDeckSetting();
    void OnClickAds();
    // ADS_FINISH_REWARD_DOUBLE.
    void AdsFinishRewardDouble();

    int CanOpenChest() const { return mCanOpenChest; }
    // The reward routine is still applying the answer or showing the level-up notice.
    bool IsApplyingRewards() const { return mIsApplying; }

    engine::Ref<engine::GameObject> mObj_Clear;
    engine::Ref<engine::GameObject> mObj_Fail;
    ResultStars mStars;  // mGrayScale_Talismans, mObj_TalismanEffect
    std::vector<engine::Ref<StageRewardSlot>> mRewardSlot;
    engine::Ref<engine::Text> mText_Tip;
    engine::Ref<engine::GameObject> mObj_GetAdsReward;

protected:
    void Awake() override;
    void RegisterEventHandlers() override;

    // Opens the window on the clear or defeat view: the stars and the reward routine on a clear,
    // a tip on a defeat. `title` is shown in `titleText`.
    void OpenResult(BattleFinishType type, int starCount, std::shared_ptr<ResponseBattleEnd> response);
    std::shared_ptr<WindowResult<>> RenewResult();

    // ---- the mode's part ----
    virtual std::shared_ptr<NetworkRequest<ResponseOpenStageChest>> SendOpenChest() = 0;
    // The toast that refuses leaving by `button` before the chest check, or 0.
    virtual int LeaveRefusal(LeaveButton) const { return 0; }
    virtual void Retry() = 0;
    virtual void Next() = 0;
    virtual void SetFailMoveType(FailMoveType type) = 0;
    // After a successful chest call, before the reveal.
    virtual void OnChestOpened() {}

    void ShowTip();
    void HideCells();
    // The cells of an answer from cell 0: gold, gems, hearts (times `times`), then the cards; the
    // chests (each showing `chestCount`, or its own count when 0) keep at least the last cell.
    void FillCells(int gold, int gems, int hearts, const std::map<int, int>& cards, int times,
                   const std::map<int, int>& chests, int chestCount);

    std::shared_ptr<ResponseBattleEnd> mResponseData;
    int mCanOpenChest = 0;

private:
    static engine::Routine CoSetupRewards(engine::Ref<BattleResultPopup> self, std::shared_ptr<ResponseBattleEnd> response);
    static engine::Routine CoOpenChest(engine::Ref<BattleResultPopup> self, int index);
    static engine::Routine CoRewardDouble(engine::Ref<BattleResultPopup> self);
    void ShowChestCount(int index);
    bool CanLeave(LeaveButton button);

    std::shared_ptr<WindowResult<>> mResult;
    bool mIsApplying = false;
    bool mIsChestRequesting = false;
    bool mIsWaitingForAds = false;
    bool mIsDoubled = false;
};
