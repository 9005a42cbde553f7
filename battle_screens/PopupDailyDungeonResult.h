// The end of a daily-dungeon battle: the dungeon's name, the stars and its fixed reward (gems, gold
// or a chest to open), retry and lobby. A chest reward blocks leaving until it is touched; a
// failed opening gives the chest back. The battle opens it on a clear, the shaman's defeat on a
// loss (whose answer the defeat routine has applied).
#pragma once
#include <memory>

#include "battle/BattleScreenSeams.h"
#include "battle_screens/ResultStars.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "lobby/slot/RewardIcon.h"

class PopupDailyDungeonResult : public WindowBase {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupDailyDungeonResult";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override {}

    std::shared_ptr<WindowResult<>> OpenPopup(BattleFinishType type, int talismanCount);
    void OnClickRetry();
    void OnClickLobby();
    void OnClickChest();

    bool IsChestOpen() const { return mIsChestOpen; }

    engine::Ref<engine::GameObject> mObj_Clear;
    engine::Ref<engine::GameObject> mObj_Fail;
    ResultStars mStars;
    engine::Ref<engine::Text> mText_Stage;
    engine::Ref<engine::Image> mImage_Reward;
    engine::Ref<engine::Text> mText_Reward;
    engine::Ref<engine::Text> mText_Tip;

private:
    void SetupReward();
    bool CanLeave();
    static engine::Routine CoOpenChest(engine::Ref<PopupDailyDungeonResult> self, int dungeonId);

    std::shared_ptr<WindowResult<>> mResult;
    RewardIcon::OtherInfo mReward;
    engine::Coroutine mIconLoad;
    bool mIsChestOpen = true;
    bool mIsChestRequesting = false;
};
