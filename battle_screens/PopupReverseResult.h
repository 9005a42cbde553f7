// The end of a reverse battle: the stage result's twin ("Reverse N", the stars, the rewards with
// the chest and the doubling, retry, next and lobby) without the tutorial. Leaving is refused only
// while a chest opening waits. A defeat's answer comes already applied by the defeat routine.
#pragma once
#include <memory>

#include "battle_screens/BattleResultPopup.h"

class PopupReverseResult : public BattleResultPopup {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupReverseResult";
    static constexpr int LAST_STAGE_NUMBER = 150;

    std::shared_ptr<WindowResult<>> OpenPopup(BattleFinishType type, int talismanCount,
                                              std::shared_ptr<ResponseReverseBattleEnd> response);

    engine::Ref<engine::Text> mText_ReverseTitle;

protected:
    void Awake() override;
    std::shared_ptr<NetworkRequest<ResponseOpenStageChest>> SendOpenChest() override;
    void Retry() override;
    void Next() override;
    void SetFailMoveType(FailMoveType type) override;

private:
    void StartReverse(const ReverseProto& row);
};
