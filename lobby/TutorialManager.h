// The tutorial overlay, one per scene ("MainScene" and "BattleScene"), reached through Instance.
// It shows one tutorial detail step at a time (the table in TutorialSteps.h): a dark background,
// a pointing hand on the control to press, a message box and the step's highlights, which belong
// to the lobby's layer (LobbyTutorial) in the lobby and to the battle tutorial's layer
// (BattleTutorialLayer) in a battle. Pressing the message box follows the step's press column:
// another step, a progress update ("UpdateTutorial"), the end of the overlay. Other screens open
// the overlay at the steps they own and wait on the result, done when the overlay closes:
//
//   auto shown = TutorialManager::Instance->OpenPopup(TutorialDetailStep::ClickStageButton);
//   co_await shown;
//
// Opened again while open, the overlay stays on the window stack, shows the new step and hands out
// a new result; the earlier one is done at that moment, so its waiter goes on. The back key does
// nothing. Progress updates run beside the overlay: showing another step or closing it never
// drops an answer the server has already given, and each shown step sends at most one.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle_screens/BattleTutorialLayer.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "lobby/TutorialSteps.h"

class LobbyTutorial;

class TutorialManager : public WindowBase, public BattleTutorialOverlay {
public:
    static constexpr const char* TEMPLATE = "Prefab/Tutorial/TutorialManager";
    // Seconds between two characters of the typing reveal.
    static constexpr float TEXT_REVEAL_SECONDS = 0.04f;

    // The layers of highlights sit third among the overlay's children: above the background,
    // below the message box and the hand.
    static constexpr int LAYER_INDEX = 2;

    static inline engine::Ref<TutorialManager> Instance;
    // The battle's tutorial circle (AnimalManager::OnOffTutorialCircle), shown at
    // UpgradeSummonTouchOnBattle; set by the battle's wiring, unset outside a battle.
    static inline std::function<void(bool isOn)> OnOffTutorialCircle;

    struct TutorialPos {
        engine::Vector3 HandPos;
        engine::Vector3 Pivot;
        engine::Vector3 AnchorMin;
        engine::Vector3 AnchorMax;
    };
    // Per step value, the rectangle whose placement the hand copies (none for most steps).
    using DetailRectTransformList = std::array<engine::Ref<engine::RectTransform>, TutorialSteps::LAST + 1>;

    void Awake() override;
    void LateUpdate() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    // The back key cannot leave the tutorial.
    void OnBackButton() override {}

    std::shared_ptr<WindowResult<>> OpenPopup(TutorialDetailStep step) override;
    // Shows another step in place. A number outside the table is ignored, logged.
    void PlayingTutorial(TutorialDetailStep step) override;
    TutorialDetailStep CurrentStep() const override { return mTutorialStep; }
    // The message box's press.
    void OnClickMessage();
    // Hides every highlight and closes.
    void FinishTutorial() override;
    // Sends one progress update beside the overlay; the handle of its routine.
    engine::Coroutine UpdateTutorial();
    bool IsOpen() const { return static_cast<bool>(mResult); }

    // ---- the step's set-up, in the order PlayingTutorial runs them ----
    void MoveToHand(TutorialDetailStep step);
    void DoPlaying(TutorialDetailStep step);
    void SetupMessages(TutorialDetailStep step);
    std::optional<TutorialPos> SetupPosData(TutorialDetailStep step) const;
    // A world point as a local point of the overlay's screen (the rectangle two levels up).
    engine::Vector3 ChangeWorldToLocal(engine::Vector3 world) const;
    // The typing reveal of a text (no step uses it).
    engine::Routine CoWaitText(int stringId);

    // The layers, once made.
    LobbyTutorial* Lobby() const;
    BattleTutorialLayer* Battle() const;
    engine::RectTransform* Hand() const { return mRect_Hand.Get(); }
    engine::Image* HandImage() const { return mImage_Hand.Get(); }
    engine::GameObject* MessageBox() const;
    engine::Text* MessageText() const { return mText_Message.Get(); }
    engine::GameObject* Background() const { return mObj_Background.Get(); }

    // ---- set on the component ----
    std::string mHand_01 = "Tutorial_Hand_01";
    std::string mHand_02 = "Tutorial_Hand_02";
    engine::Vector3 mBattleTutorialPos{0, 250, 0};
    engine::Vector3 mLobbyTutorialPos{0, 250, 0};
    engine::Vector3 mLobbyBottomMessage{0, -400, 0};

private:
    static engine::Routine CoWaitUpdateTutorial(engine::Ref<TutorialManager> overlay, TutorialDetailStep sentAt,
                                                bool block);
    void StartUpdate();
    void CloseEveryPopup();
    engine::GameObject* MakeLayer(const char* path, int siblingIndex, bool& missing);
    // The scene's layer of highlights, made once (none in a reverse battle).
    void MakeLayers();
    void PutHand(const TutorialPos& pos);
    void KeepMessageOffHand();

    engine::Ref<engine::RectTransform> mRect_Hand;
    engine::Ref<engine::RectTransform> mMessage;
    engine::Ref<engine::Text> mText_Message;
    DetailRectTransformList mRectTransforms;
    engine::Ref<engine::GameObject> mLobbyTutorial;
    engine::Ref<engine::GameObject> mBattleTutorial;
    std::shared_ptr<WindowResult<>> mResult;
    TutorialDetailStep mTutorialStep = TutorialDetailStep::ClickStageButton;
    int mCurrentTextLength = 0;
    std::string mTotalText;
    engine::Ref<engine::GameObject> mObj_Background;
    engine::Ref<engine::Image> mImage_Hand;
    // Where progress updates run, apart from the overlay's own routines (the typing reveal).
    engine::Ref<engine::Component> mUpdateRunner;
    // The shown step has sent its update.
    bool mUpdateSent = false;
    bool mLobbyTemplateMissing = false;
    bool mBattleTemplateMissing = false;
};

// Opens the scene's overlay at a step; a null result (logged) when the scene has none.
std::shared_ptr<WindowResult<>> OpenTutorial(TutorialDetailStep step);

// The overlay's template, for the game's start-up.
void RegisterTutorialTemplate();
