// The endless-wave window in the lobby over the sample milestones (row n at wave 10n; row 1
// gives 500 gold | 50 gems, row 2 20 gems | chest 103), the pass at 500 gems, today's reward 50 +
// today's count, InfiniteWaveOpenLevel 5, InfiniteHeartCount 5, with a scripted backend.
#include <gtest/gtest.h>

#include "battle/ModeBattleInfos.h"
#include "engine/Time.h"
#include "modes/InfiniteWavePanel.h"
#include "modes/InfiniteWaveRewardSlot.h"
#include "modes/LeaderBoardRankList.h"
#include "modes/ModeStandIns.h"
#include "tests/lobby/StageSelectFixture.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// Checks the endless-wave window's paging, claims, pass purchase, daily reward and battle start
// without a real backend. A test puts the player's state into the model, opens the panel and calls
// its click handlers; answers come from responders keyed by function name, and frames are stepped
// so that they can arrive. What the window did is then read from the toast, the recorded calls and
// bodies, the model and the named objects shown. The scripted backend and the model are shared by
// the cases of a looped test, so what one case leaves there is cleared or overwritten before the
// next.
class InfiniteWavePanelTest : public StageSelectTest {
protected:
    InfiniteWavePanelTest() {
        RegisterModeTemplates();
        save.HelpDatas[HelpType::InfiniteWave] = true;
        model->Level = 5;
        closeAtOnce = true;   // chest reveals close at once
        panel = registry->InfiniteWavePanel();
    }
    // Every milestone's claim record, each side taken as given.
    void Records(std::initializer_list<int> unclaimed) {
        // The table is rebuilt from nothing, so a record set earlier in the test cannot linger.
        // Records({1}) leaves row 1 open on both sides and every other milestone taken on both.
        model->InfiniteWaveData.clear();
        for (const auto& [id, row] : DataManager::InfiniteWaves()) model->InfiniteWaveData[id] = {id, true, true};
        for (int id : unclaimed) model->InfiniteWaveData[id] = {id, false, false};
    }
    bool Mark(const char* name) { return Shown(panel, name); }
    int Opened(const std::string& name) {
        int n = 0;
        for (const auto& o : opened) n += o.name == name;
        return n;
    }

    InfiniteWavePanel* panel = nullptr;
};

TEST_F(InfiniteWavePanelTest, TheWindowOpensOnThePageOfTheBestWave) {
    // The page is the best wave rounded down to a milestone and held between 10 and 100: 55 gives
    // 50, 7 and 0 give 10, 105 gives 100. The arrows disappear at the two ends.
    struct Case {
        int best, page;
        bool prev, next;
    } cases[] = {{7, 10, false, true}, {0, 10, false, true}, {55, 50, true, true}, {100, 100, true, false},
                 {105, 100, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        model->MaxInfiniteWave = c.best;
        panel->OpenPanel();
        EXPECT_EQ(panel->CurrentWave(), c.page);
        EXPECT_EQ(panel->mText_Wave->text, std::to_string(c.page));
        EXPECT_EQ(TextOf(panel->mMyRankInfo.Get(), "Text_Wave"), "-") << "the own row's wave is not the page's";
        EXPECT_EQ(Shown(panel, "Obj_Prev"), c.prev);
        EXPECT_EQ(Shown(panel, "Obj_Next"), c.next);
        panel->Close();
    }
}

TEST_F(InfiniteWavePanelTest, APagingMarkShowsWhenAnyReachedMilestoneThatWayHasSomethingToClaim) {
    model->MaxInfiniteWave = 50;
    struct Case {
        int page;
        std::initializer_list<int> unclaimed;
        bool prev, next;
    } cases[] = {
        {40, {2}, true, false},      // an earlier unclaimed row before a claimed one
        {10, {3}, false, true},      // a later one behind claimed rows
        {30, {1, 5}, true, true},
        {30, {6}, false, false},     // row 6 (wave 60) is not reached
        {30, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Records(c.unclaimed);
        // The window opens on wave 50, the best wave, and is then stepped to the page of the case;
        // page 10 takes four steps back.
        panel->OpenPanel();
        while (panel->CurrentWave() > c.page) panel->OnClickPrev();
        while (panel->CurrentWave() < c.page) panel->OnClickNext();
        EXPECT_EQ(Mark("Obj_PrevExclamation"), c.prev);
        EXPECT_EQ(Mark("Obj_NextExclamation"), c.next);
        panel->Close();
    }
    model->InfiniteWaveData.clear();   // no claim records: every reached row counts as unclaimed
    panel->OpenPanel();
    // One step back from 50 shows page 40, which leaves row 5 ahead: reached, without a record,
    // and so marked.
    panel->OnClickPrev();
    EXPECT_TRUE(Mark("Obj_NextExclamation"));
}

TEST_F(InfiniteWavePanelTest, AClaimIsCheckedInOrderThenSentAndThePageRedrawn) {
    model->MaxInfiniteWave = 10;
    Records({1});
    panel->OpenPanel();
    // The wave is reached and the row unclaimed, so the missing pass is the only thing left to
    // refuse this side.
    panel->OnClickGetVIPItem();
    EXPECT_EQ(Toast(), Text(StringConstants::ERR_INFINITEWAVE_PAY_REWARD_BUY));
    panel->OnClickNext();   // wave 20, one page above the best
    // The toast is emptied before each further attempt, so a message left from the previous one
    // cannot satisfy the next check.
    toast->Show(std::string());
    panel->OnClickGetNormalItem();
    EXPECT_EQ(Toast(), Text(StringConstants::ERR_NOT_AVAILABLE_YET));
    panel->OnClickPrev();
    // The record is changed straight in the model with the page already drawn, so the refusal has
    // to come from the click's own check and not from what the slot shows.
    model->InfiniteWaveData[1].IsNormalBuy = true;
    toast->Show(std::string());
    panel->OnClickGetNormalItem();
    EXPECT_EQ(Toast(), Text(StringConstants::ERR_ALREADY_BUY));
    model->InfiniteWaveData[1].IsNormalBuy = false;
    model->MaxInfiniteWave = 9;   // changed under the page shown
    toast->Show(std::string());
    panel->OnClickGetNormalItem();
    EXPECT_EQ(Toast(), Text(StringConstants::ERR_CHECK_CONDITION));
    // All four refusals above were decided on the client; nothing was sent.
    EXPECT_EQ(backend->Calls("GetInfiniteWaveItem"), 0);

    model->MaxInfiniteWave = 10;
    // Gold is the new total and GetGold the part just gained; the model has to end at 1500, not at
    // its old amount plus 1500. The claim record comes back keyed by the row's id as a string.
    backend->responders["GetInfiniteWaveItem"] = [](const json&) {
        return json{{"Gold", 1500}, {"GetGold", 500},
                    {"InfiniteWave", {{"1", {{"id", 1}, {"isNormalBuy", true}, {"isPayBuy", false}}}}}};
    };
    panel->OnClickGetNormalItem();
    Frames(5);
    ASSERT_EQ(backend->Calls("GetInfiniteWaveItem"), 1);
    EXPECT_EQ(backend->bodies.back()["rewardId"], 1);
    EXPECT_EQ(backend->bodies.back()["isPay"], false);
    EXPECT_EQ(model->Currency.Gold, 1500);
    EXPECT_TRUE(Shown(panel->mNormalSlot.Get(), "Obj_isBuyCheck"));
}

TEST_F(InfiniteWavePanelTest, EveryOwedChestIsOpenedAndRevealedCountTimes) {
    model->MaxInfiniteWave = 20;
    Records({1, 2});
    // Two different chests owed once each, then one chest owed twice: both mean two openings, and
    // the second fails if the count beside the id is ignored.
    struct Case {
        json chests;
        std::vector<int> opened;
    } cases[] = {{{{"103", 1}, {"104", 1}}, {103, 104}}, {{{"104", 2}}, {104, 104}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chests.dump());
        // Calls and bodies are cleared together because they are read by the same index below:
        // bodies[i] belongs to calls[i].
        backend->calls.clear();
        backend->bodies.clear();
        opened.clear();
        backend->responders["GetInfiniteWaveItem"] = [c](const json&) { return json{{"GetChest", c.chests}}; };
        backend->responders["OpenInfiniteWaveChest"] = [](const json& body) {
            return json{{"Chest", {{"Id", body["chestId"]}}}};
        };
        // With best wave 20 this is row 2's page. The scripted answer carries no claim record, so
        // the row is still unclaimed when the second case claims it again.
        panel->OpenPanel();
        panel->OnClickGetNormalItem();
        Frames(20);
        std::vector<int> sent;
        for (std::size_t i = 0; i < backend->calls.size(); ++i)
            if (backend->calls[i] == "OpenInfiniteWaveChest") sent.push_back(backend->bodies[i]["chestId"]);
        EXPECT_EQ(sent, c.opened);
        // The front and back names are counted separately and added: 103 and 104 give 1 + 1 = 2,
        // while 104 twice is counted under both names and gives 2 + 2 = 4.
        EXPECT_EQ(Opened("Gotcha " + std::to_string(c.opened.front())) + Opened("Gotcha " + std::to_string(c.opened.back())),
                  c.opened.front() == c.opened.back() ? 4 : 2)
            << "one reveal per chest opened";
        panel->Close();
    }
}

TEST_F(InfiniteWavePanelTest, ThePassSideUnlocksRightAfterThePurchase) {
    model->MaxInfiniteWave = 10;
    Records({1});
    model->Currency.PayCash = 600;
    panel->OpenPanel();
    // Wave 10 is reached, so the missing pass alone keeps this side locked and the purchase alone
    // must open it.
    ASSERT_TRUE(panel->mVIPSlot->IsLock());
    EXPECT_TRUE(Shown(panel, "Text_Buy"));
    backend->responders["BuyInfiniteWavePayReward"] = [](const json&) {
        return json{{"PayCash", 100}, {"FreeCash", 0}, {"InfiniteWaveRewardPay", 1}};
    };
    panel->OnClickBuyPayReward();
    Frames(2);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(5);
    ASSERT_EQ(backend->Calls("BuyInfiniteWavePayReward"), 1);
    EXPECT_TRUE(model->HasInfiniteWavePayReward);
    EXPECT_FALSE(panel->mVIPSlot->IsLock()) << "claimable without reopening";
    EXPECT_FALSE(Shown(panel, "Text_Buy"));
    EXPECT_TRUE(Shown(panel, "Obj_CompleteBuy"));
    panel->OnClickBuyPayReward();
    EXPECT_EQ(Toast(), Text(StringConstants::ERR_ALREADY_BUY));
}

TEST_F(InfiniteWavePanelTest, APassShortOfGemsOffersTheStoreWhichClosesTheWindowForTheStorePage) {
    // One gem short in total: 499 paid and no free ones against a price of 500.
    model->Currency.PayCash = DataManager::GameSettings().InfiniteWavePayRewardPrice - 1;
    model->Currency.FreeCash = 0;
    auto result = panel->OpenPanel();
    panel->OnClickBuyPayReward();
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), Text(StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(10);
    EXPECT_TRUE(result->IsDone);
    // The base class's panel is named in full because this fixture's own member of the same name
    // hides it.
    EXPECT_EQ(LobbySceneTest::panel->CurrentSwipeType(), MainSwipeType::Store);
    EXPECT_EQ(backend->Calls("BuyInfiniteWavePayReward"), 0);
}

TEST_F(InfiniteWavePanelTest, TodaysRewardShowsItsAmountAndFinishesAfterTheClaim) {
    // Three clears today make 50 + 3 = 53. The count also selects the view: above zero the reward,
    // zero the information text, and -1, which the claim's answer brings, the finished text.
    model->TodayInfiniteWaveClearCount = 3;
    panel->OpenPanel();
    EXPECT_EQ(TextOf(panel, "Text_TodayRewardCount"), "X 53");
    EXPECT_TRUE(Shown(panel, "Obj_TodayReward"));
    EXPECT_FALSE(Shown(panel, "Obj_TodayInfo"));
    backend->responders["GetTodayInfiniteWaveReward"] = [](const json&) {
        return json{{"TodayInfiniteWaveClearCount", -1}, {"FreeCash", 253}, {"GetFreeCash", 53}};
    };
    panel->OnClickGetTodayReward();
    Frames(2);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(5);
    EXPECT_EQ(model->TodayInfiniteWaveClearCount, -1);
    EXPECT_TRUE(Shown(panel, "Obj_TodayFinishInfo"));
    EXPECT_FALSE(Shown(panel, "Obj_TodayReward"));
    panel->Close();
    model->TodayInfiniteWaveClearCount = 0;
    panel->OpenPanel();
    EXPECT_TRUE(Shown(panel, "Obj_TodayInfo"));
    EXPECT_FALSE(Shown(panel, "Obj_TodayReward"));
}

TEST_F(InfiniteWavePanelTest, AStartChecksLevelAndHeartsAndKeepsTheRecordOnlyWhenAccepted) {
    panel->OpenPanel();
    // The level is tested first, one below the required 5. After that 4 hearts, one short, lead to
    // the recharge window instead of a request.
    model->Level = 4;
    panel->OnClickBattleStart();
    EXPECT_EQ(Toast(), StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, 5));
    model->Level = 5;
    model->Currency.Heart = 4;
    panel->OnClickBattleStart();
    EXPECT_EQ(heartRecharges, 1);
    EXPECT_EQ(backend->Calls("StartInfiniteWaveBattle"), 0);

    // The earlier record is a stage battle, so the type check at the end can tell it from the
    // endless-wave record that an accepted start leaves.
    auto previous = std::make_shared<StageBattleInfo>(*ExtensionComponents::GetStage(1, StageLevel::Easy));
    game->SetBattleInfo(previous);
    model->Currency.Heart = 5;
    backend->responders["StartInfiniteWaveBattle"] = [](const json&) { return ScriptedBackend::Refusal(50013); };
    panel->OnClickBattleStart();
    Frames(5);
    ASSERT_EQ(backend->Calls("StartInfiniteWaveBattle"), 1);
    EXPECT_EQ(game->NextBattleInfo, previous) << "a refused start puts the previous record back";

    // Five hearts were held and the start costs five, so the answer's total is 0. The scale of 2
    // set next shows that an accepted start puts it back to 1.
    backend->responders["StartInfiniteWaveBattle"] = [](const json&) { return json{{"Heart", 0}}; };
    Time::SetTimeScale(2);
    panel->OnClickBattleStart();
    Frames(5);
    EXPECT_TRUE(dynamic_cast<InfiniteWaveBattleInfo*>(game->NextBattleInfo.get()));
    EXPECT_EQ(model->Currency.Heart, 0) << "the answer's hearts reach the wallet shown";
    EXPECT_EQ(Time::TimeScale(), 1);
}

}  // namespace
