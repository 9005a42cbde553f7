/*
 * Loads a complete fresh record, and variations of it, into the fixture's model through
 * SetupUserData and checks the resulting fields and the error log. The variations copy
 * FreshAccount(), change a few entries and load the copy, so a changed result points at those
 * entries. The recharge cases replace PlayerModelServices::RequestCurrencyRefresh with a lambda
 * that counts its calls. It has to be in place before frames run, because the countdown started by
 * set-up reaches it from there. Sixty frames count as one second.
 */
#include "ModelFixture.h"

namespace {

TEST_F(ModelTest, FreshAccountFillsEveryFieldWithoutErrors) {
    model->SetupUserData(FreshAccount());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(model->Nickname, "Newcomer");
    EXPECT_EQ(model->Level, 1);
    EXPECT_EQ(model->CurrentExp, 0);
    EXPECT_EQ(model->DailyRewardNumber, -1);
    EXPECT_EQ(model->GrowQuestDay, 1);
    EXPECT_EQ(model->PvPPoint, 1000);
    // Asserted first so that the indexed read of the card on the next line does not run for a
    // missing id.
    ASSERT_EQ(model->HasCard.count(2000001), 1u);
    EXPECT_EQ(model->HasCard[2000001].MaxHp, 150);
    EXPECT_EQ(model->Decks[0], (std::vector<int>{2000001, 0, 0, 0, 0}));
    EXPECT_EQ(model->HasSkin[1][1], true);
    EXPECT_EQ(model->SkinName(), "Shaman_Basic_S1");
    EXPECT_EQ(model->DailyDungeonPlayCount, 3);
    ASSERT_TRUE(model->DailyQuest);
    EXPECT_EQ(model->DailyQuest->InfoData.size(), 3u);
    EXPECT_EQ(model->ShamanPassData.size(), 1u);
    EXPECT_EQ(model->InfiniteWaveData.size(), 1u);
    ASSERT_TRUE(model->DailySummon);
    EXPECT_EQ(model->DailySummon->Cards[1].ID, 2000002);
    ASSERT_TRUE(model->InfiniteWaveRankReward);
    ASSERT_TRUE(model->PVPRankRewardData);
    EXPECT_EQ(model->Currency.Gold, 1000);
    EXPECT_EQ(model->Currency.Cash(), 50);
    EXPECT_EQ(model->Currency.Heart, 30);
    EXPECT_EQ(model->Currency.PVPTicket, 5);
    ASSERT_TRUE(model->Recharge.Heart);
    EXPECT_EQ(model->Recharge.Heart->RechargeMax, 30);
    EXPECT_EQ(model->TutorialStep, TutorialStep::CreateID);
    EXPECT_EQ(model->RefreshTime, engine::DateTime::MinValue());
    EXPECT_EQ(model->CurrentStage(StageLevel::Easy), 1);
    EXPECT_FALSE(model->IsFirstFail);
    EXPECT_FALSE(model->IsBuyDailyPayPackage);
}

TEST_F(ModelTest, NoStatisticsKeepsTheModelDefaults) {
    CombinedPlayerData data = FreshAccount();
    data.Statistics.clear();
    model->SetupUserData(data);
    EXPECT_EQ(model->Level, 1);
    // Level 1 and DailyRewardNumber -1 also come out of a full record. CurrentExp (1 here, 0 with
    // statistics) and GrowQuestDay (10 here, 1 with statistics) are the values that tell the two
    // cases apart.
    EXPECT_EQ(model->CurrentExp, 1);
    EXPECT_EQ(model->DailyRewardNumber, -1);
    EXPECT_EQ(model->GrowQuestDay, 10);
    EXPECT_EQ(model->SpecialDailyReward, -1);
    EXPECT_FALSE(model->HasShamanPass);
}

TEST_F(ModelTest, MissingRequiredKeysLoadDefaultsAndLog) {
    CombinedPlayerData data = FreshAccount();
    for (const char* key : {"CardData", "Deck", "TalismanCount", "DailyQuest", "ShamanPassInfo"}) data.UserData.erase(key);
    // This key is present but holds no number. It ends like a missing one: the step falls back to
    // CreateID and an error names the key.
    data.UserData["TutorialNum"] = "not a number";
    data.RechargeTimes.erase("HE");
    // Starts at 7 so that the 0 expected below proves the load resets a field whose key is
    // missing, instead of leaving the old value.
    model->TalismanCount = 7;
    model->SetupUserData(data);
    EXPECT_TRUE(model->HasCard.empty());
    EXPECT_TRUE(model->Decks.empty());
    EXPECT_EQ(model->TalismanCount, 0);
    EXPECT_FALSE(model->DailyQuest);
    EXPECT_TRUE(model->ShamanPassData.empty());
    EXPECT_EQ(model->TutorialStep, TutorialStep::CreateID);
    // The recharge records load one by one: without "HE" the heart record stays empty while the
    // ticket record is still filled.
    EXPECT_FALSE(model->Recharge.Heart);
    EXPECT_TRUE(model->Recharge.PVPTicket);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"CardData\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"TutorialNum\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"HE\""));
    // The rest of the set-up still ran.
    EXPECT_EQ(model->Currency.Gold, 1000);
    // Runs frames while Recharge.Heart is empty, so the model's per-frame work has to cope with a
    // record that is not there.
    Frames(5);
}

TEST_F(ModelTest, OptionalKeyForms) {
    struct Case {
        const char* key;
        std::optional<std::string> text;
        bool firstFail;
        bool dailyPackage;
    };
    // The two flags read their text differently. A stored "0" makes IsFirstFail true, so there the
    // key's presence counts, while IsBuyDailyPayPackage is false for "0" and true for "2", so
    // there the number counts. The loop dereferences text unconditionally, so a new case must
    // supply one.
    for (const Case& c : {Case{"IsFirstFail", "0", true, false}, Case{"IsBuyDailyPayPackage", "0", false, false},
                          Case{"IsBuyDailyPayPackage", "2", false, true}}) {
        CombinedPlayerData data = FreshAccount();
        data.UserData[c.key] = *c.text;
        model->SetupUserData(data);
        EXPECT_EQ(model->IsFirstFail, c.firstFail) << c.key << " " << *c.text;
        EXPECT_EQ(model->IsBuyDailyPayPackage, c.dailyPackage) << c.key << " " << *c.text;
    }
    CombinedPlayerData data = FreshAccount();
    data.UserData.erase("DailyDungeonRemainCount");
    model->SetupUserData(data);
    // With the key gone the count comes from the game settings table, not from zero.
    EXPECT_EQ(model->DailyDungeonPlayCount, DataManager::GameSettings().DailyDungeonPlayCount);
}

TEST_F(ModelTest, HeldCompleteDailyShopIsNotReplaced) {
    DailySummonData held;
    held.FreeChest[1] = true;
    // A fresh record would put 2000002 in Cards[1], as the first test shows, so finding 3000001
    // after set-up means the held shop was kept.
    held.Cards[1] = {3000001, true, 1};
    model->DailySummon = held;
    model->SetupUserData(FreshAccount());
    EXPECT_EQ(model->DailySummon->Cards[1].ID, 3000001);
}

TEST_F(ModelTest, TripleSpeedFromInventory) {
    CombinedPlayerData data = FreshAccount();
    data.Inventory.push_back({"com.vellotrix.brackmoor.inapp.triplepackage", "i1", "x3"});
    model->SetupUserData(data);
    EXPECT_TRUE(model->HasTripleSpeed);
}

TEST_F(ModelTest, UnreadableCombinedJsonIsRefused) {
    // UserData is a number where an object of keys is expected. The JSON form of SetupUserData
    // answers this with false and a log entry, not with an exception.
    EXPECT_FALSE(model->SetupUserData(engine::Json::parse(R"({"InfoResultPayload": {"UserData": 3}})")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Combined player data"));
}

// ---- recharge ----

CombinedPlayerData WithHearts(int hearts, int seconds) {
    CombinedPlayerData data = FreshAccount();
    data.VirtualCurrency["HE"] = hearts;
    // Changes just the seconds of the existing "HE" record, so its RechargeMax stays at the fresh
    // account's 30. Hearts below 30 therefore count down and 30 hearts do not.
    data.RechargeTimes["HE"].SecondsToRecharge = seconds;
    return data;
}

TEST_F(ModelTest, FullHeartsCountNothingAndSendNothing) {
    int refreshes = 0;
    PlayerModelServices::RequestCurrencyRefresh = [&](const std::string&) {
        ++refreshes;
        return PendingCall<CombinedPlayerData>::Make();
    };
    // The record still carries 300 seconds, but 30 hearts equal RechargeMax, so the remaining time
    // reads 0 and no countdown starts.
    model->SetupUserData(WithHearts(30, 300));
    EXPECT_EQ(model->RemainHeartSec(), 0);
    Frames(120);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ModelTest, HeartCountdownOverAnHourRefreshesEachPeriod) {
    // The server answers each refresh with one more heart and a fresh 10-minute period.
    int hearts = 20;
    int refreshes = 0;
    PlayerModelServices::RequestCurrencyRefresh = [&](const std::string& id) {
        EXPECT_EQ(id, "P-FRESH-0001");
        ++refreshes;
        auto call = PendingCall<CombinedPlayerData>::Make();
        // The call is already finished when it is handed back, so the model must also accept a
        // result that was there before it began to wait.
        call->Finish(true, WithHearts(++hearts, 600));
        return call;
    };
    // Set before any refresh, because the request passes the model's ID on and the lambda above
    // compares it.
    model->ID = "P-FRESH-0001";
    model->SetupUserData(WithHearts(hearts, 600));
    EXPECT_FLOAT_EQ(model->RemainHeartSec(), 600);
    Frames(60 * 60);  // one minute
    EXPECT_NEAR(model->RemainHeartSec(), 540, 0.5);
    Frames(60 * 60 * 59);
    EXPECT_EQ(refreshes, 5);  // one per 10 minutes, the sixth still counting down
    // 20 hearts at the start plus one for each of the five refreshes.
    EXPECT_EQ(model->Currency.Heart, 25);
    EXPECT_GT(model->RemainHeartSec(), 0);
}

TEST_F(ModelTest, SecondSetUpDoesNotDoubleTheRechargeRoutines) {
    int refreshes = 0;
    PlayerModelServices::RequestCurrencyRefresh = [&](const std::string&) {
        ++refreshes;
        auto call = PendingCall<CombinedPlayerData>::Make();
        call->Finish(false);
        return call;
    };
    model->SetupUserData(WithHearts(10, 1));
    model->SetupUserData(WithHearts(10, 1));
    // After the failure at about 1 s the countdown starts again and would end near 2 s, outside
    // these 90 frames. A second set of routines left over from the first set-up would therefore
    // show up as a count of 2.
    Frames(90);  // 1.5 s: the 1-second countdown ran out once
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ModelTest, FailedRefreshRestartsFromTheHeldRecord) {
    int refreshes = 0;
    PlayerModelServices::RequestCurrencyRefresh = [&](const std::string&) {
        ++refreshes;
        auto call = PendingCall<CombinedPlayerData>::Make();
        call->Finish(false);
        return call;
    };
    model->SetupUserData(WithHearts(10, 2));
    Frames(60 * 3);
    EXPECT_EQ(refreshes, 1);
    // The 2-second countdown ends at about 2 s and the failed refresh starts it again from 2. At 3
    // s about 1 s is left, which is above 0.5, and the heart count is unchanged because no new
    // record arrived.
    EXPECT_GT(model->RemainHeartSec(), 0.5f);
    EXPECT_EQ(model->Currency.Heart, 10);
}

TEST_F(ModelTest, OwedChestsOfTheBackendReplaceTheHeldCounts) {
    CombinedPlayerData data = FreshAccount();
    data.UserData["PendingChests"] = R"({"104": 2, "106": 0})";
    // Covers the three outcomes: 104 goes from 1 to the record's 2, 106 is dropped because the
    // record says 0, and 110 stays because the record does not mention it.
    model->RemainChests = {{104, 1}, {106, 1}, {110, 1}};
    model->SetupUserData(data);
    EXPECT_EQ(model->RemainChests, (std::map<int, int>{{104, 2}, {110, 1}}));

    data.UserData["PendingChests"] = "not json";
    model->SetupUserData(data);
    EXPECT_EQ(model->RemainChests, (std::map<int, int>{{104, 2}, {110, 1}})) << "an unreadable record changes nothing";
}

}  // namespace
