// The end of a stage battle: "Stage N", the stars, the rewards of the battle end's answer with the
// chest and the doubling, and the ways out (the same stage again, the next stage, the lobby; on a
// defeat the deck page or the ad pot). The battle's end opens it after the end call was answered;
// a defeat passes no answer. It stays until the scene changes.
//
// In the first tutorial battles it completes the player's first deck (saved with "UpdateDeck";
// a refusal puts the local deck back) and moves the tutorial on, and its pointers decide the way
// out: after the first two battles only the next stage, after the third only the lobby.
#pragma once
#include <memory>
#include <vector>

#include "battle_screens/BattleResultPopup.h"

class PopupStageResult : public BattleResultPopup {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupStageResult";
    // The last stage number of every difficulty.
    static constexpr int LAST_STAGE_NUMBER = 150;

    std::shared_ptr<WindowResult<>> OpenPopup(BattleFinishType type, int starCount, std::shared_ptr<ResponseBattleEnd> response);

    engine::Ref<engine::Text> mText_Stage;
    engine::Ref<engine::GameObject> mObj_TutorialLobbyArrow;
    engine::Ref<engine::GameObject> mObj_TutorialNextStageArrow;
    bool mIsLobbyArrow = false;

protected:
    void Awake() override;
    std::shared_ptr<NetworkRequest<ResponseOpenStageChest>> SendOpenChest() override;
    int LeaveRefusal(LeaveButton button) const override;
    void Retry() override;
    void Next() override;
    void SetFailMoveType(FailMoveType type) override;
    void OnChestOpened() override;

private:
    // Puts the first deck's cards of a tutorial step in place; false when the step adds none.
    void TutorialDeck(const std::vector<std::pair<int, int>>& positionAndCard);
    void TutorialEnding(bool nextStageArrow);
    static engine::Routine CoUpdateDeck(engine::Ref<PopupStageResult> self, int teamIndex, std::vector<int> deck,
                                        std::vector<int> before);
    static engine::Routine CoUpdateTutorial();
    void StartStage(const StageProto& row);
};
