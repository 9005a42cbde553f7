// One stage button of a chapter page: the stage number, the stars earned, a lock look, a marker
// on the player's current stage and an icon telling whether the stage has a boss. Pressing it
// runs the start checks, stores the next battle's record and opens the mode's start popup.
//
//   button->SetupStages(26, StageLevel::Normal);    // or SetupReverses for the reverse mode
//
// The button reads the player's records and the tables each time it is set up; a stage number
// without a row hides the button.
#pragma once
#include <vector>

#include "data/TableEnums.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/CanvasBehaviour.h"

class StageButtons : public CanvasBehaviour {
public:
    // Finds its controls; without an assigned icon it takes the child "Image", without an
    // assigned button its own.
    void Awake() override;

    void SetupStages(int stage, StageLevel level);
    void SetupReverses(int stage, StageLevel level);
    // The icon: the boss look (at the icon's own size) or the plain look (stretched to the
    // button), enabled or disabled.
    void OnOffInteractableStage(bool isOn, int stage);
    void OnClickStage(int stage);
    void OnClickReverse(int stage);

    StageLevel CurrentStageLevel() const { return mCurrentStageLevel; }

    engine::Ref<engine::Text> mText_Stage;
    std::vector<engine::Ref<engine::Image>> mImage_Tailsmans;
    engine::Ref<engine::GameObject> mObj_Lock;
    engine::Ref<engine::GameObject> mObj_CurrentStageEffect;
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::RectTransform> mRect_Icon;
    engine::Ref<engine::RectTransform> mRect;
    engine::Ref<engine::Button> mCurrentButton;

private:
    // Both set-ups: the marker, the number, the press, the icon and the stars.
    void Setup(int stage, StageLevel level, bool reverse);

    StageLevel mCurrentStageLevel = StageLevel::Easy;
    engine::Vector2 mIconOwnSize{0, 0};
};
