// The card popup on the fixed 1/60 s clock: the hold against the game's backend in this process,
// the three lists, the sort button and the details.
#include <gtest/gtest.h>

#include <string>

#include "CardScreenFixture.h"
#include "engine/ObjectPath.h"
#include "engine/PointerGesture.h"
#include "engine/RectTransform.h"
#include "framework/StringTable.h"

namespace {

// Normal tanker 1000001: to 2 for 25 gold and 1 piece, to 3 for 100 and 2, to 4 for 225 and 3.
constexpr int kTanker = 1000001;
constexpr int kAttacker = 2000001;
constexpr int kHelper = 3000001;
// The full path from the popup's root, used both for simulated presses and for finding the object.
const char* kUpgradeButton = "PopupUpgradeAndInfo/Button_Upgrade";

// Tests the upgrade hold with two sets of books: the model the popup changes at once, and the
// cards and gold stored by the backend. HoldEverywhere and GoldEverywhere fill both sides and must
// come before OpenOwned, which copies the model's cards. A test then holds, waits for Answered and
// compares the two sides.
class UpgradeHoldTest : public CardBackendTest {
protected:
    UpgradeHoldTest() { popup = registry->PopupUpgradeAndInfo(); }

    // Hands the popup copies of the owned cards in the order of the model's map. With a single
    // card held, index 0 is that card.
    PopupUpgradeAndInfo::Result OpenOwned(int index = 0) {
        std::vector<CardData> owned;
        for (const auto& [id, card] : model->HasCard) owned.push_back(card);
        return popup->OpenPopup(index, owned, {}, CardUpgradeSort::CardList, 0);
    }
    // Holds the upgrade button for `frames` frames, then lets go.
    void HoldButton(int frames) {
        // The frame after the release lets the popup see that the hold is over, so the commit has
        // begun when this returns.
        Press(kUpgradeButton);
        Frames(frames);
        Release(kUpgradeButton);
        Frames(1);
    }
    // Counts the backend's own log lines for the call. The total covers the whole test, so a later
    // check compares it with an earlier reading.
    int UpgradeCalls() const {
        int calls = 0;
        for (const auto& line : log.Lines())
            if (line.text.find("Backend cloud Upgrade (call") != std::string::npos) ++calls;
        return calls;
    }
    // Waits until no commit is running. It is true at once when none was started, so a test that
    // expects a request also checks the call count.
    bool Answered() {
        return Until([this] { return !popup->IsCommitting(); });
    }

    PopupUpgradeAndInfo* popup = nullptr;
};

}  // namespace

TEST_F(UpgradeHoldTest, AHoldOfOnePointTwoSecondsTakesThreeStepsAndSendsThemOnce) {
    HoldEverywhere(kTanker, 1, 10);
    GoldEverywhere(1000);
    auto result = OpenOwned();
    // 72 frames are 1.2 s. The three steps cost 25, 100 and 225 gold, leaving 650 of 1000, and 1,
    // 2 and 3 pieces, leaving 4 of 10.
    HoldButton(72);
    EXPECT_EQ(popup->UpgradeCount(), 3) << "the steps are on the card before the answer";
    EXPECT_EQ(model->HasCard[kTanker].Level, 4);
    // The stored values can be compared only after the answer. Until then, only the model has
    // moved.
    ASSERT_TRUE(Answered());
    EXPECT_EQ(UpgradeCalls(), 1);
    EXPECT_EQ(StoredCards()[std::to_string(kTanker)]["Level"], 4);
    EXPECT_EQ(StoredNumber("GO", true), 1000 - 25 - 100 - 225);
    EXPECT_EQ(model->Currency.Gold, 1000 - 25 - 100 - 225);
    EXPECT_EQ(model->HasCard[kTanker].CardPiece, 4);
    EXPECT_EQ(popup->UpgradeCount(), 0);
    popup->Close();
    EXPECT_TRUE(result->IsDone);
    EXPECT_TRUE(result->Value.IsUpgrade);
    EXPECT_FALSE(result->Value.UseCard);
}

// The window's mouse goes through the engine's pointer gesture: pressed on the button, held, released.
TEST_F(UpgradeHoldTest, AMouseHeldOnTheButtonHoldsAsAFingerDoes) {
    HoldEverywhere(kTanker, 1, 10);
    GoldEverywhere(1000);
    OpenOwned();
    // One frame passes before the button's place on the screen is read and input is sent to it.
    Frames(1);
    engine::GameObject* button = engine::FindNamed(kUpgradeButton, true);
    ASSERT_NE(button, nullptr);
    engine::Rect rect = button->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    // The topmost object at the button's centre must be the button itself, otherwise the mouse
    // press below would go to something else.
    ASSERT_EQ(engine::UiInput::Raycast(centre) ? &engine::UiInput::Raycast(centre)->gameObject() : nullptr, button)
        << "the button is uncovered";
    engine::PointerGesture mouse;
    mouse.Press(centre);
    Frames(72);
    EXPECT_EQ(popup->UpgradeCount(), 3) << "held 1.2 s";
    mouse.Release(centre);
    Frames(1);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(UpgradeCalls(), 1);
    EXPECT_EQ(StoredCards()[std::to_string(kTanker)]["Level"], 4);
    EXPECT_EQ(model->HasCard[kTanker].Level, 4);
}

TEST_F(UpgradeHoldTest, APressWithinThreeSecondsOfTheLastIsRefused) {
    HoldEverywhere(kTanker, 1, 10);
    GoldEverywhere(1000);
    OpenOwned();
    HoldButton(2);  // the first step comes in the frame after the press
    ASSERT_TRUE(Answered());
    const int level = model->HasCard[kTanker].Level;
    // One second, so the next press still falls within the three seconds.
    Frames(60);
    HoldButton(5);
    EXPECT_EQ(ToastText(), StringTable::GetString(50029));
    EXPECT_EQ(model->HasCard[kTanker].Level, level);
    // About 2.1 s since the refused press but over 3 s since the accepted one. The press must now
    // succeed, which shows that a refused press does not restart the clock.
    Frames(120);  // more than 3 s since the accepted press
    HoldButton(2);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(model->HasCard[kTanker].Level, level + 1);
    // Two, not three: the refused press sent nothing.
    EXPECT_EQ(UpgradeCalls(), 2);
    // A new opening of the browsable form forgets the press clock.
    OpenOwned();
    // Comes right after the accepted press above, and passes only because the new opening cleared
    // the clock.
    HoldButton(2);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(model->HasCard[kTanker].Level, level + 2);
}

TEST_F(UpgradeHoldTest, ARefusedCommitPutsTheCardBackAsBeforeTheHold) {
    // The model shows 10 pieces and lets two steps through, which need 1 + 2 = 3. The backend has
    // 1 and refuses the commit.
    HoldEverywhere(kTanker, 1, 10, 1);  // the backend holds one piece only
    GoldEverywhere(1000);
    auto result = OpenOwned();
    HoldButton(40);
    ASSERT_EQ(popup->UpgradeCount(), 2);
    ASSERT_TRUE(Until([this] { return globalPopup->IsCanvasActive(); }));  // the request layer's refusal
    // The commit stays open until the refusal is dismissed, so this has to come before waiting for
    // the answer.
    globalPopup->OnYesButton();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(model->HasCard[kTanker].Level, 1);
    // All 10 pieces are back, not just those of the last step: the card returns to its state
    // before the press.
    EXPECT_EQ(model->HasCard[kTanker].CardPiece, 10);
    EXPECT_EQ(popup->ShownCard()->Level, 1);
    EXPECT_EQ(TextOf(popup, "Text_Title").find("Lv 1 "), 0u) << TextOf(popup, "Text_Title");
    EXPECT_EQ(StoredCards()[std::to_string(kTanker)]["Level"], 1);
    popup->Close();
    EXPECT_FALSE(result->Value.IsUpgrade);
}

TEST_F(UpgradeHoldTest, ClosingDuringAHoldCommitsOnceThenCloses) {
    HoldEverywhere(kTanker, 1, 10);
    GoldEverywhere(1000);
    auto result = OpenOwned();
    Press(kUpgradeButton);
    Frames(35);
    ASSERT_EQ(popup->UpgradeCount(), 2);
    // Called with the button still down and two steps not yet sent. The close itself ends the hold
    // and starts the commit.
    popup->Close();
    EXPECT_FALSE(result->IsDone) << "the popup waits for the commit";
    // The release arrives after the close has already begun the commit, and must not send a second
    // one.
    Release(kUpgradeButton);
    ASSERT_TRUE(Until([&] { return result->IsDone; }));
    EXPECT_EQ(UpgradeCalls(), 1);
    EXPECT_EQ(StoredCards()[std::to_string(kTanker)]["Level"], 3);
    EXPECT_TRUE(result->Value.IsUpgrade);
    EXPECT_FALSE(popup->IsCanvasActive());
}

TEST_F(UpgradeHoldTest, GoldEqualToAStepsPriceIsEnoughAndAFirstStepShortOfGoldSendsCountZero) {
    HoldEverywhere(kTanker, 1, 10);
    GoldEverywhere(25 + 100);  // exactly two steps
    OpenOwned();
    // Long enough for three steps, but after 25 + 100 the gold is 0 and the third costs 225. The
    // hold stops at level 3 with the toast for missing gold.
    HoldButton(72);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(model->HasCard[kTanker].Level, 3);
    EXPECT_EQ(ToastText(), StringTable::GetString(50003));
    EXPECT_EQ(StoredNumber("GO", true), 0);

    // 200 frames are over 3 s, so the next press is judged by its gold and not refused for coming
    // too soon.
    Frames(200);
    // The first hold has been counted already, so the second is checked as a difference of one.
    const int before = UpgradeCalls();
    HoldButton(10);  // 0 gold: the first step is refused, the hold still sends
    ASSERT_TRUE(Answered());
    EXPECT_EQ(UpgradeCalls(), before + 1);
    EXPECT_EQ(model->HasCard[kTanker].Level, 3);
}

TEST_F(UpgradeHoldTest, ALevelUpAnswerOpensTheLevelUpPopup) {
    HoldEverywhere(kTanker, 1, 10);
    GoldEverywhere(1000);
    // One point below the 100 needed, so the experience of a single upgrade is enough to raise the
    // player's level.
    Server("TestSetNumber", {{"name", "PlayerExp"}, {"value", 99}});  // level 1 needs 100
    OpenOwned();
    HoldButton(2);
    auto* levelUp = registry->PopupLevelUp();
    ASSERT_NE(levelUp, nullptr);
    ASSERT_TRUE(Until([&] { return levelUp->IsCanvasActive(); }));
    EXPECT_TRUE(popup->IsCommitting()) << "the commit waits for the level-up popup";
    EXPECT_EQ(model->Level, 2);
    // Closing the level-up popup lets the waiting commit finish. Without it, the wait below would
    // run out.
    levelUp->Close();
    EXPECT_TRUE(Answered());
}

TEST_F(UpgradeHoldTest, PressRefusalsComeInTheirOrder) {
    const int max = DataManager::GameSettings().CardMaxLevel;
    struct Case {
        const char* what;
        int level, pieces, toast;
    };
    // Each row leaves one reason to refuse: the top-level card has plenty of pieces, the other is
    // below the top level but lacks a piece, and the gold covers the price in the second row.
    const Case cases[] = {
        {"at the top level", max, 100, 20036},
        {"one piece short", 2, 1, 50009},   // the step to 3 needs 2
    };
    for (const Case& c : cases) {
        HoldEverywhere(kTanker, c.level, c.pieces);
        GoldEverywhere(1000);
        OpenOwned();
        HoldButton(3);
        EXPECT_EQ(ToastText(), StringTable::GetString(c.toast)) << c.what;
        EXPECT_EQ(model->HasCard[kTanker].Level, c.level) << c.what;
        // A refused press starts no hold, so there is nothing to commit and the call count stays
        // at 0 through both rows.
        EXPECT_FALSE(popup->IsCommitting()) << c.what;
        popup->Close();
    }
    EXPECT_EQ(UpgradeCalls(), 0);
}

namespace {
// Needs no stored state: the cards and decks are set on the model alone, and the popup is checked
// for what it lists, shows and answers.
class CardPopupTest : public CardScreenTest {
protected:
    CardPopupTest() { popup = registry->PopupUpgradeAndInfo(); }
    PopupUpgradeAndInfo* popup = nullptr;
};
}  // namespace

TEST_F(CardPopupTest, TheBattleDeckSkipsEmptyPlacesAndKeepsItsTeamThroughTheSort) {
    Hold(kTanker, 3, 0);
    Hold(kAttacker, 2, 0);
    Hold(kHelper, 1, 0);
    model->Decks[0] = {kHelper, 0, 0, 0, 0};
    model->Decks[2] = {0, 0, 0, kAttacker, kTanker};  // the versus team
    // Index 3 is a place in the deck with its empty places counted. The list drops the three
    // zeros, so place 3 becomes the first of two cards, the attacker. The owned list passed here
    // holds only the helper, so a list built from it would show.
    auto result = popup->OpenPopup(3, {model->HasCard[kHelper]}, {}, CardUpgradeSort::BattleDeck, 2);
    ASSERT_NE(popup->ShownCard(), nullptr);
    EXPECT_EQ(popup->ShownCard()->ID, kAttacker);
    EXPECT_EQ(popup->CurrentList().size(), 2u);
    popup->OnClickNext();
    EXPECT_EQ(popup->ShownCard()->ID, kTanker);
    // Moving past either end wraps around: next from the last card shows the first, and before
    // from the first shows the last.
    popup->OnClickNext();
    EXPECT_EQ(popup->ShownCard()->ID, kAttacker);
    popup->OnClickBefore();
    EXPECT_EQ(popup->ShownCard()->ID, kTanker);
    Frames(1);  // the sort button starts, the window takes input
    // Three taps run through the owned list and the unowned list and back to the deck.
    const std::vector<int> kinds = {1, 2, 0};
    for (int kind : kinds) {
        ASSERT_TRUE(Tap("PopupUpgradeAndInfo/Window/Button_Sort"));
        EXPECT_EQ(static_cast<int>(popup->CurrentSort()), kind);
    }
    EXPECT_EQ(popup->CurrentSort(), CardUpgradeSort::BattleDeck);
    // Team 2 again, from its first card. Team 0 would have shown the helper in a list of one.
    EXPECT_EQ(popup->ShownCard()->ID, kAttacker);
    EXPECT_EQ(popup->CurrentList().size(), 2u);
}

TEST_F(CardPopupTest, EmptyListsAndBadOpenersShowTheEmptyMarkAndTheUpgradeTitle) {
    Hold(kTanker, 1, 0);
    struct Case {
        const char* what;
        int index;
        CardUpgradeSort kind;
        int team;
        const char* mark;  // none: the owned list has no mark of its own
    };
    // The lists behind these rows differ: the first has one card but an index outside it, the
    // second is empty, and the third asks for a team that does not exist. All three must end in
    // the same empty view.
    const Case cases[] = {
        {"an index past the list", 5, CardUpgradeSort::CardList, 0, nullptr},
        {"no unowned list", 0, CardUpgradeSort::NotHaveList, 0, "Obj_EmptyNotHave"},
        {"a deck the player lacks", 0, CardUpgradeSort::BattleDeck, 7, "Obj_EmptyDeck"},
    };
    for (const Case& c : cases) {
        popup->OpenPopup(c.index, {model->HasCard[kTanker]}, {}, c.kind, c.team);
        // Both marks are checked in each row, so a mark left over from the row before would be
        // noticed.
        for (const char* mark : {"Obj_EmptyNotHave", "Obj_EmptyDeck"})
            EXPECT_EQ(Shown(popup, mark), c.mark && std::string(c.mark) == mark) << c.what << ": " << mark;
        EXPECT_FALSE(Shown(popup, "Obj_On")) << c.what;
        EXPECT_FALSE(Shown(popup, "Obj_UpgradeButton")) << c.what;
        EXPECT_FALSE(Shown(popup, "Obj_UseButton")) << c.what;
        EXPECT_EQ(TextOf(popup, "Text_Title"), StringTable::GetString(42)) << c.what;
        popup->OnClickUpgradeDown();  // nothing to upgrade: nothing happens
        EXPECT_FALSE(popup->IsHolding()) << c.what;
        popup->Close();
    }
}

// Sorting into each list kind while it is empty: only the unowned list and the deck have a mark.
TEST_F(CardPopupTest, SortingIntoAnEmptyListShowsOnlyThatListsMark) {
    model->Decks[0] = {0, 0, 0, 0, 0};
    // Opens on the deck kind with nothing in any list. The first tap therefore leads to the owned
    // list, and the third returns to the deck.
    popup->OpenPopup(0, {}, {}, CardUpgradeSort::BattleDeck, 0);
    Frames(1);  // the window takes input once it is the top of the stack
    struct Step {
        CardUpgradeSort kind;
        bool unownedMark, deckMark;
    };
    // The popup stays open through the three steps, so each must also take down the mark of the
    // step before it.
    for (const Step& step : {Step{CardUpgradeSort::CardList, false, false}, Step{CardUpgradeSort::NotHaveList, true, false},
                             Step{CardUpgradeSort::BattleDeck, false, true}}) {
        ASSERT_TRUE(Tap("PopupUpgradeAndInfo/Window/Button_Sort"));
        ASSERT_EQ(popup->CurrentSort(), step.kind);
        const int kind = static_cast<int>(step.kind);
        EXPECT_EQ(Shown(popup, "Obj_EmptyNotHave"), step.unownedMark) << "list " << kind;
        EXPECT_EQ(Shown(popup, "Obj_EmptyDeck"), step.deckMark) << "list " << kind;
        EXPECT_FALSE(Shown(popup, "Obj_On")) << "list " << kind;
        EXPECT_EQ(TextOf(popup, "Text_Title"), StringTable::GetString(42)) << "list " << kind;
    }
}

TEST_F(CardPopupTest, TheInfoFormOffersOnlyClosingAndAnswersNothing) {
    // This form takes a single card and no list, so there is nothing to page through, sort, use or
    // upgrade.
    auto result = popup->OpenPopup(Unowned(kAttacker));
    for (const char* hidden : {"Obj_UseButton", "Obj_UpgradeButton", "Obj_PrevButton", "Obj_NextButton", "Button_Sort", "Obj_Help"})
        EXPECT_FALSE(Shown(popup, hidden)) << hidden;
    EXPECT_TRUE(Shown(popup, "AttackerStatInfo"));
    EXPECT_FALSE(Shown(popup, "TankerStatInfo"));
    Back();
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value.UseCard);
    EXPECT_FALSE(result->Value.IsUpgrade);
}

TEST_F(CardPopupTest, TheUseButtonAnswersTheShownCard) {
    Hold(kTanker, 1, 0);
    Hold(kAttacker, 1, 0);
    // Index 1 opens the second card, so an answer that took the first of the list would fail.
    auto result = popup->OpenPopup(1, {model->HasCard[kTanker], model->HasCard[kAttacker]}, {}, CardUpgradeSort::CardList, 0);
    Frames(1);  // the window takes input once it is the top of the stack
    ASSERT_TRUE(Tap("Button_Use"));
    ASSERT_TRUE(result->IsDone);
    // Must hold a card before it is read through on the next line.
    ASSERT_TRUE(result->Value.UseCard);
    EXPECT_EQ(result->Value.UseCard->ID, kAttacker);
}

TEST_F(CardPopupTest, DetailsShowTheClassPanelTheSkillNameAndTheIncreases) {
    const int max = DataManager::GameSettings().CardMaxLevel;
    // A Unique attacker: the skill name carries its tier, "MAX" in the last one.
    const int unique = 2000004;
    Hold(unique, 1, 0);
    popup->OpenPopup(0, {model->HasCard[unique]}, {}, CardUpgradeSort::CardList, 0);
    EXPECT_TRUE(Shown(popup, "AttackerStatInfo"));
    // A search backwards from position 0 can match only at the start of the text, so the tier has
    // to be the prefix.
    EXPECT_EQ(TextOf(popup, "Text_AnimalSkillName").rfind("Lv.1 ", 0), 0u) << TextOf(popup, "Text_AnimalSkillName");
    EXPECT_TRUE(Shown(popup, "IncreaseAttackDamage"));
    // The increase counts up over time. After 70 frames, about 1.17 s, it has settled on its final
    // text.
    Frames(70);  // the count-up ends on the next level's difference
    EXPECT_EQ(TextOf(popup, "IncreaseAttackDamage").rfind("+", 0), 0u);
    model->HasCard[unique].Level = max;
    // The popup shows the card it is given here without being reopened. At the top level there is
    // no next level to compare with, so the increase is hidden.
    popup->RefreshData(model->HasCard[unique]);
    EXPECT_EQ(TextOf(popup, "Text_AnimalSkillName").rfind("Lv.MAX ", 0), 0u) << TextOf(popup, "Text_AnimalSkillName");
    EXPECT_FALSE(Shown(popup, "IncreaseAttackDamage"));

    // A Rare animal's skill has its bare name.
    popup->RefreshData(Unowned(1000003));
    EXPECT_EQ(TextOf(popup, "Text_AnimalSkillName").find("Lv."), std::string::npos);
    EXPECT_TRUE(Shown(popup, "TankerStatInfo"));
    // A skill card shows the skill panel and its class name.
    popup->RefreshData(Unowned(1001));
    // Passing a skill card to the open popup has to switch the panels over, with the animal skill
    // shown just before taken down.
    EXPECT_TRUE(Shown(popup, "Obj_SkillStat"));
    EXPECT_FALSE(Shown(popup, "Obj_AnimalSkill"));
    EXPECT_EQ(TextOf(popup, "Text_Class"), StringTable::GetString(164));
}
