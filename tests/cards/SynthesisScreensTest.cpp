// The merge tab (pair, count and price, the merge against the game's backend in this process)
// and the merge result popup's timed reveal. Sample settings: 10 pieces a merge for every grade,
// 1000 gold a Normal merge.
#include <gtest/gtest.h>

#include "DeckFixture.h"
#include "backend/PlayerModelServices.h"

namespace {

class SynthesisTest : public DeckEditingTest {
protected:
    // The hook is global and one test stores a lambda holding references to its own locals, so it
    // is cleared before a later test could call it.
    ~SynthesisTest() override { PlayerModelServices::OpenNewCardPopup = nullptr; }
    CardSettingSynthesisDialog* OpenTab() {
        page = engine::Instantiate(engine::Resources::Load(CardTemplates::MAIN_CARD_SETTING_DIALOG));
        auto* dialog = page->GetComponent<MainCardSettingDialog>();
        dialog->Open(1);
        Frames(1);
        return dynamic_cast<CardSettingSynthesisDialog*>(dialog->mSettingDeckDialogs[1].Get());
    }
    // Taps the list entry of card `id`.
    static void Choose(CardSettingSynthesisDialog& tab, int id) {
        for (const auto& card : tab.mScrollView->CellData())
            if (card.ID == id) return tab.OnClickListCard(card);
        // This failure does not stop the test, so checks after an unlisted card may fail as well.
        ADD_FAILURE() << "card " << id << " is not listed";
    }
    // 0 stands for an empty slot, whether it is inactive or has no card.
    static int Shown(const engine::Ref<CardSlot>& slot) { return slot->IsActive() && slot->Data() ? slot->Data()->ID : 0; }
};

TEST_F(SynthesisTest, CountButtonsStayWithinThePiecesOfBothCards) {
    struct Case {
        int first, second, max;
    };
    // The limit is the smaller holding divided by 10, rounded down, and 9 at most: 85 and 43 allow
    // min(8, 4) = 4, 200 and 250 would allow 20 but stop at 9, and 10 and 99 allow 1.
    for (const Case& c : {Case{85, 43, 4}, Case{200, 250, 9}, Case{10, 99, 1}}) {
        HoldEverywhere(A, 1, c.first);
        HoldEverywhere(B, 1, c.second);
        auto* tab = OpenTab();
        Choose(*tab, A);
        Choose(*tab, B);
        tab->OnClickMax();
        EXPECT_EQ(tab->CurrentMergeCount(), c.max) << c.first << "/" << c.second;
        EXPECT_EQ(tab->mText_FirstNeedCount->text, "Required: " + std::to_string(10 * c.max));
        EXPECT_EQ(tab->mText_Price->text, std::to_string(1000 * c.max));
        tab->OnClickPlus();
        EXPECT_EQ(tab->CurrentMergeCount(), c.max) << "plus past the pieces or 9 stays";
        EXPECT_EQ(tab->mText_SweepCount->text, std::to_string(c.max));
        tab->OnClickMinus();
        // From a limit of 4 minus gives 3, but from 1 it stays at 1, the floor.
        EXPECT_EQ(tab->CurrentMergeCount(), std::max(c.max - 1, 1));
        tab->OnClickMin();
        EXPECT_EQ(tab->CurrentMergeCount(), 1);
        EXPECT_EQ(tab->CurrentPrice(), 1000);
    }
}

TEST_F(SynthesisTest, AnyChangeOfThePairStartsAgainAtOneMerge) {
    HoldEverywhere(A, 1, 90);
    HoldEverywhere(B, 1, 90);
    HoldEverywhere(D, 1, 20);
    auto* tab = OpenTab();
    tab->OnClickPlus();
    EXPECT_EQ(tab->CurrentMergeCount(), 1) << "no pair, no count";
    Choose(*tab, A);
    Choose(*tab, B);
    EXPECT_TRUE(tab->mFirstSlotEffect->ActiveSelf() && tab->mSecondSlotEffect->ActiveSelf());
    tab->OnClickMax();
    ASSERT_EQ(tab->CurrentMergeCount(), 9);

    Choose(*tab, D);   // a third card replaces the first
    EXPECT_EQ(Shown(tab->mFirstSlot), D);
    EXPECT_EQ(Shown(tab->mSecondSlot), B);
    EXPECT_FALSE(tab->mFirstSlotEffect->ActiveSelf());
    // D holds 20 pieces, enough for 2 merges, while a count of 9 carried over would need 90.
    EXPECT_EQ(tab->CurrentMergeCount(), 1) << "9 merges would need more pieces than the new card holds";
    EXPECT_EQ(tab->CurrentPrice(), 1000);
    EXPECT_EQ(tab->mLastSelectedDatas.size(), 2u);

    Choose(*tab, B);   // a second tap empties its slot
    EXPECT_EQ(Shown(tab->mSecondSlot), 0);
    EXPECT_EQ(tab->mText_SecondNeedCount->text, "");
    tab->OnClickSetCard(0);
    EXPECT_EQ(Shown(tab->mFirstSlot), 0);
    EXPECT_TRUE(tab->mLastSelectedDatas.empty());

    Choose(*tab, A);
    Choose(*tab, B);
    tab->mButtonSort->CurrentIndex = static_cast<int>(GradeType::Rare);
    tab->OnClickSort();
    EXPECT_EQ(Shown(tab->mFirstSlot) + Shown(tab->mSecondSlot), 0) << "a grade change empties both";
    // One merge at Rare costs 5000: the price follows the new grade even with no pair chosen.
    EXPECT_EQ(tab->CurrentPrice(), 5000);
}

TEST_F(SynthesisTest, GoldEqualToThePriceMergesAndTheResultsAreRevealedInTurn) {
    HoldEverywhere(A, 1, 30);
    HoldEverywhere(B, 1, 30);
    // Three merges at 1000 each cost exactly this much, so the test sits on the boundary where
    // gold equals the price.
    GoldEverywhere(3000);
    auto* tab = OpenTab();
    Choose(*tab, A);
    Choose(*tab, B);
    tab->OnClickMax();
    ASSERT_EQ(tab->CurrentMergeCount(), 3);
    std::vector<bool> revealedWhileResultShown;
    // The hook notes whether the result popup is still up at the moment of the reveal, and returns
    // null in place of a window to wait for.
    PlayerModelServices::OpenNewCardPopup = [&](const CardData&) -> std::shared_ptr<WindowResult<>> {
        revealedWhileResultShown.push_back(registry->PopupSynthesisResult()->IsCanvasActive());
        return nullptr;
    };
    tab->OnClickSynthesis();
    auto* popup = registry->PopupSynthesisResult();
    ASSERT_TRUE(Until([&] { return popup->IsCanvasActive(); }));
    EXPECT_EQ(recorder->Names("DoSynthesis").size(), 1u);
    EXPECT_FALSE(globalPopup->IsCanvasActive()) << "3000 gold is enough for 3000";
    EXPECT_EQ(popup->mMaterialSlot_1->Data()->CardPiece, 0) << "the materials after the merge";

    // One new slot every 0.5 s; each shows its card 0.7 s after its effect.
    EXPECT_EQ(popup->mQueue_AliveSlots.size(), 1u);
    // At 60 frames a second, 26 frames are 0.43 s, short of the second slot; 34 are 0.57 s, past
    // 0.5 but short of the 0.7 s the first card needs; 44 are 0.73 s, so it shows; 64 are 1.07 s,
    // past the third slot at 1.0.
    Frames(26);
    EXPECT_EQ(popup->mQueue_AliveSlots.size(), 1u);
    Frames(8);
    EXPECT_EQ(popup->mQueue_AliveSlots.size(), 2u);
    EXPECT_FALSE(popup->mQueue_AliveSlots.front()->IsShowingCard());
    Frames(10);
    EXPECT_TRUE(popup->mQueue_AliveSlots.front()->IsShowingCard());
    Frames(20);
    EXPECT_EQ(popup->mQueue_AliveSlots.size(), 3u);

    // The results are first-time cards: their reveal follows the result popup.
    EXPECT_TRUE(revealedWhileResultShown.empty());
    EXPECT_EQ(model->HasCard[A].CardPiece, 30) << "the answer waits for the popup";
    // Closing lets the merge answer reach the model: A falls from 30 pieces to 0, and the new-card
    // reveal runs with the result popup already gone.
    popup->OnBackButton();
    ASSERT_TRUE(Until([&] { return !revealedWhileResultShown.empty(); }));
    EXPECT_FALSE(revealedWhileResultShown.front());
    EXPECT_EQ(model->HasCard[A].CardPiece, 0);
    EXPECT_EQ(popup->mQueue_Slots.size(), 3u) << "the slots wait for the next opening";
}

TEST_F(SynthesisTest, TheMergedCardsAreRevealedInTheAnswersOrderNotByCardId) {
    HoldEverywhere(A, 1, 30);
    HoldEverywhere(B, 1, 30);
    GoldEverywhere(3000);
    // The answer lists the higher id first.
    recorder->rewrite = [](const TransportCall& call, std::string text) {
        // Replies to other calls pass through unchanged.
        if (call.Name != "DoSynthesis") return text;
        auto reply = engine::Json::parse(text);
        engine::Json& result = reply["data"]["FunctionResult"];
        engine::Json obtained = engine::Json::object();
        // B has the higher id and is inserted first, so a popup that walked the results by id
        // would yield A, B and fail.
        obtained[std::to_string(B)] = 10;
        obtained[std::to_string(A)] = 10;
        result["GetCard"] = obtained;
        return reply.dump();
    };
    auto* tab = OpenTab();
    Choose(*tab, A);
    Choose(*tab, B);
    tab->OnClickSynthesis();
    auto* popup = registry->PopupSynthesisResult();
    ASSERT_TRUE(Until([&] { return popup->IsCanvasActive(); }));
    // Long enough for both slots: the second starts at 0.5 s and shows its card 0.7 s later.
    Frames(120);
    std::vector<int> revealed;
    for (const auto& slot : popup->mQueue_AliveSlots)
        if (slot && slot->mResultSlot->Data()) revealed.push_back(slot->mResultSlot->Data()->ID);
    EXPECT_EQ(revealed, (std::vector<int>{B, A}));
    popup->OnBackButton();
}

TEST_F(SynthesisTest, ShortGoldAsksForTheStoreAndAFailedMergePutsTheSlotsBack) {
    HoldEverywhere(A, 1, 10);
    HoldEverywhere(B, 1, 10, 0);   // the backend holds no pieces of B
    // One gold short of the 1000 a single merge costs.
    GoldEverywhere(999);
    auto* tab = OpenTab();
    // With gold short as well, the missing pair is what gets reported.
    tab->OnClickSynthesis();
    EXPECT_EQ(ToastText(), "Choose two cards to merge.");
    Choose(*tab, A);
    Choose(*tab, B);
    tab->OnClickSynthesis();
    ASSERT_TRUE(Until([this] { return globalPopup->IsCanvasActive(); }));
    // Turning down the offer ends the attempt with no merge request sent.
    globalPopup->OnNoButton();
    Frames(2);
    EXPECT_TRUE(recorder->Names("DoSynthesis").empty());

    // The gold now covers one merge, so the request goes out and the refusal comes from the
    // backend, which holds no pieces of B.
    GoldEverywhere(1000);
    // Moving the card away gives the position checks below something to prove; from its home place
    // they would hold even if nothing were restored.
    tab->mFirstCardRect->SetAnchoredPosition({999, 999});   // as the merge animation leaves it
    tab->OnClickSynthesis();
    ASSERT_TRUE(Until([this] { return globalPopup->IsCanvasActive(); })) << "the refusal's popup";
    globalPopup->OnYesButton();
    ASSERT_TRUE(Until([tab] { return !tab->IsMerging(); }));
    EXPECT_EQ(tab->mFirstCardRect->AnchoredPosition().x, tab->mFirstPos.x);
    EXPECT_EQ(tab->mFirstCardRect->AnchoredPosition().y, tab->mFirstPos.y);
    EXPECT_EQ(Shown(tab->mFirstSlot), A) << "the pair stays";
    EXPECT_FALSE(registry->PopupSynthesisResult()->IsCanvasActive());
}

}  // namespace
