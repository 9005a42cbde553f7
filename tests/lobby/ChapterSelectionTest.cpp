// The chapter selection popups and their stage buttons, driven through their templates.
#include <gtest/gtest.h>

#include "StageSelectFixture.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "engine/RectTransform.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/ResourceManager.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/StageStartPopup.h"
#include "lobby/StageButtons.h"
#include "lobby/TutorialManager.h"

using namespace engine;

namespace {

// Adds lookups for the two chapter popups, their buttons and their sprites to the stage selection
// fixture. The popups come from the registry, so repeated calls to Stages or Reverses are meant to
// reach the same window.
class ChapterSelectionTest : public StageSelectTest {
protected:
    PopupPrepareStage* Stages() { return registry->PopupPrepareStage(); }
    PopupPrepareReverse* Reverses() { return registry->PopupPrepareReverse(); }
    // A missing button also counts as not usable, so a false result alone does not prove that the
    // button exists.
    bool Usable(ChapterSelectPopup* popup, const char* button) {
        auto* b = Control<engine::Button>(popup, button);
        return b && b->interactable;
    }
    // The index is the place on the page, from 0 to 24, not the stage number: index 0 is stage 51
    // in chapter 3. An index out of range throws through at.
    StageButtons* Button(ChapterSelectPopup* popup, int i) { return popup->mStageButtons.at(i).Get(); }
    std::string Sprite(Component* owner, const char* name) {
        auto* image = Control<engine::Image>(owner, name);
        // The placeholder keeps a missing image apart from an image whose sprite name is empty.
        return image ? image->sprite : "<none>";
    }
    static std::string StageIcon(StageIconType t) { return ResourceManager::Instance->StageIcons[t]; }
    // The stars share the enum of the stage icons but are looked up in a table of their own.
    static std::string Star(StageIconType t) { return ResourceManager::Instance->TailsmanIcons[t]; }
};

TEST_F(ChapterSelectionTest, TheStagePopupOpensOnTheChapterOfTheFurthestRecordWithArrowsWithinOneToSix) {
    model->UpdateStages(Records(60));   // the furthest Easy record is stage 60, chapter 3
    auto* popup = Stages();
    ASSERT_TRUE(popup);
    // The result is kept to show at the end that closing the popup completes it.
    auto result = popup->OpenPanel();
    EXPECT_EQ(popup->CurrentChapter(), Chapter::Desert);
    EXPECT_EQ(TextOf(popup, "Text_Chapter"), "Chapter 3");
    EXPECT_TRUE(Usable(popup, "Button_Before"));
    EXPECT_TRUE(Usable(popup, "Button_After"));
    // A chapter holds 25 stages, so chapter 3 runs from 2 * 25 + 1 = 51 to 75, and record 60 falls
    // inside it.
    EXPECT_EQ(TextOf(Button(popup, 0), "Text_Stage"), "51");
    EXPECT_EQ(TextOf(Button(popup, 24), "Text_Stage"), "75");

    ASSERT_TRUE(Tap("PopupPrepareStage/Window/Button_Before"));
    ASSERT_TRUE(Tap("PopupPrepareStage/Window/Button_Before"));
    EXPECT_EQ(popup->CurrentChapter(), Chapter::Cemetery);
    EXPECT_EQ(TextOf(popup, "Text_Title"), "Old Cemetery");
    EXPECT_FALSE(Usable(popup, "Button_Before"));
    // The handler is called directly, past the disabled button, so the lower bound must hold in
    // the handler too.
    popup->OnClickBefore();
    EXPECT_EQ(popup->CurrentChapter(), Chapter::Cemetery) << "no chapter before the first";
    // Five steps lead from chapter 1 to chapter 6; the sixth must change nothing.
    for (int i = 0; i < 6; ++i) popup->OnClickAfter();
    EXPECT_EQ(popup->CurrentChapter(), Chapter::Volcano);
    EXPECT_FALSE(Usable(popup, "Button_After"));
    EXPECT_TRUE(Usable(popup, "Button_Before"));

    popup->Close();
    EXPECT_TRUE(result->IsDone);
}

TEST_F(ChapterSelectionTest, ADifficultyIsKeptAndOneWithoutProgressShowsChapterOne) {
    model->UpdateStages(Records(60));
    auto* popup = Stages();
    popup->OpenPanel();
    // The records are all on Easy, so Normal has no progress and falls back to chapter 1 instead
    // of staying on chapter 3. The buttons must be set up again for the new difficulty as well.
    ASSERT_TRUE(Tap("PopupPrepareStage/Window/TabGroup_Level/Tab_Normal"));
    EXPECT_EQ(save.CurrentStageLevel, StageLevel::Normal);
    EXPECT_EQ(popup->CurrentChapter(), Chapter::Cemetery);
    EXPECT_EQ(Button(popup, 0)->CurrentStageLevel(), StageLevel::Normal);
    popup->Close();
    // The next opening takes the kept difficulty; the reverse mode keeps its own.
    popup->OpenPanel();
    EXPECT_EQ(popup->mTabGroup_Level->CurrentIndex(), 1);
    EXPECT_EQ(save.CurrentReverseLevel, StageLevel::Easy);
}

TEST_F(ChapterSelectionTest, TheHardButtonOnlyTellsItIsComing) {
    model->UpdateStages(Records(30));
    auto* popup = Stages();
    popup->OpenPanel();
    // Hard is a plain button inside the tab group. It shows a toast and must leave both the saved
    // difficulty and the chapter as they were; record 30 lies in chapter 2, stages 26 to 50.
    ASSERT_TRUE(Tap("PopupPrepareStage/Window/TabGroup_Level/Button_Hard"));
    EXPECT_EQ(Toast(), Text(StringConstants::DEVELOP_CONTENT));
    EXPECT_EQ(save.CurrentStageLevel, StageLevel::Easy);
    EXPECT_EQ(popup->CurrentChapter(), Chapter::CoolCemetery);
}

TEST_F(ChapterSelectionTest, TheCoolCemeteryChapterLoadsTheCoolPictureOfItsBackground) {
    model->UpdateStages(Records(30));
    // Earlier messages are dropped so that the warning can only come from this opening.
    log.Clear();
    Stages()->OpenPanel();
    Frames(3);
    // Stage 26 is the first one of chapter 2, and its row gives the background name. The picture
    // is recognised by the name in the load warning, not by an image on the screen.
    const StageProto* first = ExtensionComponents::GetStage(26, StageLevel::Easy);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Illust : Chapter_Cool" + first->BackgroundMap)) << "the picture asked for";
}

TEST_F(ChapterSelectionTest, TheDifficultyHintOpensOnlyAtThePlayedReverseStepPastTheFirstChapter) {
    struct Case {
        int step, records;
        bool hint;
    };
    // The first case meets both conditions; each of the others breaks one. 25 records still end in
    // chapter 1, while 26 reach chapter 2, and step 9 is already past the step that shows the
    // hint.
    for (const Case c : {Case{8, 26, true}, Case{8, 25, false}, Case{9, 26, false}}) {
        SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.records));
        SetTutorialStep(c.step);
        model->UpdateStages(Records(c.records));
        auto* tutorial = TutorialManager::Instance.Get();
        ASSERT_TRUE(tutorial);
        Stages()->OpenPanel();
        EXPECT_EQ(tutorial->IsOpen(), c.hint);
        if (c.hint) {
            EXPECT_EQ(tutorial->CurrentStep(), TutorialDetailStep::StageLevelInfo);
        }
        // The tutorial and the popup are both closed so that the next case does not find them open
        // from this one.
        if (tutorial->IsOpen()) tutorial->Close();
        Stages()->Close();
    }
}

TEST_F(ChapterSelectionTest, TheTutorialsNormalEventMovesOnlyTheShownPopup) {
    model->UpdateStages(Records(30));
    model->UpdateReverses(ReverseRecords(3));
    // The reverse popup has to exist for this test to mean anything: a popup that reacts to the
    // event without being shown would switch the reverse difficulty too.
    Reverses();   // kept by the registry, not shown
    auto* popup = Stages();
    popup->OpenPanel();
    // The event carries no popup, so each popup must decide for itself whether it is concerned.
    // The checks come one frame later.
    EventManager::performNewCommonEvent(GAME_EVENT::TUTORIAl_CHANGE_STAGE_LEVEL);
    Frames(1);
    EXPECT_EQ(save.CurrentStageLevel, StageLevel::Normal);
    EXPECT_EQ(popup->mTabGroup_Level->CurrentIndex(), 1);
    EXPECT_EQ(save.CurrentReverseLevel, StageLevel::Easy) << "the hidden reverse popup stays on its difficulty";
}

TEST_F(ChapterSelectionTest, TheReversePopupUsesTheReverseRecordsAndTheStageRowsChapter) {
    model->UpdateStages(Records(40));
    // Reverse record 27 lies in the range 26 to 50, so the popup opens on chapter 2 and its button
    // 1 stands for reverse stage 27.
    model->UpdateReverses(ReverseRecords(27));
    auto* popup = Reverses();
    popup->OpenPopup();
    EXPECT_EQ(popup->CurrentChapter(), Chapter::CoolCemetery);
    EXPECT_EQ(TextOf(Button(popup, 0), "Text_Stage"), "26");
    // Reverse stage 27 is recorded, so its button is lit; 28 is not: locked.
    EXPECT_FALSE(Shown(Button(popup, 1), "Obj_Lock"));
    EXPECT_TRUE(Shown(Button(popup, 2), "Obj_Lock"));
    EXPECT_TRUE(Shown(Button(popup, 1), "Obj_CurrentStageEffect"));
    // Normal has no reverse records, so the popup returns to chapter 1. Only the reverse
    // difficulty may change; the stage mode's stays on Easy.
    popup->OnValueChangedLevel(1);
    EXPECT_EQ(save.CurrentReverseLevel, StageLevel::Normal);
    EXPECT_EQ(popup->CurrentChapter(), Chapter::Cemetery);
    EXPECT_FALSE(Usable(popup, "Button_Before"));
    EXPECT_EQ(save.CurrentStageLevel, StageLevel::Easy);
}

TEST_F(ChapterSelectionTest, StageButtonsShowProgressLocksStarsAndTheBossIcon) {
    auto* popup = Stages();
    // Stages 1 to 3 are recorded with the value 2, and stage 4 with 0. Star images are numbered
    // from 0, so a value of 2 lights image 1 and leaves image 2 dark. Stage 4 is the current one,
    // at index 3, and stage 5, at index 4, is locked.
    model->UpdateStages(Records(3, StageLevel::Easy, 2, {{1004, StageData(4, StageLevel::Easy, 0)}}));
    popup->OpenPanel();
    StageButtons* first = Button(popup, 0);
    EXPECT_EQ(Sprite(first, "Image_Tailsmans_1"), Star(StageIconType::Enable));
    EXPECT_EQ(Sprite(first, "Image_Tailsmans_2"), Star(StageIconType::Disable));
    EXPECT_FALSE(Shown(first, "Obj_Lock"));
    EXPECT_TRUE(Shown(Button(popup, 3), "Obj_CurrentStageEffect"));
    EXPECT_FALSE(Shown(Button(popup, 2), "Obj_CurrentStageEffect"));
    EXPECT_TRUE(Shown(Button(popup, 4), "Obj_Lock"));

    // The boss look keeps the icon's own size; the plain look takes the button's.
    struct Case {
        int stage;
        bool boss;
    };
    for (const Case c : {Case{5, true}, Case{1, false}}) {
        // A stage counts as a boss stage when at least one of its monster groups has a BossID
        // above 0. The assertion below ties the sample to the table, so changed data stops the
        // test here and not at a puzzling icon.
        bool hasBoss = false;
        for (int g : ExtensionComponents::GetStage(c.stage, StageLevel::Easy)->MonsterGroupID)
            if (auto* group = DataManager::MonsterGroups().Find(g)) hasBoss |= group->BossID > 0;
        ASSERT_EQ(hasBoss, c.boss) << "sample stage " << c.stage;
        StageButtons* button = Button(popup, c.stage - 1);
        auto* icon = Control<engine::RectTransform>(button, "Image_Icon");
        const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        if (c.boss) {
            // Stage 5 is still locked, hence the disabled form of the boss icon; stage 1 is open
            // and gets the enabled plain one.
            EXPECT_EQ(Sprite(button, "Image_Icon"), StageIcon(StageIconType::BossDisable));
            EXPECT_EQ(icon->sizeDelta, (Vector2{70, 70}));
        } else {
            EXPECT_EQ(Sprite(button, "Image_Icon"), StageIcon(StageIconType::Enable));
            EXPECT_EQ(icon->sizeDelta, rect->sizeDelta);
        }
    }

    // No progress on a difficulty: every button locked with dark stars.
    popup->OnValueChangedLevel(1);
    // On Normal even the first button is locked, unlike the first Easy button, since Easy has to
    // be cleared first.
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(Shown(Button(popup, i), "Obj_Lock")) << i;
        EXPECT_EQ(Sprite(Button(popup, i), "Image_Tailsmans_0"), Star(StageIconType::Disable));
    }
}

TEST_F(ChapterSelectionTest, TheFirstEasyReverseButtonIsOpenAndMarkedWithoutRecords) {
    model->UpdateStages(Records(10));
    auto* popup = Reverses();
    popup->OpenPopup();
    // With no reverse record at all, the first button must still be open, or the mode could never
    // be started. The second one waits for the first.
    EXPECT_FALSE(Shown(Button(popup, 0), "Obj_Lock"));
    EXPECT_TRUE(Shown(Button(popup, 0), "Obj_CurrentStageEffect"));
    EXPECT_TRUE(Shown(Button(popup, 1), "Obj_Lock"));
    EXPECT_FALSE(Shown(Button(popup, 1), "Obj_CurrentStageEffect"));
}

TEST_F(ChapterSelectionTest, APressRunsTheStartChecksBeforeTheRecordAndThePopup) {
    // Stage 4 is recorded with 0 and is the current stage. The presses below are refused one
    // reason at a time, and the last one meets all conditions.
    model->UpdateStages(Records(3, StageLevel::Easy, 3, {{1004, StageData(4, StageLevel::Easy, 0)}}));
    auto* popup = Stages();
    popup->OpenPanel();
    auto* start = registry->PopupStageStart();

    Button(popup, 5)->OnClickStage(6);   // beyond the current stage 4
    EXPECT_EQ(Toast(), Text(StringConstants::HAVE_TO_CLEAR_BEFORE_STAGE));
    // A refused press must leave no battle record behind; the later assertion that one exists
    // depends on this.
    EXPECT_FALSE(game->NextBattleInfo);
    EXPECT_FALSE(start->IsOpen());

    // Stage 4 itself may be played, so the empty heart count is the only reason left to refuse,
    // and it leads to the recharge instead of a toast.
    model->Currency.Heart = 0;
    Button(popup, 3)->OnClickStage(4);
    EXPECT_EQ(heartRecharges, 1);
    EXPECT_FALSE(game->NextBattleInfo);

    // Hearts are restored first, so this refusal can come only from the difficulty: just three
    // stages of Easy chapter 1 are behind the player.
    model->Currency.Heart = 5;
    popup->OnValueChangedLevel(1);
    Button(popup, 0)->OnClickStage(1);
    EXPECT_EQ(Toast(), "Clear Chapter 1 on Easy first.");
    // Back to Easy, since the tap below must hit the buttons of that difficulty.
    popup->OnValueChangedLevel(0);

    // The object's number counts from 0, so StageButtons_3 is stage 4, whose row has the ID 1004.
    ASSERT_TRUE(Tap("PopupPrepareStage/Window/Stages/StageButtons_3"));
    ASSERT_TRUE(game->NextBattleInfo);
    EXPECT_EQ(game->NextBattleInfo->Id, 1004);
    EXPECT_EQ(game->NextBattleInfo->Type, StageType::Stage);
    EXPECT_TRUE(start->IsOpen());
}

TEST_F(ChapterSelectionTest, AReversePressMakesAReverseRecord) {
    model->UpdateStages(Records(10));
    auto* popup = Reverses();
    popup->OpenPopup();
    // Stage progress does not open reverse stages: ten stages are recorded, yet reverse stage 2 is
    // refused because reverse stage 1 is not done.
    Button(popup, 1)->OnClickReverse(2);
    EXPECT_EQ(Toast(), Text(StringConstants::HAVE_TO_CLEAR_BEFORE_STAGE));
    Button(popup, 0)->OnClickReverse(1);
    ASSERT_TRUE(game->NextBattleInfo);
    EXPECT_EQ(game->NextBattleInfo->Type, StageType::Reverse);
    // The record holds the ID of the reverse row, looked up by number and difficulty, not the
    // number on the button.
    EXPECT_EQ(game->NextBattleInfo->Id, ExtensionComponents::GetReverse(1, StageLevel::Easy)->ID);
    EXPECT_TRUE(registry->PopupReverseStart()->IsOpen());
}

TEST_F(ChapterSelectionTest, AStageNumberPastTheTableHidesItsButtonAndAPressWithoutARowDoesNothing) {
    auto* popup = Stages();
    popup->OpenPanel();
    StageButtons* button = Button(popup, 0);
    // Six chapters of 25 stages end at 150, so 151 is the first number without a row.
    button->SetupStages(151, StageLevel::Easy);
    EXPECT_FALSE(button->gameObject().ActiveSelf());
    log.Clear();
    // The handler is called although the button is hidden. It must report the missing row and
    // return before a battle record is made.
    button->OnClickStage(151);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stage 151"));
    EXPECT_FALSE(game->NextBattleInfo);
    // Setting up a valid stage must show the button again, because the same button objects serve
    // every chapter.
    button->SetupStages(1, StageLevel::Easy);
    EXPECT_TRUE(button->gameObject().ActiveSelf());
}

}  // namespace
