/*
 * Opens the ranking popup and the two previous-season reward popups on the in-process backend and
 * checks what they read, show and claim. A test first sets the player's values on the server, then
 * opens the popup and lets frames pass, since the answers arrive in coroutines. The transport's
 * call counts tell whether a request went out at all, which the screen alone would not show.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/PopupInfiniteWaveRankReward.h"
#include "modes/PopupPVPRankReward.h"
#include "modes/PopupRank.h"
#include "modes/PvpTemplates.h"
#include "modes/SeasonBoardTemplates.h"
#include "tests/modes/ModeBackendFixture.h"

using namespace engine;

namespace {

class RankPopupsTest : public ModeBackendTest {
protected:
    // The templates have to be registered before a test spawns a popup from them, and the login
    // supplies the player id that the lists are compared with.
    RankPopupsTest() {
        RegisterSeasonBoardTemplates();
        RegisterPvpTemplates();
        LogIn("device-rank", "Ranker");
    }
    template <typename T>
    T* Dialog(PopupRank* popup, int i) {
        return FindControl<T>(popup->gameObject(), "Dialogs_" + std::to_string(i)).Get();
    }
    // Hands out the list's own data by reference, so a test that wants to compare before and after
    // has to take a copy.
    const std::vector<LeaderBoardEntry>& ListOf(Component* dialog) {
        return FindControl<LeaderBoardRankScrollView>(dialog->gameObject(), "ScrollView")->CellData();
    }
};

TEST_F(RankPopupsTest, TheRankPopupOpensOnTheWaveTabAndEachLevelTabStartsOnEasy) {
    SetStatistic("InfiniteWave", 3);
    auto* popup = Spawn<PopupRank>(PvpTemplates::POPUP_RANK);
    popup->OpenPopup();
    auto* wave = Dialog<RankDialogInfiniteWave>(popup, 0);
    auto* stage = Dialog<RankDialogStage>(popup, 1);
    auto* reverse = Dialog<RankDialogReverse>(popup, 2);
    ASSERT_TRUE(wave && stage && reverse);
    EXPECT_TRUE(wave->IsCanvasActive());
    EXPECT_FALSE(stage->IsCanvasActive());
    // The popup opens with an empty list; the entries come with the board's answer some frames
    // later.
    ASSERT_TRUE(Until([&] { return !ListOf(wave).empty(); }));
    EXPECT_EQ(ListOf(wave)[0].PlayFabId, model->ID) << "the player's own entry leads";

    popup->OnValueChangedTab(1);
    stage->OnValueChanged(2);
    EXPECT_EQ(stage->ShownStatistic(), "MaxStage_Hard");
    popup->OnValueChangedTab(2);
    EXPECT_EQ(reverse->ShownStatistic(), "MaxReverse");
    EXPECT_EQ(stage->ShownStatistic(), "") << "closed";
    // The stage tab was left on Hard, but closing it forgot that, so coming back shows "MaxStage",
    // the Easy board, again.
    popup->OnValueChangedTab(1);
    EXPECT_EQ(stage->ShownStatistic(), "MaxStage");
}

TEST_F(RankPopupsTest, OpeningTheRankPopupReadsOnlyTheShownTabsBoard) {
    SetStatistic("InfiniteWave", 3);
    // Made on first use, as the lobby's registry makes it, then opened.
    const int before = transport->Calls("GetLeaderBoard");
    // The count was taken before the popup exists, and two frames pass before it opens, so a board
    // read made by mere creation would show up in the difference.
    auto* popup = Spawn<PopupRank>(PvpTemplates::POPUP_RANK);
    Frames(2);
    popup->OpenPopup();
    Frames(30);
    EXPECT_EQ(transport->Calls("GetLeaderBoard") - before, 1) << "the wave tab's board alone";
    popup->OnValueChangedTab(1);
    Frames(30);
    EXPECT_EQ(transport->Calls("GetLeaderBoard") - before, 2) << "then the stage tab's Easy board";
}

TEST_F(RankPopupsTest, ALateAnswerOfAnotherSubTabIsDropped) {
    // The player has a value on the Easy board and none on the Normal one. The own id in the shown
    // list would therefore prove that the wrong answer got in.
    SetStatistic("MaxStage", 12);
    auto* popup = Spawn<PopupRank>(PvpTemplates::POPUP_RANK);
    popup->OpenPopup();
    popup->OnValueChangedTab(1);
    auto* stage = Dialog<RankDialogStage>(popup, 1);
    stage->OnValueChanged(1);   // "MaxStage_Normal", which the player has no value of
    Frames(30);
    // This is a copy, so it keeps the Normal board's entries whatever the late answer does to the
    // list.
    const auto shown = ListOf(stage);
    // The "MaxStage" answer arriving now, after the player moved on, changes nothing.
    auto late = stage->StartCoroutine(stage->CoWaitLoadLeaderBoard("MaxStage"));
    ASSERT_TRUE(Until([&] { return late.IsDone(); }));
    EXPECT_EQ(ListOf(stage).size(), shown.size());
    for (const auto& entry : ListOf(stage)) EXPECT_NE(entry.PlayFabId, model->ID);
}

TEST_F(RankPopupsTest, ThePreviousVersusSeasonPopupClaimsOnOpeningForBellsAlone) {
    // The reward is set twice: in the server's user data, which the claim is answered from, and in
    // the client's model, as a login with a waiting reward would leave it.
    SetUserData("PVPRankReward", {{"GemCount", 0}, {"BellCount", 5}});
    model->PVPRankRewardData = PVPRankRewardData{0, 5};
    auto* popup = Spawn<PopupPVPRankReward>(SeasonBoardTemplates::PVP_RANK_REWARD);
    popup->OpenPopup(2);
    EXPECT_EQ(TextOf(popup, "Text_BellCount"), "X 5");
    EXPECT_EQ(TextOf(popup, "Text_GemCount"), "X 0");
    // An emptied reward in the model is the sign that the claim has been answered; before that the
    // currency total may still be the old one.
    ASSERT_TRUE(Until([&] { return !model->PVPRankRewardData.has_value(); }));
    EXPECT_GE(model->Currency.HonorBell, 5) << "the server's total";
    ASSERT_TRUE(Until([&] { return !TextOf(popup, "Text_LastRank").empty(); }));
    EXPECT_EQ(TextOf(popup, "Text_LastRank"), "Rank -") << "not on the last season's board";
    EXPECT_EQ(transport->Calls("GetInitPVPResultReward"), 1);
}

TEST_F(RankPopupsTest, ThePreviousWaveSeasonPopupClaimsOnceWhenClosed) {
    SetUserData("InfiniteWaveRankReward", {{"isGet", false}, {"count", 40}});
    model->InfiniteWaveRankReward = InfiniteWaveRankRewardData{false, 40};
    // Read before the claim, because the account may already own gems. The later check is then
    // against the old amount plus 40.
    const int gems = model->Currency.FreeCash;
    auto* popup = Spawn<PopupInfiniteWaveRankReward>(SeasonBoardTemplates::INFINITE_WAVE_RANK_REWARD);
    auto result = popup->OpenPopup(3);
    EXPECT_EQ(TextOf(popup, "Text_RewardCount"), "X 40");
    // Ten frames give a claim made on opening time to appear; this popup, unlike the versus one,
    // must not send any yet.
    Frames(10);
    EXPECT_EQ(transport->Calls("GetInfiniteWaveResultReward"), 0) << "claimed on closing";
    popup->Close();
    popup->OnBackButton();   // a second close claims nothing more
    EXPECT_TRUE(result->IsDone);
    ASSERT_TRUE(Until([&] { return model->InfiniteWaveRankReward->IsGet; }));
    EXPECT_GE(model->Currency.FreeCash, gems + 40);
    // The flag turns true with the first answer, so further frames are needed before a second
    // request can be ruled out.
    Frames(10);
    EXPECT_EQ(transport->Calls("GetInfiniteWaveResultReward"), 1);
}

}  // namespace
