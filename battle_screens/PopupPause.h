// The pause menu of a battle. The battle screen opens it from its pause button and the back key
// once the tutorial's first steps are over, after stopping the clock and the battle, and waits
// for it to close. It offers the music, sound-effect and card-sorting switches, continue (also
// the back key), retry (every mode but versus: the same battle again after the mode's heart test
// and start call) and quit (the lobby; in a versus battle a defeat sent to the server and the
// versus result).
#pragma once
#include <memory>

#include "battle/BattleInfoBase.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Toggle.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupPause : public WindowBase {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupPause";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { OnClickContinue(); }

    std::shared_ptr<WindowResult<>> OpenPopup();

    void OnClickContinue();
    void OnClickRetry();
    void OnClickExit();
    void OnValueChangedBGM(bool isOn);
    void OnValueChangedSFX(bool isOn);
    void OnValueChangedCardSort(bool isOn);

    engine::Ref<engine::Toggle> mToggle_BGM;
    engine::Ref<engine::Toggle> mToggle_SFX;
    engine::Ref<engine::Toggle> mToggle_CardSort;
    engine::Ref<engine::GameObject> mObj_Retry;

private:
    static engine::Routine CoRetry(engine::Ref<PopupPause> self);
    static engine::Routine CoExit(engine::Ref<PopupPause> self);
    // The modes' starts of a retry (PopupPauseRetry.cpp).
    static engine::Routine CoRetryStage(std::shared_ptr<BattleInfoBase> info);
    static engine::Routine CoRetryInfiniteWave(std::shared_ptr<BattleInfoBase> info);
    static engine::Routine CoRetryReverse(std::shared_ptr<BattleInfoBase> info);
    static engine::Routine CoRetryDailyDungeon(std::shared_ptr<BattleInfoBase> info);
    static engine::Routine CoQuitPVP(std::shared_ptr<BattleInfoBase> info);

    std::shared_ptr<WindowResult<>> mResult;
    bool mIsNotCallback = false;
};

