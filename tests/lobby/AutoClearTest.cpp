// The auto-clear popup and its result, driven through their templates over the sample tables:
// the count buttons against the hearts, the checks before the request, the request of each mode,
// the result's cards and the level-up popup after it.
#include <gtest/gtest.h>

#include "StageSelectFixture.h"
#include "battle_screens/PopupLevelUp.h"
#include "lobby/PopupAutoClear.h"
#include "lobby/PopupAutoClearResult.h"
#include "lobby/slot/StagePreviewRewardSlot.h"
#include "lobby/slot/StageRewardSlot.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr int STAGE_3 = 1003;   // 1 heart a clear

class AutoClearTest : public StageSelectTest {
protected:
    AutoClearTest() {
        // An answer with a level-up opens that popup, so its template has to be registered before
        // a test asks for it.
        RegisterLevelUpTemplate();
        model->UpdateStages(Records(5));
    }
    PopupAutoClear* Clear() { return registry->PopupAutoClear(); }
    PopupAutoClearResult* Result() { return registry->PopupAutoClearResult(); }
    // Copies the table row, so a changed cost does not leak into the shared data. The ID stays
    // that of STAGE_3, so requests and the remembered count still belong to that stage.
    static StageProto Costing(int hearts) {
        StageProto row = *DataManager::AllStages().Find(STAGE_3);
        row.HeartConsumeCount = hearts;
        return row;
    }
    // Reads the label rather than a field, so the tests check what is displayed. std::stoi throws
    // if the text does not start with a number.
    int Count() { return std::stoi(TextOf(Clear(), "Text_SweepCount")); }
    // Builds a successful answer. GetGold, GetExp and GetCards are the gains, while Gold, Heart
    // and Cards describe the state afterwards. Cards is left empty, so a test that needs updated
    // records adds them itself.
    static json Answer(json cards, bool levelUp = false) {
        return {{"GetGold", 120}, {"Gold", 1120}, {"Heart", 25}, {"GetCards", std::move(cards)}, {"Cards", json::object()},
                {"Chests", json::object()}, {"IsLevelUp", levelUp}, {"GetExp", 39}, {"Exp", 39}, {"Level", levelUp ? 3 : 0}};
    }
};

TEST_F(AutoClearTest, TheCountStaysWithinTheHeartsAndTheMostClearsWithoutDividingByAFreeStage) {
    struct Case {
        const char* name;
        int hearts, cost, count;
        // A pointer to the button handler, so each row can name the press it tests.
        void (PopupAutoClear::*press)();
        int expected;
    };
    // The upper limit is the smaller of hearts / cost, rounded down, and 10, but the count never
    // drops below 1. 12 / 5 gives 2, 100 / 5 gives 20 and is cut to 10, and 3 / 5 gives 0 and
    // stays at 1. A cost of 0 must skip the division, which leaves 10 as the only limit.
    const Case cases[] = {
        {"max by hearts", 12, 5, 1, &PopupAutoClear::OnClickMax, 2},
        {"plus at the hearts' limit", 12, 5, 2, &PopupAutoClear::OnClickPlus, 2},
        {"plus below it", 12, 5, 1, &PopupAutoClear::OnClickPlus, 2},
        {"max by the setting", 100, 5, 1, &PopupAutoClear::OnClickMax, 10},
        {"plus at the setting", 100, 1, 10, &PopupAutoClear::OnClickPlus, 10},
        {"max short of one clear", 3, 5, 1, &PopupAutoClear::OnClickMax, 1},
        {"plus short of one clear", 3, 5, 1, &PopupAutoClear::OnClickPlus, 1},
        {"minus at 1", 12, 5, 1, &PopupAutoClear::OnClickMinus, 1},
        {"minus", 12, 5, 2, &PopupAutoClear::OnClickMinus, 1},
        {"min", 100, 1, 7, &PopupAutoClear::OnClickMin, 1},
        {"max of a free stage", 0, 0, 1, &PopupAutoClear::OnClickMax, 10},
        {"plus of a free stage", 0, 0, 3, &PopupAutoClear::OnClickPlus, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hearts are set before the presses, since the count buttons measure against them.
        model->Currency.Heart = c.hearts;
        Clear()->OpenPopup(Costing(c.cost));
        // The popup remembers a stage's count between openings, so each case goes back to 1 and
        // then up to its starting count.
        Clear()->OnClickMin();
        for (int i = 1; i < c.count; ++i) Clear()->OnClickPlus();
        // Stops here when the starting count was not reached, so a failure below can only come
        // from the press under test.
        ASSERT_EQ(Count(), c.count) << "set-up";
        (Clear()->*c.press)();
        EXPECT_EQ(Count(), c.expected);
        Clear()->Close();
    }
}

TEST_F(AutoClearTest, AStageKeepsItsCountBetweenOpeningsAndAReverseStageOpensAtOne) {
    Clear()->OpenPopup(Costing(1));
    // Starts from a known 1; two presses on plus then make the 3 expected after reopening.
    Clear()->OnClickMin();
    Clear()->OnClickPlus();
    Clear()->OnClickPlus();
    Clear()->Close();
    Clear()->OpenPopup(Costing(1));
    EXPECT_EQ(Count(), 3);
    Clear()->Close();
    // The reverse stage must not take over the 3 remembered for the normal stage.
    Clear()->OpenPopup(*ExtensionComponents::GetReverse(1, StageLevel::Easy));
    EXPECT_EQ(Count(), 1);
}

TEST_F(AutoClearTest, ThePopupShowsTheStageRowsGainsAndTheDropsOfTheOpenedRow) {
    const StageProto& stage = *DataManager::AllStages().Find(STAGE_3);
    Clear()->OpenPopup(stage);
    EXPECT_EQ(TextOf(Clear(), "Text_GetExp"), std::to_string(stage.GetExp));
    EXPECT_EQ(TextOf(Clear(), "Text_GetGold"), std::to_string(stage.GetGoldMin) + " ~ " + std::to_string(stage.GetGoldMax));
    // Slots that are not needed stay in the list but are inactive, so the active ones are counted
    // instead of taking the list's size.
    auto shownSlots = [this] {
        int n = 0;
        for (const auto& slot : Clear()->mRewardSlots) n += slot->gameObject().ActiveSelf();
        return n;
    };
    // The expected number comes from the reward table, so the test still holds when the sample
    // drops change.
    auto groupSize = [](int group) {
        int n = 0;
        for (const auto& [id, drop] : DataManager::RewardGroups()) n += drop.GroupID == group;
        return n;
    };
    EXPECT_EQ(shownSlots(), groupSize(stage.RewardGroupID));
    Clear()->Close();
    const ReverseProto& reverse = *ExtensionComponents::GetReverse(1, StageLevel::Easy);
    Clear()->OpenPopup(reverse);
    EXPECT_EQ(shownSlots(), groupSize(reverse.RewardGroupID)) << "the reverse row's own drops";
    // A reverse row mixes two sources: experience comes from the stage row it refers to, the drops
    // from its own reward group.
    EXPECT_EQ(TextOf(Clear(), "Text_GetExp"), std::to_string(reverse.StageProto()->GetExp));
}

TEST_F(AutoClearTest, TooFewHeartsOrStarsSendNothing) {
    model->Currency.Heart = 2;
    Clear()->OpenPopup(Costing(1));
    Clear()->OnClickPlus();
    Clear()->OnClickPlus();
    model->Currency.Heart = 2;
    ASSERT_EQ(Count(), 2);
    // The hearts fall after a count of 2 was chosen, so two clears at 1 heart each are no longer
    // affordable. The limit on the count buttons cannot catch this; the check at the press has to,
    // and it leads to the heart recharge instead of a request.
    model->Currency.Heart = 1;
    ASSERT_TRUE(Tap("PopupAutoClear/Window/Button_AutoClear"));
    EXPECT_EQ(heartRecharges, 1);
    Clear()->Close();

    model->UpdateStages(Records(5, StageLevel::Easy, 2));
    // Hearts are plentiful now, so the stars are the only reason left to refuse.
    model->Currency.Heart = 30;
    Clear()->OpenPopup(Costing(1));
    Clear()->OnClickAutoClear();
    EXPECT_EQ(Toast(), Text(StringConstants::NEED_THREE_STARS));
    // Gives a request time to go out, so the count of 0 covers both refusals.
    Frames(3);
    EXPECT_EQ(backend->Calls("StageAutoClear"), 0);
}

TEST_F(AutoClearTest, AnAutoClearShowsTheCardsGainedOrTheEmptyMarkerAndTheCountReturnsToOne) {
    struct Case {
        const char* name;
        json cards;
        // The expected cards, written as "id:pieces" to match the strings built below.
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"no card", json::object(), {}},
        {"two cards", {{"1000001", 4}, {"1000002", 2}}, {"1000001:4", "1000002:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json answer = Answer(c.cards);
        // The answer is captured by copy, because the stored responder outlives this turn of the
        // loop.
        backend->responders["StageAutoClear"] = [answer](const json&) { return answer; };
        Clear()->OpenPopup(Costing(1));
        // One press gives the count of 2 that the request must carry. The second case relies on
        // the first having returned the count to 1.
        Clear()->OnClickPlus();
        Clear()->OnClickAutoClear();
        // Lets the request, its answer and the opening of the result run through.
        Frames(5);
        EXPECT_EQ(backend->bodies.back()["stageId"], STAGE_3);
        EXPECT_EQ(backend->bodies.back()["count"], 2);
        ASSERT_TRUE(Result()->IsCanvasActive());
        EXPECT_EQ(TextOf(Result(), "Text_Gold"), "120");
        EXPECT_EQ(TextOf(Result(), "Text_Exp"), "39");
        // The empty marker must show exactly when no card was gained, so the second case also
        // checks that it is hidden.
        EXPECT_EQ(Shown(Result(), "Obj_Empty"), c.pieces.empty());
        std::vector<std::string> shown;
        for (const auto& slot : Result()->mRewardSlots)
            if (slot->gameObject().ActiveSelf())
                shown.push_back(std::to_string(slot->mCardSlot->Data()->ID) + ":" + std::to_string(slot->mCardSlot->Data()->CardPiece));
        EXPECT_EQ(shown, c.pieces);
        // The answer's heart total is taken over as it is, not worked out from the cost of the
        // clears.
        EXPECT_EQ(model->Currency.Heart, 25);
        EXPECT_EQ(Count(), 1);
        EXPECT_TRUE(Clear()->IsOpen()) << "the auto clear stays open";
        Result()->Close();
        Clear()->Close();
    }
}

TEST_F(AutoClearTest, TheResultWalksTheCardsGainedNotTheUpdatedRecords) {
    // Only card 1000002 was gained, but the updated records below list two cards. A result built
    // from those records would show two slots, and 9 pieces for a card that was not gained.
    json answer = Answer({{"1000002", 3}});
    answer["Cards"] = {{"1000001", {{"Id", 1000001}, {"CardPiece", 9}, {"Level", 2}}},
                       {"1000002", {{"Id", 1000002}, {"CardPiece", 3}, {"Level", 1}}}};
    backend->responders["ReverseAutoClear"] = [answer](const json&) { return answer; };
    // Reverse stages have their own records and their own request, so the records are supplied
    // here and the responder is set under another name.
    model->UpdateReverses(ReverseRecords(2));
    Clear()->OpenPopup(*ExtensionComponents::GetReverse(1, StageLevel::Easy));
    Clear()->OnClickAutoClear();
    Frames(5);
    ASSERT_EQ(backend->Calls("ReverseAutoClear"), 1);
    EXPECT_EQ(backend->bodies.back()["reverseId"], ExtensionComponents::GetReverse(1, StageLevel::Easy)->ID);
    ASSERT_TRUE(Result()->IsCanvasActive());
    int shown = 0;
    for (const auto& slot : Result()->mRewardSlots) shown += slot->gameObject().ActiveSelf();
    EXPECT_EQ(shown, 1);
    // The single card gained must fill the first slot, with the number of pieces gained.
    EXPECT_EQ(Result()->mRewardSlots[0]->mCardSlot->Data()->ID, 1000002);
    EXPECT_EQ(Result()->mRewardSlots[0]->mCardSlot->Data()->CardPiece, 3);
}

TEST_F(AutoClearTest, ALevelUpOpensItsPopupAboveTheResultAndTheCountReturnsAfterIt) {
    const json answer = Answer(json::object(), true);
    backend->responders["StageAutoClear"] = [answer](const json&) { return answer; };
    // The answer raises the level to 3. The popup must still show 2 as the level before, so that
    // value has to be kept from before the answer is applied.
    model->Level = 2;
    Clear()->OpenPopup(Costing(1));
    Clear()->OnClickPlus();
    Clear()->OnClickAutoClear();
    Frames(5);
    auto* levelUp = registry->PopupLevelUp();
    ASSERT_TRUE(levelUp->IsCanvasActive());
    EXPECT_NE(TextOf(levelUp, "Text_BeforeLevel").find('2'), std::string::npos) << "the level before the answer";
    EXPECT_NE(TextOf(levelUp, "Text_AfterLevel").find('3'), std::string::npos);
    EXPECT_TRUE(Result()->IsCanvasActive());
    // The reset waits for the level-up popup. Without a level-up it happens as soon as the result
    // is shown.
    EXPECT_EQ(Count(), 2) << "until the level-up popup closes";
    levelUp->Close();
    // The code waiting for the popup goes on in a later frame, so the reset cannot be seen
    // directly after Close.
    Frames(2);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(model->Level, 3);
}

TEST_F(AutoClearTest, ARefusedAutoClearKeepsTheCount) {
    // The backend answers with a refusal code instead of gains.
    backend->responders["StageAutoClear"] = [](const json&) { return ScriptedBackend::Refusal(20027); };
    Clear()->OpenPopup(Costing(1));
    Clear()->OnClickPlus();
    Clear()->OnClickAutoClear();
    Frames(5);
    // The request did go out, so the missing result comes from the refusal and not from a check
    // before sending.
    EXPECT_EQ(backend->Calls("StageAutoClear"), 1);
    EXPECT_FALSE(Result()->IsCanvasActive());
    // Only a successful clear returns the count to 1; after a refusal the chosen 2 stays.
    EXPECT_EQ(Count(), 2);
}

}  // namespace
