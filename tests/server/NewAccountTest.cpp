/*
 * Checks the life of a new account over its first calls: the records InitializedUser creates, the
 * versions and maintenance flag it answers, the tutorial steps and the price of a new nickname.
 * The tests call InitializedUser before they look at or change an account, since that call fills
 * the records they read. Replies are then compared with the stored user data, read one record at a
 * time or as the combined payload.
 */
#include "AccountFixture.h"
#include "server/Clock.h"

class NewAccountTest : public AccountFixture {};
BACKEND_TEST_ON_BOTH_ENGINES(NewAccountTest);

TEST_P(NewAccountTest, TheFirstCallSetsUpEveryRecordTheGameReads) {
    json answer = Run("InitializedUser");
    EXPECT_EQ(answer["time"], server::FormatIsoUtc(kNoon));
    EXPECT_EQ(answer["aos_version"], "1.0.0");
    EXPECT_EQ(answer["ios_version"], "1.0.0");
    EXPECT_EQ(answer["isTester"], false);
    EXPECT_EQ(answer["gameInspectioning"], false);

    // Read after InitializedUser, so the payload shows what that single call stored.
    json payload = Combined()["InfoResultPayload"];
    for (const char* key :
         {"SkinID", "TalismanCount", "TutorialNum", "NewGetCardCount", "CardData", "Deck", "CurrentStageList",
          "AccrueGetData", "DailyQuest", "ShamanPassInfo", "InfiniteWaveInfo", "DailyDungeonRemainCount",
          "CurrentReverseList", "HiddenStore", "StageItem", "AdsTime", "ShamanUpgradeData", "AchievementData",
          "InfiniteWaveRankReward", "PVPRecord", "BellItemBuyList", "GrowQuestData", "GrowQuestSpecialData",
          "DailySummon", "PVPRankReward"})
        EXPECT_TRUE(payload["UserData"].contains(key)) << key;
    EXPECT_FALSE(payload["UserData"].contains("IsFirstFail"));   // its presence would mean the gift was given
    EXPECT_EQ(payload["PlayerStatistics"].size(), 12u);
    EXPECT_EQ(payload["UserVirtualCurrency"],
              (json{{"GO", 1000}, {"FC", 50}, {"PC", 0}, {"HE", 30}, {"UB", 0}, {"HB", 0}, {"PV", 5}}));

    // The tutorial plays deck 0 as Attacker, Tanker, Helper, a skill and a ground skill.
    EXPECT_EQ(UserData("Deck"), (json{{"0", {2000001, 1000001, 3000001, 1002, 1003}},
                                      {"1", {0, 0, 0, 0, 0}},
                                      {"2", {0, 0, 0, 0, 0}}}));
    // The five cards owned are the five of deck 0, all at their starting values.
    json cards = UserData("CardData");
    EXPECT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards["2000001"], (json{{"Damage", 22}, {"CardPiece", 0}, {"Hp", 150}, {"Level", 1}, {"Id", 2000001}}));
    EXPECT_EQ(cards["1003"]["Damage"], 50);
    EXPECT_EQ(UserData("SkinID"), (json{{"1", {{"1", true}}}}));

    json quest = UserData("DailyQuest");
    EXPECT_EQ(quest["chestId"], 121);   // the quest chest needing the fewest points
    EXPECT_EQ(quest["info"].size(), 5u);
    EXPECT_EQ(quest["totalPoint"], 0);
    // These records hold one entry per table row, so their sizes are compared with the tables and
    // not with fixed numbers.
    EXPECT_EQ(UserData("ShamanPassInfo").size(), DataManager::ShamanPasses().size());
    EXPECT_EQ(UserData("InfiniteWaveInfo").size(), DataManager::InfiniteWaves().size());
    EXPECT_EQ(UserData("GrowQuestData").size(), DataManager::GrowQuests().size());
    EXPECT_EQ(UserData("GrowQuestSpecialData").size(), 5u);
    json achievements = UserData("AchievementData");
    EXPECT_TRUE(achievements.contains("1001"));
    EXPECT_FALSE(achievements.contains("1002"));   // unlocked by 1001
    json shop = UserData("DailySummon")["DailySummon"];
    EXPECT_EQ(shop["freeChest"], (json{{"102", false}}));
    EXPECT_EQ(shop["cards"].size(), 6u);
}

// Setting up an account is idempotent: a repeated InitializedUser answers the new time but
// rewrites no record, so progress such as the tutorial step survives it.
TEST_P(NewAccountTest, LaterCallsChangeNothing) {
    Run("InitializedUser");
    Run("UpdateTutorial");
    Run("UpdateInit");
    auto state = [this] {
        json payload = Combined()["InfoResultPayload"];
        payload.erase("UserVirtualCurrencyRechargeTimes");   // a full wallet's clock reads now
        return payload;
    };
    // Taken after UpdateTutorial and UpdateInit, so a second call that reset their results to the
    // starting values would show up as a difference.
    json before = state();
    mClock->Advance(std::chrono::seconds(30));
    json again = Run("InitializedUser");
    EXPECT_EQ(again["time"], server::FormatIsoUtc(kNoon + 30));
    EXPECT_TRUE(state() == before);
}

TEST_P(NewAccountTest, MaintenanceIsToldToAllButTesters) {
    // The tester's account is made first because its id has to go into the config the server is
    // restarted with.
    Player tester = Guest("device-tester");
    server::TitleConfig config = Config();
    config.testerIds = {tester.id};
    config.androidMinimumVersion = "1.2.0";
    Restart(config);

    struct Case {
        const char* flag;
        bool playerSees;
    };
    // Only the exact text "TRUE" turns maintenance on; "true" in lower case counts as off. The
    // flag is changed on the running server, so it is read anew for each call.
    for (Case c : {Case{"TRUE", true}, Case{"true", false}, Case{"FALSE", false}}) {
        mServer->SetTitleData("GameInspectioning", c.flag);
        json answer = Run("InitializedUser");
        EXPECT_EQ(answer["gameInspectioning"], c.playerSees) << c.flag;
        EXPECT_EQ(answer["isTester"], false);
        EXPECT_EQ(answer["aos_version"], "1.2.0");
        json testers = Result(Cloud(tester, "InitializedUser"));
        EXPECT_EQ(testers["gameInspectioning"], false) << c.flag;
        EXPECT_EQ(testers["isTester"], true);
    }
}

// The stored step alone decides the next one: the 7 sent is ignored and the answers run 1, 2, 3 up
// to kLastTutorialStep. One more call stays at the last step.
TEST_P(NewAccountTest, TheTutorialAdvancesOneStepPerCallUpToTheLast) {
    Run("InitializedUser");
    for (int expected = 1; expected <= server::kLastTutorialStep; ++expected) {
        // whatever the game might send, the server decides the step
        EXPECT_EQ(Run("UpdateTutorial", {{"Tutorial", 7}}), (json{{"Tutorial", expected}}));
    }
    EXPECT_EQ(Run("UpdateTutorial")["Tutorial"], server::kLastTutorialStep);
    EXPECT_EQ(UserData("TutorialNum"), server::kLastTutorialStep);
}

TEST_P(NewAccountTest, AReSentTutorialCallAdvancesOnce) {
    Run("InitializedUser");
    // Both calls carry the id "tutorial-1", so the second gets the first one's reply back and the
    // step stays at 1. With a new id it would advance to 2.
    json first = Cloud(mPlayer, "UpdateTutorial", json::object(), "tutorial-1");
    EXPECT_EQ(Cloud(mPlayer, "UpdateTutorial", json::object(), "tutorial-1"), first);
    EXPECT_EQ(UserData("TutorialNum"), 1);
}

TEST_P(NewAccountTest, ANicknameChangeCostsFreeGemsFirstThenPaidAndIsRefusedWhenShort) {
    Run("InitializedUser");
    // The first name is set before the gems are, so the later CreateNickname call is a rename.
    ASSERT_TRUE(Call(mPlayer, "CreateNickname", {{"DisplayName", "Named"}})["ok"]);
    const int price = DataManager::GameSettings().NicknameChangePrice;
    // The free gems are set to price - 1 below, which would be negative for a price of 0.
    ASSERT_GT(price, 0);
    // Leaves the free gems one short, so a change must draw on both currencies. With a price of
    // 100, the wallet holds 99 free and 5 paid gems; the change takes all 99 and one paid gem,
    // leaving 0 and 4.
    mServer->RegisterCloudFunction("TestSetGems", [price](server::CloudContext& ctx, const json&) {
        ctx.Player().SetCurrency("FC", price - 1);
        ctx.Player().SetCurrency("PC", 5);
        return server::CloudResult::Reply(json::object());
    });
    Run("TestSetGems");
    json paid = Run("ChangeNickname");
    EXPECT_EQ(paid, (json{{"FreeCash", 0}, {"PayCash", 4}}));
    // The paid change is spent by a rename; the next change is paid again.
    ASSERT_TRUE(Call(mPlayer, "CreateNickname", {{"DisplayName", "Renamed"}})["ok"]);

    // Only the 4 paid gems are left, so this refusal relies on a table price above 4.
    json refused = Cloud(mPlayer, "ChangeNickname");
    EXPECT_EQ(refused["data"]["FunctionResult"]["cloudScriptErrorCode"], GameError::ERR_NOT_ENOUGH_GEM);
    EXPECT_EQ(Currency("PC"), 4);  // nothing spent by the refusal
}
