/*
 * Opens the tutorial overlay at single steps and checks which highlight copies its lobby layer
 * shows, where a tap leads, and which requests reach the scripted backend. A test first prepares
 * model data, hooks or scene objects, then calls MakeOverlay, opens a step with OpenPopup, and
 * taps a copy or clicks the message. Where a tap sends a request, Frames has to run before the
 * result is read. Hooks replace the card list, the card popup and the profile, and write what they
 * receive into local lists. The fixture's event processors count stage level changes and note page
 * moves, so effects outside the overlay can be checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TutorialFixture.h"
#include "backend/ExtensionComponents.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "battle/StatusHelper.h"
#include "cards/slot/CardSlot.h"
#include "data/DataManager.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"

using namespace engine;
using S = TutorialDetailStep;
using nlohmann::json;

namespace {

// A request may leave the key out or send it as null, and both count as no items. The key is
// looked up first because reading a missing key of a const json object is not allowed.
bool WithoutItems(const json& body) { return !body.contains("itemList") || body["itemList"].is_null(); }

// Shown() returns names in the order of this table, so an expected list must follow the same
// order: Obj_ReverseOffButton comes before Obj_PVPButton. Of the numbered deck and list copies
// only place 0 is here; tests that care about other places ask LayerShows directly.
const char* const kHighlights[] = {"Obj_StageButton",       "Obj_ReverseOnButton",   "Obj_ReverseOffButton",
                                   "Obj_PVPButton",         "Obj_CardSettingButton", "Obj_CardSettingTab",
                                   "Rect_UpgradeSortButton", "Obj_UpgradeButton",    "Obj_UseButton",
                                   "Obj_ShamanButton",      "Obj_ProfileUpgradeTab", "Obj_ProfileSkinTab",
                                   "Obj_ShamanUpgradeAfterInfo", "Obj_StageNormalButton", "Obj_AnimalSkill",
                                   "TankerStatInfo",        "AttackerStatInfo",      "HelperStatInfo",
                                   "TouchCardHolder",       "UpgradeCardHolder",     "SetupCardHolder",
                                   "CardSettingDeckCards_0", "CardSettingListCards_0"};

class LobbyTutorialTest : public TutorialTest {
protected:
    LobbyTutorialTest() {
        auto object = GameObject::Create("GameInstanceManager");
        game = object->AddComponent<GameInstanceManager>();
        game->SetEnabled(false);  // no start-up of its own
        // Events are counted rather than flagged, so a test can tell one stage level change from
        // two.
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::TUTORIAl_CHANGE_STAGE_LEVEL,
                                             EventManager::EVENT_AVERAGE_PRIORITY,
                                             [this](const EventPtr&) { ++stageLevelEvents; });
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS,
                                             EventManager::EVENT_AVERAGE_PRIORITY, [this](const EventPtr& e) {
                                                 // The page number travels as text in arg1, which is
                                                 // why pageMoves holds strings such as "3". An event
                                                 // with another argument type fails the cast and is
                                                 // passed over.
                                                 if (auto* arg = dynamic_cast<Event_CommonEventArg*>(e.get()))
                                                     pageMoves.push_back(arg->arg1);
                                             });
    }
    // The time scale is static and outlives the fixture. One test sets it to 0, and if an
    // assertion ended that test early, later tests would otherwise run with time stopped.
    ~LobbyTutorialTest() override { Time::SetTimeScale(1); }

    LobbyTutorial* Layer() { return overlay->Lobby(); }
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const char* name : kHighlights)
            if (LayerShows(name)) shown.push_back(name);
        return shown;
    }
    // The id must be a row of the animals table, since the lookup result is dereferenced at once.
    // The level is written last, over whatever the copied stats brought along.
    CardData Card(int id, int level) {
        CardData card = CardData::CopyStats(CardData(*DataManager::Animals().Find(id)));
        card.Level = level;
        return card;
    }
    // The player holds these cards; deck 0 lists `deck`.
    void Hold(std::vector<int> ids, std::vector<int> deck) {
        // Cards are added at level 1 to whatever the model already has. The deck is stored as
        // given, so it may list 0 or an id that is not held, as the deck copies test does on
        // purpose.
        for (int id : ids) model->HasCard[id] = Card(id, 1);
        model->Decks[0] = std::move(deck);
    }

    // A deck page with a list of cells, each showing one of `cards`: a row low in the list, laid out
    // as the page likes; past `shownCells`, the cells lie below the screen.
    void MakeDeckPage(std::vector<int> cards, std::size_t shownCells = 8) {
        auto page = GameObject::Create("BattleDeck");
        TemplateKit::ScreenRoot(*page, 0);
        auto content = GameObject::Create("Content", page.get());
        auto* rect = content->AddComponent<RectTransform>();
        rect->sizeDelta = {600, 900};
        rect->SetAnchoredPosition({5, -120});
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // The name carries the card id after the five characters of "Cell_", and the
            // ListCellCard hook below reads it back from there. Changing the prefix means changing
            // that offset as well.
            auto* cell = GameObject::Create("Cell_" + std::to_string(cards[i]), content.get())->AddComponent<RectTransform>();
            cell->sizeDelta = {140, 180};
            // Cells in sight stand 145 apart, starting at -230: the second is at -85 and the third
            // at 60. The others go to y -2000, far below a list that is 900 high.
            cell->SetAnchoredPosition(i < shownCells ? Vector2{-230.0f + 145.0f * static_cast<float>(i), -200}
                                                     : Vector2{0, -2000});
        }
        LobbyHooks::DeckListContent = [](GameObject& deck) {
            auto* found = deck.transform().Find("Content");
            // A page without a "Content" child yields null instead of a rect.
            return found ? found->gameObject().GetComponent<RectTransform>() : nullptr;
        };
        LobbyHooks::ListCellCard = [this](GameObject& cell) -> std::shared_ptr<const CardData> {
            // "Cell_1000002" gives "1000002", so the cell shows card 1000002. A name without
            // digits after the prefix would make stoi throw.
            int id = std::stoi(cell.Name().substr(5));
            return std::make_shared<const CardData>(Card(id, 1));
        };
    }
    // Works in screen coordinates, so that a copy in the overlay and a cell in the deck page can
    // be compared although they have different parents and anchors.
    static Vector2 Centre(const GameObject& object) {
        Rect r = object.GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    GameInstanceManager* game = nullptr;
    int stageLevelEvents = 0;
    std::vector<std::string> pageMoves;
};

}  // namespace

// Covers the steps whose highlights need no other screen. An empty list means that the step shows
// none of the names in kHighlights.
TEST_F(LobbyTutorialTest, EachLobbyStepShowsItsHighlightsAndHidesTheRest) {
    struct Case {
        S step;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {S::ClickStageButton, {"Obj_StageButton"}},
        {S::ClickCardSettingButton, {"Obj_CardSettingButton"}},
        {S::CardSettingInfoTabs, {"Obj_CardSettingTab"}},
        {S::UpgradeButtonInfo, {"Obj_UpgradeButton"}},
        {S::UpgradeUseButton, {"Obj_UseButton"}},
        {S::ShamanTouch, {"Obj_ShamanButton"}},
        {S::ShamanUpgradeInfo, {"Obj_ProfileUpgradeTab"}},
        {S::ShamanSkinInfo, {"Obj_ProfileSkinTab"}},
        {S::MainOtherContents, {"Obj_ReverseOffButton", "Obj_PVPButton"}},
        {S::ShamanUpgradeAfterInfoAndFinishLobbyTutorial, {"Obj_ShamanUpgradeAfterInfo"}},
        {S::ClickReverseButton, {"Obj_ReverseOnButton"}},
        {S::ClickStageNormalButton, {"Obj_StageNormalButton"}},
        {S::StageLevelInfo, {}},
        {S::MergeInfo, {}},
    };
    MakeOverlay();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // Going back to the first step shows Obj_StageButton again before each case, so a step
        // that forgets to hide an earlier highlight is caught by the exact comparison below.
        overlay->OpenPopup(S::ClickStageButton);
        overlay->PlayingTutorial(c.step);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Layer()->LobbyStep(), c.step);
    }
    // Finishing must also clear the layer, whichever step was shown last.
    overlay->FinishTutorial();
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(LobbyTutorialTest, TheStageCopyStartsTheEasyFirstStageWithoutItemsAndLoadsTheBattle) {
    // The scene needs no content, because the test only reads which scene became active.
    SceneManager::Current().Register(GameInstanceManager::BATTLE_SCENE, [] {});
    MakeOverlay();
    overlay->OpenPopup(S::ClickStageButton);
    // Time is stopped before the tap so that the check for a scale of 1 below proves the start of
    // the battle sets it running again. It also shows that the start does not wait on scaled time.
    Time::SetTimeScale(0);
    ASSERT_TRUE(Tap("Obj_StageButton"));
    EXPECT_FALSE(overlay->IsOpen());
    Frames(10);
    // The expected id comes from the stage table, not from a number written here, so the test
    // holds when the table's ids change.
    const StageProto* stage = ExtensionComponents::GetStage(1, StageLevel::Easy);
    ASSERT_EQ(backend->Calls("StartStageBattle"), 1);
    EXPECT_EQ(backend->bodies.back().value("stageId", 0), stage->ID);
    EXPECT_TRUE(WithoutItems(backend->bodies.back()));
    // NextBattleInfo is held by its base type; the cast proves that a stage battle was prepared
    // and not one of another mode.
    auto* battle = dynamic_cast<StageBattleInfo*>(game->NextBattleInfo.get());
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->Id, stage->ID);
    EXPECT_EQ(countingUi->blocks, 1);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(SceneManager::Current().ActiveSceneName(), GameInstanceManager::BATTLE_SCENE);
}

// Tapping a copy closes the overlay before the answer is known, so a refusal has to open the same
// step again. Otherwise the player would be left in the lobby without the tutorial.
TEST_F(LobbyTutorialTest, ATutorialBattleThatDoesNotStartShowsItsStepAgain) {
    backend->responders["StartStageBattle"] = [](const json&) { return ScriptedBackend::Refusal(GameError::ERR_NOT_ENOUGH_HEART); };
    backend->responders["StartReverseBattle"] = [](const json&) { return ScriptedBackend::Refusal(GameError::ERR_NOT_ENOUGH_HEART); };
    MakeOverlay();
    // Both battle kinds run on one overlay. It is still open from the refused stage battle when
    // the reverse step is opened in the second round.
    for (auto [step, copy] : {std::pair{S::ClickStageButton, "Obj_StageButton"}, std::pair{S::ClickReverseButton, "Obj_ReverseOnButton"}}) {
        overlay->OpenPopup(step);
        ASSERT_TRUE(Tap(copy));
        Frames(10);
        EXPECT_TRUE(overlay->IsOpen());
        EXPECT_EQ(overlay->CurrentStep(), step);
        EXPECT_TRUE(LayerShows(copy));
        // No scene was loaded, so the active name stays empty.
        EXPECT_EQ(SceneManager::Current().ActiveSceneName(), "");
    }
}

TEST_F(LobbyTutorialTest, TheReverseCopyStartsTheFirstEasyRowOrTheRowOfTheLastEasyRecord) {
    auto easy = DataManager::Reverses(StageLevel::Easy);
    // Two rows are needed, or the case without records and the case with two records could not
    // expect different ids.
    ASSERT_GE(easy.size(), 2u);
    const int first = easy.begin()->first;
    const int second = (easy.begin() + 1)->first;
    struct Case {
        std::map<int, StageData> records;
        int expected;
    };
    // The records are kept by id, so the last is the highest.
    const Case cases[] = {{{}, first}, {{{first, StageData{}}, {second, StageData{}}}, second}};
    MakeOverlay();
    for (const auto& c : cases) {
        // The first case passes an empty map and must fall back to the first easy row. The second
        // passes two records and must take the row of the later one, not the row after it.
        model->UpdateReverses(c.records);
        overlay->OpenPopup(S::ClickReverseButton);
        ASSERT_TRUE(Tap("Obj_ReverseOnButton"));
        Frames(10);
        EXPECT_EQ(backend->bodies.back().value("reverseId", 0), c.expected);
        EXPECT_TRUE(WithoutItems(backend->bodies.back()));
        auto* battle = dynamic_cast<ReverseBattleInfo*>(game->NextBattleInfo.get());
        ASSERT_TRUE(battle);
        // The request and the prepared battle must name the same row, since each is filled
        // separately from the player's view.
        EXPECT_EQ(battle->ReverseData->ID, c.expected);
    }
}

TEST_F(LobbyTutorialTest, TheNormalTabCopySwitchesTheChapterSelectionFinishesAndSendsOneUpdate) {
    MakeOverlay();
    auto shown = overlay->OpenPopup(S::StageLevelInfo);
    // A click on the message leads from the explanation to the step with the tab copy; only that
    // copy ends the tutorial.
    overlay->OnClickMessage();
    EXPECT_EQ(overlay->CurrentStep(), S::ClickStageNormalButton);
    ASSERT_TRUE(Tap("Obj_StageNormalButton"));
    Frames(5);
    EXPECT_EQ(stageLevelEvents, 1);
    EXPECT_FALSE(overlay->IsOpen());
    // This result was handed out for the explaining step, one step before the end, and whoever
    // waits on it must be released as well.
    EXPECT_TRUE(shown->IsDone);
    EXPECT_EQ(Updates(), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(LobbyTutorialTest, PlayNextLeadsOnOnlyFromItsThreeSteps) {
    MakeOverlay();
    struct Case {
        S shown;
        S next;
    };
    // A case whose two steps are equal expects the call to do nothing: CardSettingInfoDeck and
    // MergeInfo stay where they are. The three others each lead to their own next step.
    const Case cases[] = {{S::CardSettingInfoDeck, S::CardSettingInfoDeck},
                          {S::ClickCardSettingButton, S::CardSettingInfoDeck},
                          {S::CardSettingInfoTabs, S::UpgradeCardStatInfo},
                          {S::UpgradeUseButton, S::CardSetInfo},
                          {S::MergeInfo, S::MergeInfo}};
    for (const auto& c : cases) {
        auto result = overlay->OpenPopup(c.shown);
        Layer()->PlayNextTutorial();
        EXPECT_EQ(overlay->CurrentStep(), c.next);
        // Leading on completes the result of the step that was open, while a call without effect
        // must leave it pending.
        EXPECT_EQ(result->IsDone, c.next != c.shown);
    }
}

TEST_F(LobbyTutorialTest, TheDeckCopiesShowTheOwnedCardsOfTheFirstDeckAndSkipTheRest) {
    // Place 1 is empty, place 3 names a card the player does not hold, and place 4 repeats the
    // card of place 0. Only the first two are left out; a repeated card still gets its copy.
    Hold({1000001, 1000002}, {1000001, 0, 1000002, 1000003, 1000001});
    MakeOverlay();
    overlay->OpenPopup(S::CardSettingInfoDeck);
    std::vector<bool> shown;
    for (int i = 0; i < 5; ++i) shown.push_back(LayerShows(("CardSettingDeckCards_" + std::to_string(i)).c_str()));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true}));
    // Copies keep the index of their deck place and do not close up over gaps: card 1000002 is the
    // second one shown, yet sits in copy 2.
    auto* third = FindControl<CardSlot>(Layer()->gameObject(), "CardSettingDeckCards_2").Get();
    ASSERT_TRUE(third && third->Data());
    EXPECT_EQ(third->Data()->ID, 1000002);
    // Each place left out is logged by its index, counted from 0.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "deck place 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "deck place 3"));
    EXPECT_TRUE(MessageShown());
}

TEST_F(LobbyTutorialTest, TheListCopiesLieOverTheDeckPagesListAndTheTouchedCardOpensThePopupAndItsStats) {
    // The fourth cell lies out of the list's sight.
    MakeDeckPage({1000002, 1000003, 1000001, 1000004}, 3);
    std::vector<int> opened;
    int deckIndex = -1;
    // The hook takes the place of the card popup and captures locals by reference, so it may only
    // be called while this test runs.
    LobbyHooks::OpenCardInfo = [&](std::vector<CardData> cards, int deck) {
        for (const auto& c : cards) opened.push_back(c.ID);
        deckIndex = deck;
    };
    // An index other than 0 shows that the popup is opened for the team last selected and not just
    // for the first deck.
    game->GameSave.LastedSelectTeamIndex = 2;
    MakeOverlay();
    overlay->OpenPopup(S::CardSettingInfoList);
    auto* holder = FindControl<RectTransform>(Layer()->gameObject(), "Rect_TouchCardContent").Get();
    // The holder takes over the position and size of the page's list. The copies inside it can
    // then line up with the cells.
    EXPECT_EQ(holder->AnchoredPosition(), (Vector2{5, -120}));
    EXPECT_EQ(holder->sizeDelta, (Vector2{600, 900}));
    EXPECT_TRUE(LayerShows("CardSettingListCards_2"));
    EXPECT_FALSE(LayerShows("CardSettingListCards_3")) << "a cell out of sight has no copy";
    // Each copy lies on its cell, and the card to touch on the first.
    const auto& cells = GameObject::Find("BattleDeck")->transform().Find("Content")->gameObject().Children();
    // Only the three cells in sight are compared, by index, within half a unit on each axis.
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject* copy = FindControlObject(Layer()->gameObject(), "CardSettingListCards_" + std::to_string(i));
        EXPECT_NEAR(Centre(*copy).x, Centre(*cells[i]).x, 0.5f) << i;
        EXPECT_NEAR(Centre(*copy).y, Centre(*cells[i]).y, 0.5f) << i;
    }
    EXPECT_NEAR(Centre(Layer()->TouchCard()->gameObject()).x, Centre(*cells[0]).x, 0.5f);
    EXPECT_NEAR(Centre(Layer()->TouchCard()->gameObject()).y, Centre(*cells[0]).y, 0.5f);
    ASSERT_TRUE(Layer()->TouchCard() && Layer()->TouchCard()->Data());
    // The card to touch follows the order of the list: 1000002 stands first there, although
    // 1000001 has the lower id.
    EXPECT_EQ(Layer()->TouchCard()->Data()->ID, 1000002);

    ASSERT_TRUE(Tap("TouchCard"));
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_EQ(opened, std::vector<int>{1000002});
    EXPECT_EQ(deckIndex, 2);

    // The popup opens the overlay at 26; its tab copy leads to the stats of the card touched.
    overlay->OpenPopup(S::CardSettingInfoTabs);
    // The overlay was closed by the touch and opened anew, so the layer has to remember the
    // touched card across that gap to fill the stats step.
    ASSERT_TRUE(Tap("Obj_CardSettingTab"));
    EXPECT_EQ(overlay->CurrentStep(), S::UpgradeCardStatInfo);
    ASSERT_TRUE(Layer()->UpgradeCard()->Data());
    EXPECT_EQ(Layer()->UpgradeCard()->Data()->ID, 1000002);
    EXPECT_TRUE(LayerShows("UpgradeCardHolder"));
    EXPECT_TRUE(LayerShows("TankerStatInfo"));
}

TEST_F(LobbyTutorialTest, WithoutTheCardScreensTheirHighlightsAreSkippedAndTheStepsStillShow) {
    MakeOverlay();
    // None of the card screens exist in this test, so each of these steps fails to find what it
    // would lie over. The message must still appear, or the player could not click on.
    for (S step : {S::CardSettingInfoList, S::UpgradeSort, S::MergeInfo, S::CardSetInfo}) {
        overlay->OpenPopup(step);
        EXPECT_EQ(overlay->CurrentStep(), step);
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(Shown(), std::vector<std::string>{});
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no BattleDeck"));
    // The sort button is looked up by its path below the card popup, the same path the next test
    // builds.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Window/Button_Sort"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no CardSetting"));
}

TEST_F(LobbyTutorialTest, TheSortCopyLiesOverTheCardPopupsSortButton) {
    MakeOverlay();
    auto* popup = OpenFixturePopup("PopupUpgradeAndInfo");
    // The child names matter: the layer finds the button as "Window/Button_Sort" under the popup.
    auto window = GameObject::Create("Window", &popup->gameObject());
    window->AddComponent<RectTransform>();
    auto* sort = GameObject::Create("Button_Sort", window.get())->AddComponent<RectTransform>();
    sort->sizeDelta = {150, 60};
    // The window is left at its default place, so the copy is expected to have exactly the
    // button's own position and size.
    sort->SetAnchoredPosition({-210, 330});
    overlay->OpenPopup(S::UpgradeSort);
    auto* copy = FindControl<RectTransform>(Layer()->gameObject(), "Rect_UpgradeSortButton").Get();
    EXPECT_TRUE(LayerShows("Rect_UpgradeSortButton"));
    EXPECT_EQ(copy->AnchoredPosition(), (Vector2{-210, 330}));
    EXPECT_EQ(copy->sizeDelta, (Vector2{150, 60}));
}

TEST_F(LobbyTutorialTest, TheCardPageChangesTabsAndTakesTheTouchedCardIntoTheDeck) {
    MakeDeckPage({1000003});
    // The object must exist before the steps that work on the card page; without it they only log
    // a warning and the two hooks below are not reached.
    auto cardSetting = GameObject::Create("CardSetting");
    std::vector<int> tabs;
    LobbyHooks::SetTabGroupForTutorial = [&tabs](GameObject&, int tab) { tabs.push_back(tab); };
    std::vector<int> used;
    LobbyHooks::SetUseCard = [&used](GameObject&, const CardData& card) { used.push_back(card.ID); };
    MakeOverlay();
    // This step is opened only to make the first cell's card, 1000003, the touched one. The later
    // steps take it from there.
    overlay->OpenPopup(S::CardSettingInfoList);
    // The touch closes the overlay; the card popup opens it again above itself.
    overlay->Close();
    OpenFixturePopup("PopupUpgradeAndInfo");
    overlay->OpenPopup(S::UpgradeUseButton);
    ASSERT_TRUE(Tap("Obj_UseButton"));
    EXPECT_EQ(overlay->CurrentStep(), S::CardSetInfo);
    // The card popup was opened above the root and must be gone before the card is placed, leaving
    // just the root and the overlay.
    EXPECT_EQ(manager->Windows(), (std::vector<WindowBase*>{root, overlay})) << "the card popup is closed";
    EXPECT_EQ(used, std::vector<int>{1000003});
    EXPECT_TRUE(LayerShows("SetupCardHolder"));
    EXPECT_EQ(Layer()->SetupCard()->Data()->ID, 1000003);
    // Two clicks pass through the remaining explanations. The tabs are compared once at the end as
    // a sequence, so both their number and their order count.
    overlay->OnClickMessage();
    overlay->OnClickMessage();
    EXPECT_EQ(tabs, (std::vector<int>{1, 2}));
}

TEST_F(LobbyTutorialTest, TheProfileStepsOpenTheProfileAndTurnItsTab) {
    int profiles = 0;
    std::vector<int> tabs;
    LobbyHooks::OpenUserProfile = [&profiles] {
        ++profiles;
        return WindowResult<>::Make();
    };
    // Receives the tab number only, so the test needs no real profile window.
    LobbyHooks::ProfileTab = [&tabs](int tab) { tabs.push_back(tab); };
    MakeOverlay();
    overlay->OpenPopup(S::ShamanTouch);
    EXPECT_EQ(pageMoves, std::vector<std::string>{"3"}) << "the lobby goes to the main page";
    ASSERT_TRUE(Tap("Obj_ShamanButton"));
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_EQ(profiles, 1);
    overlay->OpenPopup(S::ShamanUpgradeInfo);
    // The tab turns through the profile hook once the message of the upgrade step is clicked.
    overlay->OnClickMessage();
    EXPECT_EQ(tabs, std::vector<int>{1});
}

TEST_F(LobbyTutorialTest, ACardWithoutAnAnimalSkillShowsNoSkillBlock) {
    MakeOverlay();
    // Any open step will do here: the layer only has to be visible, as the stats are then set up
    // by direct calls.
    overlay->OpenPopup(S::ClickStageButton);
    Layer()->SetupBaseStats(std::make_shared<const CardData>(Card(1000001, 1)));
    EXPECT_TRUE(LayerShows("Obj_AnimalSkill"));
    EXPECT_TRUE(LayerShows("TankerStatInfo"));
    EXPECT_FALSE(LayerShows("AttackerStatInfo"));

    // Every shown sample animal has skills: a card without an animal skill is a skill card here.
    auto skillCard = std::make_shared<const CardData>(CardData(DataManager::Skills().begin()->second));
    // Guards the premise of the test. If the first skill row ever gained an animal skill, the
    // checks below would prove nothing.
    ASSERT_EQ(skillCard->CurrentAnimalSkillID(), 0);
    Layer()->SetupAnimalSkill(skillCard);
    EXPECT_FALSE(LayerShows("Obj_AnimalSkill"));
    // A null card is allowed and is treated like a card without an animal skill.
    Layer()->SetupAnimalSkill(nullptr);
    EXPECT_FALSE(LayerShows("Obj_AnimalSkill"));

    // The same layer is filled again with an attacker, so the tanker's block from the first call
    // has to be switched off.
    Layer()->SetupBaseStats(std::make_shared<const CardData>(Card(2000001, 1)));
    EXPECT_TRUE(LayerShows("AttackerStatInfo"));
    EXPECT_FALSE(LayerShows("TankerStatInfo"));
}

TEST_F(LobbyTutorialTest, TheTankersIncreaseCountsUpToTheNextLevelsHpWithinOneSecond) {
    MakeOverlay();
    overlay->OpenPopup(S::ClickStageButton);
    CardData card = Card(1000001, 1);
    const AnimalProto& row = *card.AnimalProto();
    // The expected gain is the hit point difference between level 1 and level 2, taken from the
    // same helper for both so that the test keeps no number of its own.
    const float rise = std::fabs(StatusHelper::GetHpStats(row, 2, 0) - StatusHelper::GetHpStats(row, 1, 0));
    // The gain must be large enough for the count-up to pass through several values.
    ASSERT_GT(rise, 5);
    Layer()->SetupBaseStats(std::make_shared<const CardData>(card));
    auto* text = FindControl<Text>(Layer()->gameObject(), "Text_IncreaseHp").Get();
    ASSERT_TRUE(text);
    // The count starts at zero in the call itself, before a frame has run.
    EXPECT_EQ(text->text, "+0");
    int last = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // Cuts off the leading plus sign: "+12" is read as 12.
        int shown = std::stoi(text->text.substr(1));
        EXPECT_GE(shown, last) << "frame " << frame;
        last = shown;
    }
    const int target = static_cast<int>(std::ceil(rise));
    // The target is rounded up and one less is accepted as well, so a gain of 12.3 may end at 12
    // or 13.
    EXPECT_GE(last, target - 1);
    EXPECT_LE(last, target);
    // Sixty frames make one second. The text is kept here and compared after thirty more, which
    // shows that the count has really stopped.
    const std::string settled = text->text;
    Frames(30);
    EXPECT_EQ(text->text, settled) << "the count-up ends within one second";
}

TEST_F(LobbyTutorialTest, TheSkillBlockShowsValueOrPercentTheDurationWhenThereIsOneAndTheTierForHigherGrades) {
    struct Case {
        int card, level;
        bool percent;
        std::string amount;
        bool duration;
        std::string every;
        std::string name;
    };
    // The first case has a percentage and no duration, the others a plain value with one. The last
    // two use the same card at levels 1 and 20: the prefix goes from "Lv.1" to "Lv.MAX" and the
    // skill name moves to another string.
    const Case cases[] = {
        {1000001, 1, true, "50.0%", false, "3", StringTable::GetString(322111)},
        {2000001, 1, false, "8", true, "3", StringTable::GetString(322091)},
        {1000004, 1, false, "0", true, "2", "Lv.1 " + StringTable::GetString(322121)},
        {1000004, 20, false, "0", true, "2", "Lv.MAX " + StringTable::GetString(322123)},
    };
    MakeOverlay();
    overlay->OpenPopup(S::ClickStageButton);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.card) + " at " + std::to_string(c.level));
        // The cases share one layer, so each call must also hide what the former case showed, such
        // as the percent group when the second case brings a plain value.
        Layer()->SetupAnimalSkill(std::make_shared<const CardData>(Card(c.card, c.level)));
        EXPECT_TRUE(LayerShows("Obj_AnimalSkill"));
        EXPECT_EQ(LayerShows("Group_Percent"), c.percent);
        EXPECT_EQ(LayerShows("Group_Damage"), !c.percent);
        // Only the text of the visible group is read, since the other one may still hold an
        // earlier value.
        EXPECT_EQ(TextOf(Layer(), c.percent ? "Text_AnimalSkillPercent" : "Text_AnimalSkillDamage"), c.amount);
        EXPECT_EQ(LayerShows("Group_Duration"), c.duration);
        EXPECT_EQ(TextOf(Layer(), "Text_AnimalSkillActuationCount"), c.every);
        EXPECT_EQ(TextOf(Layer(), "Text_AnimalSkillName"), c.name);
    }
}
