/*
 * Checks the tutorial overlay step by step, first alone under a canvas and then in a battle scene.
 * A table gives each step's message, hand position and answer to a press, and one test walks all
 * its rows. The others cover what a row cannot show: updates that are refused, late or pressed for
 * repeatedly, reopening, closing popups beneath, unknown steps and missing scene points. Progress
 * flows from a press to the scripted backend, and its answer, arriving on a later frame, is
 * written to the model. In a battle, the steps are also handed to a layer made from a template.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "backend/ExtensionComponents.h"
#include "battle/BattleInfoBase.h"
#include "battle/BattleMapLoader.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "battle/ModeBattleInfos.h"
#include "data/DataManager.h"
#include "engine/Scene.h"
#include "framework/ControlLookup.h"
#include "framework/GameDef.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"

using namespace engine;
using S = TutorialDetailStep;
using nlohmann::json;

namespace {

// OnRect expects the hand at the overlay's own RectTransforms_N for step N. OnScenePoint expects
// it at the canvas position of an object in the scene, which has to exist before the step is
// shown.
enum class HandIs { Hidden, OnRect, OnScenePoint };
// What one press on the message does: the same step stays, another step is shown in the same
// opening, or the overlay closes.
enum class PressGoes { Stays, ToStep, Closes };

// One row of the walk. The defaults describe a press that sends no update and fires no finish
// event, so a row spells out those fields only when it differs. Step 37, for example, closes with
// one update and the event.
struct StepCase {
    int step;
    int message;  // 0: the box is hidden
    HandIs hand;
    PressGoes press;
    int next = -1;  // ToStep: the step shown after the press (and the update's answer)
    int updates = 0;
    bool finishEvent = false;
};

using T = StringConstants;
// Every step whose row shows a hand has a rectangle to put it on, in the battle as in the lobby.
const StepCase kWalk[] = {
    {0, T::TUTO_CLICK_STAGE_BUTTON, HandIs::OnRect, PressGoes::Stays},
    {1, T::TUTO_WELCOME, HandIs::Hidden, PressGoes::ToStep, 2},
    {2, T::TUTO_ELIXIR, HandIs::OnRect, PressGoes::ToStep, 3},
    {3, T::TUTO_BUILD_GROUND_INFO, HandIs::OnRect, PressGoes::ToStep, 4},
    {4, T::TUTO_SELECT_ATTACKER, HandIs::OnRect, PressGoes::Stays},
    {5, 0, HandIs::OnScenePoint, PressGoes::Stays},
    {6, T::TUTO_FINISH, HandIs::Hidden, PressGoes::Closes},
    {7, T::TUTO_TOTAL_MONSTERS, HandIs::OnRect, PressGoes::ToStep, 9},
    {8, T::TUTO_SOUL_UPGRADE, HandIs::OnRect, PressGoes::ToStep, 9},
    {9, T::TUTO_MAINCHARACTER, HandIs::Hidden, PressGoes::Closes},
    {10, 0, HandIs::Hidden, PressGoes::Stays},
    {11, T::TUTO_SELECT_TANKER, HandIs::OnRect, PressGoes::Stays},
    {12, 0, HandIs::OnScenePoint, PressGoes::Stays},
    {13, T::TUTO_SELECT_HELPER, HandIs::OnRect, PressGoes::Stays},
    {14, 0, HandIs::OnScenePoint, PressGoes::Stays},
    {15, 0, HandIs::Hidden, PressGoes::Stays},
    {16, T::TUTO_SELECT_FIREBALL, HandIs::OnRect, PressGoes::Stays},
    {17, T::TUTO_SELECT_FIREBALL_MULTI, HandIs::OnRect, PressGoes::Stays},
    {18, T::TUTO_SELECT_ENABLE_PLACE, HandIs::OnScenePoint, PressGoes::Stays},
    {19, T::TUTO_INFO_FIREBALL_MULTI, HandIs::OnScenePoint, PressGoes::Stays},
    {20, T::TUTO_DOUBLE_SPEED, HandIs::OnRect, PressGoes::Stays},
    {21, 0, HandIs::Hidden, PressGoes::Stays},
    {22, T::TUTO_FINISH, HandIs::Hidden, PressGoes::Closes, -1, 1},
    {23, T::TUTO_CLICK_CARDSETTING_BUTTON, HandIs::OnRect, PressGoes::Stays},
    {24, T::TUTO_CARDSETTING_INFO_DECK, HandIs::Hidden, PressGoes::ToStep, 25},
    {25, T::TUTO_CARDSETTING_INFO_LIST, HandIs::Hidden, PressGoes::ToStep, 26},
    {26, T::TUTO_CARDSETTING_INFO_TAB, HandIs::Hidden, PressGoes::ToStep, 34, 1},
    {27, T::TUTO_CARDSETTING_INFO_TAB, HandIs::Hidden, PressGoes::ToStep, 28},
    {28, T::TUTO_UPGRADE_SORT, HandIs::Hidden, PressGoes::ToStep, 29},
    {29, T::TUTO_UPGRADE_BUTTON_INFO, HandIs::Hidden, PressGoes::ToStep, 30},
    {30, T::TUTO_UPGRADE_USE_BUTTON, HandIs::OnRect, PressGoes::Stays},
    {31, T::TUTO_CARD_SET_INFO, HandIs::Hidden, PressGoes::ToStep, 32},
    {32, T::TUTO_MERGE_INFO, HandIs::Hidden, PressGoes::ToStep, 33},
    {33, T::TUTO_SYNERGY_INFO, HandIs::Hidden, PressGoes::Closes, -1, 1},
    {34, T::TUTO_SHAMAN_TOUCH, HandIs::OnRect, PressGoes::Stays},
    {35, T::TUTO_SHAMAN_UPGRADE_INFO, HandIs::Hidden, PressGoes::ToStep, 36},
    {36, T::TUTO_SHAMAN_SKIN_INFO, HandIs::Hidden, PressGoes::ToStep, 37},
    {37, T::TUTO_MAIN_OTHER_CONTENTS, HandIs::Hidden, PressGoes::Closes, -1, 1, true},
    {38, T::TUTO_SHAMAN_UPGRADE_AFTER_INFO, HandIs::Hidden, PressGoes::Closes, -1, 1, true},
    {39, T::TUTO_LOBBY_CLICK_REVERSE_BUTTON, HandIs::OnRect, PressGoes::Stays},
    {40, T::TUTO_REVERSE_INFO, HandIs::Hidden, PressGoes::Closes, -1, 1},
    {41, T::TUTO_STAGE_LEVEL_INFO, HandIs::Hidden, PressGoes::ToStep, 42},
    {42, T::TUTO_CLICK_STAGE_NORMAL_BUTTON, HandIs::OnRect, PressGoes::Stays},
    {43, T::TUTO_SUMMON_MOVE_SUCCESS, HandIs::Hidden, PressGoes::ToStep, 44},
    {44, T::TUTO_TOUCH_SUMMON_ON_BATTLE, HandIs::OnRect, PressGoes::Stays},
    {45, T::TUTO_UPGRADE_SUMMON_ON_BATTLE, HandIs::OnRect, PressGoes::Stays},
};

// A missing rectangle gives a far-off point, so comparing it with a placed hand fails the check
// instead of crashing the run.
Vector2 Anchored(RectTransform* rect) { return rect ? rect->AnchoredPosition() : Vector2{-9999, -9999}; }

// Adds position helpers to the overlay fixture. Expected positions are computed here, apart from
// the overlay, so that a hand left at an earlier step's place is noticed.
class TutorialManagerTest : public TutorialTest {
protected:
    // Looks the rectangle up by step number inside the overlay; a step without one gives null,
    // which Anchored turns into its far-off point.
    RectTransform* StepRect(int step) {
        return FindControl<RectTransform>(overlay->gameObject(), "RectTransforms_" + std::to_string(step)).Get();
    }
    // The scene points of the battle's summon and skill steps, at world (= screen, without a
    // camera) points.
    void PlaceScenePoints() {
        auto holder = GameObject::Create("TutorialPos");
        // The order fixes the x of each point: 400, 410, 420 and 430. The walk's expected values
        // rely on it, so a new name belongs at the end.
        const char* names[] = {"CreateAttacker", "CreateTanker", "CreateHelper", "UseGroundSkillCard"};
        for (int i = 0; i < 4; ++i)
            GameObject::Create(names[i], holder.get())->transform().SetPosition({400.0f + 10.0f * static_cast<float>(i), 700, 0});
    }
    // The local point a scene point of `x` gets under the full-screen canvas (centre 360, 640).
    static Vector2 ScenePointLocal(float x) { return {x - 360, 700 - 640}; }
};

}  // namespace

// Each row opens at step 0, jumps to its own step, checks what is shown, presses once and checks
// where that led. One overlay serves all rows, so a step that leaves something behind can make a
// later row fail.
TEST_F(TutorialManagerTest, EveryStepShowsItsMessageAndHandAndAnswersThePressAsItsRowSays) {
    MakeOverlay();
    PlaceScenePoints();
    for (const auto& c : kWalk) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // Step 0 first, so a step that fails to place the hand shows it where step 0 put it.
        overlay->OpenPopup(S::ClickStageButton);
        ASSERT_TRUE(HandShown());
        // Changes the step within the showing that OpenPopup began, without starting a new result.
        overlay->PlayingTutorial(static_cast<S>(c.step));
        EXPECT_EQ(overlay->CurrentStep(), static_cast<S>(c.step));

        EXPECT_EQ(MessageShown(), c.message != 0);
        if (c.message != 0) {
            EXPECT_EQ(overlay->MessageText()->text, StringTable::GetString(c.message));
        }

        switch (c.hand) {
            case HandIs::Hidden: EXPECT_FALSE(HandShown()); break;
            case HandIs::OnRect:
                EXPECT_TRUE(HandShown());
                EXPECT_EQ(Anchored(overlay->Hand()), Anchored(StepRect(c.step)));
                break;
            case HandIs::OnScenePoint: {
                EXPECT_TRUE(HandShown());
                // Steps 18 and 19 both fall to 430, the skill card's point. For step 12 the x is
                // 410, so the hand is expected at 410 - 360 = 50 and 700 - 640 = 60.
                float x = c.step == 5 ? 400 : c.step == 12 ? 410 : c.step == 14 ? 420 : 430;
                EXPECT_EQ(Anchored(overlay->Hand()), ScenePointLocal(x));
                break;
            }
        }

        // Both counters run on through the whole walk, so a row is judged by the difference it
        // makes, not by the total.
        const int updatesBefore = Updates();
        const int finishesBefore = finishEvents;
        overlay->OnClickMessage();
        // The backend answers on a later frame. Step 26 moves to 34 only once its answer is in, so
        // checking right after the press would still find 26.
        Frames(5);
        EXPECT_EQ(Updates() - updatesBefore, c.updates);
        EXPECT_EQ(finishEvents - finishesBefore, c.finishEvent ? 1 : 0);
        switch (c.press) {
            case PressGoes::Stays:
                EXPECT_TRUE(overlay->IsOpen());
                EXPECT_EQ(overlay->CurrentStep(), static_cast<S>(c.step));
                break;
            case PressGoes::ToStep:
                EXPECT_TRUE(overlay->IsOpen());
                EXPECT_EQ(overlay->CurrentStep(), static_cast<S>(c.next));
                break;
            case PressGoes::Closes: EXPECT_FALSE(overlay->IsOpen()); break;
        }
        // Rows that stay or lead on leave the overlay open, and this closes it for the next row.
        // After a row that closed by itself, the call has to do no harm.
        overlay->FinishTutorial();
    }
}

TEST_F(TutorialManagerTest, TheBackKeyLeavesTheOverlayAsItIs) {
    MakeOverlay();
    overlay->OpenPopup(S::CardSettingInfoDeck);
    Frames(2);
    Back();
    Back();
    EXPECT_TRUE(overlay->IsOpen());
    // The root panel lies beneath, so it would be on top if either press had taken the overlay off
    // the stack.
    EXPECT_EQ(manager->TopWindow(), overlay);
    EXPECT_EQ(overlay->CurrentStep(), S::CardSettingInfoDeck);
}

TEST_F(TutorialManagerTest, StepTwentySixSendsOneBlockingUpdateThenShowsTheShamanWithoutTheBackground) {
    MakeOverlay();
    overlay->OpenPopup(S::CardSettingInfoTabs);
    EXPECT_TRUE(overlay->Background()->ActiveSelf());
    overlay->OnClickMessage();
    // No frame passes between the two presses, so the second arrives while the first update is
    // still unanswered and must not send another.
    overlay->OnClickMessage();
    Frames(5);
    EXPECT_EQ(Updates(), 1);
    EXPECT_EQ(countingUi->blocks, 1);
    // The fixture's responder counts up from 0, so the model is expected to hold its first answer,
    // 1.
    EXPECT_EQ(model->TutorialStep, static_cast<TutorialStep>(serverProgress));
    EXPECT_EQ(overlay->CurrentStep(), S::ShamanTouch);
    EXPECT_FALSE(overlay->Background()->ActiveSelf());

    // Other steps' updates go without the blocker.
    overlay->PlayingTutorial(S::FinishBattle);
    overlay->OnClickMessage();
    Frames(5);
    // Both counts are running totals: the second update is sent, while the blocker stays at the
    // one showing from step 26.
    EXPECT_EQ(Updates(), 2);
    EXPECT_EQ(countingUi->blocks, 1);
}

TEST_F(TutorialManagerTest, AFailedUpdateAtTwentySixStaysThereAndAPressMayTryAgain) {
    MakeOverlay();
    SetTutorialStep(4);
    // The refusal replaces the counting responder, so no new progress comes back and the model has
    // to keep what it had.
    backend->responders["UpdateTutorial"] = [](const json&) { return ScriptedBackend::Refusal(GameError::ERR_CHECK_CONDITION); };
    overlay->OpenPopup(S::CardSettingInfoTabs);
    overlay->OnClickMessage();
    Frames(5);
    EXPECT_EQ(overlay->CurrentStep(), S::CardSettingInfoTabs);
    EXPECT_EQ(model->TutorialStep, TutorialStep::CreateGift);
    // A refused update must no longer count as pending, or this press would be swallowed like a
    // second press before the answer.
    overlay->OnClickMessage();
    Frames(5);
    EXPECT_EQ(Updates(), 2);
}

TEST_F(TutorialManagerTest, StepThirtyThreeSendsOneUpdateHoweverOftenPressedAndClosesOnItsAnswer) {
    MakeOverlay();
    SetTutorialStep(4);
    auto shown = overlay->OpenPopup(S::SynergyInfo);
    // All four presses come before any frame runs, so none of them can have seen the answer.
    for (int i = 0; i < 4; ++i) overlay->OnClickMessage();
    EXPECT_TRUE(overlay->IsOpen()) << "it closes on the answer";
    Frames(5);
    EXPECT_EQ(Updates(), 1);
    EXPECT_EQ(serverProgress, 1);
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_TRUE(shown->IsDone);
    // The server's answer wins over the local value: progress was set to 4, the responder answers
    // 1, and the model takes the 1 although it is lower.
    EXPECT_EQ(model->TutorialStep, TutorialStep::FinishedStage1);
}

TEST_F(TutorialManagerTest, AnUpdateIsAppliedAfterTheOverlayClosedOrShowedAnotherStep) {
    MakeOverlay();
    backend->responders["UpdateTutorial"] = [](const json&) { return json{{"Tutorial", 6}}; };
    overlay->OpenPopup(S::MainOtherContents);
    overlay->OnClickMessage();
    // Closed at once; the answer comes on a later frame.
    EXPECT_FALSE(overlay->IsOpen());
    // Read before a frame has run, this is still the earlier progress. The answer of 6 has to be
    // applied later, although the overlay is closed by then.
    EXPECT_EQ(model->TutorialStep, TutorialStep::OpenStageLevel);
    Frames(10);
    EXPECT_EQ(model->TutorialStep, TutorialStep::ShamanUpgradeInfo);

    // At 26 the update waits while another step is shown: the answer is still applied, and the
    // step shown is left alone.
    backend->responders["UpdateTutorial"] = [](const json&) { return json{{"Tutorial", 7}}; };
    overlay->OpenPopup(S::CardSettingInfoTabs);
    overlay->OnClickMessage();
    // Leaves step 26 while its update is pending. The answer would normally lead on to
    // ShamanTouch, which must not happen once another step is on show.
    overlay->PlayingTutorial(S::UpgradeCardStatInfo);
    Frames(10);
    EXPECT_EQ(model->TutorialStep, TutorialStep::ClickLobby);
    EXPECT_EQ(overlay->CurrentStep(), S::UpgradeCardStatInfo);
}

TEST_F(TutorialManagerTest, ReopeningWhileOpenFinishesTheEarlierResultAndKeepsOneWindow) {
    MakeOverlay();
    auto first = overlay->OpenPopup(S::ClickCardSettingButton);
    // Taken while the overlay is already open, so a reopening that put it on the stack a second
    // time would raise the count.
    const int windows = manager->WindowCount();
    auto second = overlay->OpenPopup(S::CardSettingInfoDeck);
    EXPECT_TRUE(first->IsDone);
    EXPECT_FALSE(second->IsDone);
    EXPECT_EQ(manager->WindowCount(), windows);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "already tracked"));
    overlay->FinishTutorial();
    EXPECT_TRUE(second->IsDone);
    // One finish uncovers the root panel, which shows that no second entry of the overlay was left
    // on the stack.
    EXPECT_EQ(manager->TopWindow(), root);
}

TEST_F(TutorialManagerTest, StepThirtySixClosesTheCardAndProfilePopupsAndShowsThirtySevenAboveTheLobby) {
    MakeOverlay();
    OpenFixturePopup("PopupUpgradeAndInfo");
    OpenFixturePopup("PopupUserProfile");
    overlay->OpenPopup(S::ShamanSkinInfo);
    // The root panel, the two popups and the overlay on top. The popups therefore have to be taken
    // out from the middle of the stack.
    ASSERT_EQ(manager->WindowCount(), 4);
    overlay->OnClickMessage();
    // The whole list is compared in order, so the root panel has to survive at the bottom and the
    // overlay has to stay above it.
    EXPECT_EQ(manager->Windows(), (std::vector<WindowBase*>{root, overlay}));
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_EQ(overlay->CurrentStep(), S::MainOtherContents);
    EXPECT_TRUE(overlay->IsCanvasActive());
}

TEST_F(TutorialManagerTest, AStepOutsideTheTableIsIgnoredAndLogged) {
    MakeOverlay();
    overlay->OpenPopup(S::ShamanTouch);
    // The table ends at 45, so 46 is the first number past it, and -1 below is the last one before
    // it. Neither may disturb the step on show, and opening one gives null instead of a result.
    EXPECT_EQ(overlay->OpenPopup(static_cast<S>(46)), nullptr);
    overlay->PlayingTutorial(static_cast<S>(-1));
    EXPECT_EQ(overlay->CurrentStep(), S::ShamanTouch);
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no tutorial step 46"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no tutorial step -1"));
}

TEST_F(TutorialManagerTest, AMissingScenePointLeavesTheHandAndTheStepStillShows) {
    MakeOverlay();
    overlay->OpenPopup(S::ClickStageButton);
    const Vector2 before = Anchored(overlay->Hand());
    // PlaceScenePoints was not called, so the lookup of this step's point finds nothing. The hand
    // has to keep the place step 0 gave it.
    overlay->PlayingTutorial(S::SelectGround);
    EXPECT_EQ(overlay->CurrentStep(), S::SelectGround);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Anchored(overlay->Hand()), before);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TutorialPos/UseGroundSkillCard"));
}

// Builds the real map file instead of the made-up points, so it fails when the board loses a place
// or has it on another cell.
TEST_F(TutorialManagerTest, TheFirstBoardShipsThePlacesTheHandPointsAtForTheSummonAndSkillSteps) {
    MakeOverlay();
    auto text = engine::ReadFile(std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/TileMap/Stage_Cemetery.txt");
    ASSERT_TRUE(text);
    std::string error;
    auto map = ParseBattleMap(*text, "Stage_Cemetery.txt", error);
    ASSERT_TRUE(map) << error;
    auto board = BattleMapLoader::Build(*map);
    auto camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    auto* lens = camera->AddComponent<Camera>();
    lens->orthographicSize = 5;
    // The cells have to agree with the map file, so moving a place there means changing it here
    // too. The last two steps share one cell.
    const std::pair<S, Vector3> steps[] = {{S::CreateAttacker, {0, 2, 0}}, {S::CreateTanker, {0, 4, 0}},
                                           {S::CreateHelper, {0, 3, 0}}, {S::SelectGround, {1, 4, 0}},
                                           {S::UseGroundSkill, {1, 4, 0}}};
    overlay->OpenPopup(S::ClickStageButton);
    for (const auto& [step, cell] : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        overlay->PlayingTutorial(step);
        ASSERT_TRUE(HandShown());
        // The cell goes through the camera to a screen point and then loses half the canvas, 360
        // by 640, because the hand is anchored from the centre.
        Vector3 screen = lens->WorldToScreenPoint(cell);
        EXPECT_EQ(Anchored(overlay->Hand()), (Vector2{screen.x - 360, screen.y - 640}));
    }
    // A failed lookup leaves the hand where the previous step put it, so the log is checked as
    // well as the position.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "no scene object"));
}

TEST_F(TutorialManagerTest, TheTypingRevealShowsTheTextOneCharacterAtATime) {
    MakeOverlay();
    overlay->OpenPopup(S::WelcomeBattle);
    const std::string text = StringTable::GetString(T::TUTO_WELCOME);
    ASSERT_GE(text.size(), 3u);
    overlay->StartCoroutine(overlay->CoWaitText(T::TUTO_WELCOME));
    // The last two digits of the colour are its alpha, and zero makes the text invisible. The
    // whole message is in the box from the start, and the reveal moves the opening tag along it.
    EXPECT_EQ(overlay->MessageText()->text, "<color=#ffffff00>" + text + "</color>");
    Frames(3);  // 0.05 s: one character revealed
    // The split is by bytes, so this expects the message to begin with a single-byte character.
    EXPECT_EQ(overlay->MessageText()->text, text.substr(0, 1) + "<color=#ffffff00>" + text.substr(1) + "</color>");
    // A new step stops the reveal.
    overlay->PlayingTutorial(S::Elixir);
    // Long enough for a reveal that was still running to write the welcome text over the new
    // message.
    Frames(10);
    EXPECT_EQ(overlay->MessageText()->text, StringTable::GetString(T::TUTO_ELIXIR));
}

// ---- in a battle ----

namespace {

// A battle layer that records the steps it is handed.
class RecordingBattleLayer : public CanvasBehaviour, public BattleTutorialLayer {
public:
    // Steps are kept as plain numbers in the order received, so a test can compare the whole
    // sequence and see a step that was dropped or sent twice.
    void OnBattleTutorial(TutorialDetailStep step) override { steps.push_back(static_cast<int>(step)); }
    void InitObjects() override { ++resets; }
    std::vector<int> steps;
    int resets = 0;
};

// Runs the overlay with the battle scene as the current one. A test first chooses the battle's
// kind through SetBattleInfo and then makes the overlay, which picks its layer by that battle.
class BattleTutorialOverlayTest : public TutorialManagerTest {
protected:
    BattleTutorialOverlayTest() {
        auto object = GameObject::Create("GameInstanceManager");
        game = object->AddComponent<GameInstanceManager>();
        object->SetActive(false);
        // The scene gets an empty builder, so loading it makes it current without building a
        // battle.
        SceneManager::Current().Register(GameInstanceManager::BATTLE_SCENE, [] {});
        SceneManager::Current().LoadScene(GameInstanceManager::BATTLE_SCENE);
    }
    // Registers the recorder under the battle layer's template name. Call it before the overlay is
    // opened, so that the overlay makes its layer from this template.
    void WithBattleLayer() {
        Resources::RegisterTemplate(GameDef::StringDef::BATTLE_TUTORIAL, [](GameObject& root) {
            root.AddComponent<RectTransform>()->Stretch();
            root.AddComponent<RecordingBattleLayer>();
        });
    }
    // Gives null when the overlay holds no battle layer or one of another type, so tests assert on
    // it before reading the steps.
    RecordingBattleLayer* Layer() { return dynamic_cast<RecordingBattleLayer*>(overlay->Battle()); }

    GameInstanceManager* game = nullptr;
};

}  // namespace

TEST_F(BattleTutorialOverlayTest, AStageBattleGetsItsLayerThirdUnderTheOverlayAndEveryStep) {
    WithBattleLayer();
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(*ExtensionComponents::GetStage(1, StageLevel::Easy)));
    MakeOverlay();
    overlay->OpenPopup(S::WelcomeBattle);
    overlay->OnClickMessage();
    ASSERT_TRUE(Layer());
    // The opening step is in the list too, so the layer has to exist before the first step is
    // handed out, not only from the first press.
    EXPECT_EQ(Layer()->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(Layer()->transform().GetSiblingIndex(), TutorialManager::LAYER_INDEX);
    EXPECT_EQ(overlay->Lobby(), nullptr) << "no lobby layer in a battle";
    EXPECT_EQ(overlay->MessageBox()->GetComponent<RectTransform>()->AnchoredPosition(),
              (Vector2{overlay->mBattleTutorialPos.x, overlay->mBattleTutorialPos.y}));
    overlay->FinishTutorial();
    EXPECT_EQ(Layer()->resets, 1);
}

TEST_F(BattleTutorialOverlayTest, AReverseBattleShowsMessageAndHandButNoHighlights) {
    WithBattleLayer();
    game->SetBattleInfo(std::make_shared<ReverseBattleInfo>(DataManager::AllReverses().begin()->second));
    MakeOverlay();
    overlay->OpenPopup(S::ClickStageButton);
    EXPECT_TRUE(HandShown());
    overlay->PlayingTutorial(S::ReverseInfo);
    // The template is registered in this test, so the missing layer comes from the kind of battle
    // and not from a failed load.
    EXPECT_EQ(overlay->Battle(), nullptr);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(overlay->MessageText()->text, StringTable::GetString(T::TUTO_REVERSE_INFO));
}

TEST_F(BattleTutorialOverlayTest, WithoutTheBattleLayersTemplateMessagesAndHandStillWorkAndOneErrorIsLogged) {
    Resources::RemoveTemplate(GameDef::StringDef::BATTLE_TUTORIAL);
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(*ExtensionComponents::GetStage(1, StageLevel::Easy)));
    MakeOverlay();
    overlay->OpenPopup(S::WelcomeBattle);
    overlay->OnClickMessage();
    EXPECT_EQ(overlay->CurrentStep(), S::Elixir);
    EXPECT_TRUE(MessageShown());
    // Two steps have been shown by now, so a single error means that the missing template is not
    // reported again at each step.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GameDef::StringDef::BATTLE_TUTORIAL));
}

TEST_F(BattleTutorialOverlayTest, UpgradeSummonTouchShowsTheBattlesCircleWithoutTheBackground) {
    std::vector<bool> circle;
    // The static callback holds a reference to the local vector, so it has to be cleared before
    // the test returns.
    TutorialManager::OnOffTutorialCircle = [&circle](bool on) { circle.push_back(on); };
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(*ExtensionComponents::GetStage(1, StageLevel::Easy)));
    MakeOverlay();
    overlay->OpenPopup(S::MoveSuccess);
    EXPECT_TRUE(overlay->Background()->ActiveSelf());
    overlay->OnClickMessage();
    EXPECT_EQ(overlay->CurrentStep(), S::UpgradeSummonTouchOnBattle);
    // Exactly one call is expected, so MoveSuccess must not touch the circle, not even to switch
    // it off.
    EXPECT_EQ(circle, (std::vector<bool>{true}));
    EXPECT_FALSE(overlay->Background()->ActiveSelf());
    TutorialManager::OnOffTutorialCircle = nullptr;
}

TEST_F(BattleTutorialOverlayTest, TheBattleLayerReachesTheOverlayOfTheScene) {
    // The hook looks the overlay up each time it is called, so it may be set before the overlay is
    // made. It has to be in place before Current is asked.
    UnitScreens::Tutorial = []() -> UnitTutorial* { return TutorialManager::Instance.Get(); };
    MakeOverlay();
    auto* seen = BattleTutorialOverlay::Current();
    // The overlay is converted to the interface first, so that two pointers of the same type are
    // compared. From here on the test uses only the interface, as a battle layer would.
    ASSERT_EQ(seen, static_cast<BattleTutorialOverlay*>(overlay));
    auto shown = seen->OpenPopup(S::SelectTanker);
    seen->PlayingTutorial(S::CreateTanker);
    EXPECT_EQ(seen->CurrentStep(), S::CreateTanker);
    seen->FinishTutorial();
    EXPECT_TRUE(shown->IsDone);
    UnitScreens::Reset();
}
