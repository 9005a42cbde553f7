/*
 * Drives the start of a stage battle and the choice of a nickname through the backend's own call
 * interface, on both engines. The tables are loaded once for the suite; each test then gets the
 * battle functions, a guest player and a helper function that writes user data. Where a rule
 * depends on earlier play, the test first writes those records and then makes the call. A refused
 * battle start shows as an error code inside the function's result, a refused nickname in the
 * reply's own ok flag and error name.
 */
#include <string>

#include "BackendFixture.h"
#include "data/DataManager.h"
#include "server/BattleStartFunctions.h"
#include "server/Protocol.h"

// The backend calls that follow the game's tables: "StartStageBattle" and the nickname rule, over
// the sample tables.
class GameRuleCallsTest : public BackendFixture {
protected:
    static void SetUpTestSuite() {
        auto outcome = DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas");
        ASSERT_TRUE(outcome.ok) << outcome.Describe();
    }

    void SetUp() override {
        BackendFixture::SetUp();
        // A skip in the base set-up returns only from the base's function, so this one has to stop
        // by itself before it touches mServer.
        if (IsSkipped()) return;
        server::RegisterBattleStartFunctions(*mServer);
        // Test-only: writes user data as a later game action would.
        mServer->RegisterCloudFunction("Seed", [](server::CloudContext& ctx, const json& args) {
            // Values are stored as JSON text: a StageItem of {"1": 1} is written as that string,
            // and ReadItems below parses it back.
            for (const auto& [key, value] : args.items()) ctx.Player().SetUserData(key, value.dump());
            return server::CloudResult::Nothing();
        });
        mPlayer = Guest("device-1");
    }
    // Without items the call still carries itemList, as JSON null rather than an empty array.
    json Start(int stageId, json items = nullptr) {
        return Cloud(mPlayer, "StartStageBattle", {{"stageId", stageId}, {"itemList", items}});
    }
    static json Result(const json& reply) { return reply.at("data").at("FunctionResult"); }
    // A result without a code counts as 0, an accepted call. A reply with no FunctionResult throws
    // in Result instead, so it can't pass for an accepted one.
    static int GameErrorOf(const json& reply) { return Result(reply).value("cloudScriptErrorCode", 0); }
    int64_t Hearts() { return Call(mPlayer, "GetInventory")["data"]["VirtualCurrency"]["HE"]; }

    Player mPlayer;
};
BACKEND_TEST_ON_BOTH_ENGINES(GameRuleCallsTest);

TEST_P(GameRuleCallsTest, TheFirstStageCostsItsHeartsAndAnswersTheHeartsLeft) {
    int64_t before = Hearts();
    json reply = Start(1001);
    ASSERT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(GameErrorOf(reply), 0);
    EXPECT_EQ(Result(reply)["Heart"], before - 1);  // stage 1001 costs 1 heart
    EXPECT_EQ(Hearts(), before - 1);
}

TEST_P(GameRuleCallsTest, StagesOpenOneAfterAnotherOnEachDifficulty) {
    struct Case {
        const char* what;
        json records;
        int stageId;
        int error;
    };
    const Case cases[] = {
        {"unknown stage", json::object(), 999999, GameError::ERR_CHECK_PLAY_STAGE},
        {"stage 2 before stage 1 is cleared", json::object(), 1002, GameError::ERR_CHECK_PLAY_STAGE},
        {"stage 2 once stage 1 is cleared", {{"1001", {{"stageNum", 1}, {"starCount", 2}, {"level", 0}}}}, 1002, 0},
        {"stage 2 with stage 1 tried, not cleared",
         {{"1001", {{"stageNum", 1}, {"starCount", 0}, {"level", 0}, {"tryCount", 3}}}}, 1002,
         GameError::ERR_CHECK_PLAY_STAGE},
        {"normal stage 1 with nothing cleared on easy", json::object(), 2001, GameError::ERR_CHECK_PLAY_STAGE},
        {"normal stage 1 with easy still in chapter 1", {{"1001", {{"stageNum", 1}, {"starCount", 1}, {"level", 0}}}},
         2001, GameError::ERR_CHECK_PLAY_STAGE},
        {"normal stage 1 once easy reached chapter 2", {{"1026", {{"stageNum", 26}, {"starCount", 0}, {"level", 0}}}},
         2001, 0},
    };
    // One player runs through all cases, so each seed has to replace the list left by the one
    // before: the fourth case expects a refusal although the third had stored stage 1 with two
    // stars.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Cloud(mPlayer, "Seed", {{"CurrentStageList", c.records}})["ok"]);
        EXPECT_EQ(GameErrorOf(Start(c.stageId)), c.error);
    }
}

TEST_P(GameRuleCallsTest, TooFewHeartsRefusesAndTakesNothing) {
    ASSERT_TRUE(Cloud(mPlayer, "Seed", {{"StageItem", {{"1", 1}}}})["ok"]);
    int64_t hearts = Hearts();
    // Each start costs one heart, so as many starts as there are hearts end at exactly 0. They
    // name no items, which leaves the seeded item for the refused start.
    for (int64_t i = 0; i < hearts; ++i) ASSERT_EQ(GameErrorOf(Start(1001)), 0);
    ASSERT_EQ(Hearts(), 0);
    EXPECT_EQ(GameErrorOf(Start(1001, json::array({1}))), GameError::ERR_NOT_ENOUGH_HEART);
    // The item taken before the refusal went back with it.
    mServer->RegisterCloudFunction("ReadItems", [](server::CloudContext& ctx, const json&) {
        return server::CloudResult::Reply(json::parse(ctx.Player().UserData("StageItem").value_or("{}")));
    });
    EXPECT_EQ(Result(Cloud(mPlayer, "ReadItems"))["1"], 1);
}

TEST_P(GameRuleCallsTest, BattleItemsAreTakenOnceEachAndMustBeHeld) {
    ASSERT_TRUE(Cloud(mPlayer, "Seed", {{"StageItem", {{"1", 1}, {"2", 0}}}})["ok"]);
    // Item 2 is in the record with a count of 0, so being listed is not enough to use it.
    EXPECT_EQ(GameErrorOf(Start(1001, json::array({2}))), GameError::ERR_CHECK_CONDITION);
    json reply = Start(1001, json::array({1}));
    ASSERT_EQ(GameErrorOf(reply), 0);
    // The count drops from 1 to 0 and the key stays, so the same request right after is refused
    // like the one for item 2.
    EXPECT_EQ(Result(reply)["StageItem"]["1"], 0);
    EXPECT_EQ(GameErrorOf(Start(1001, json::array({1}))), GameError::ERR_CHECK_CONDITION);
}

TEST_P(GameRuleCallsTest, TheStoredDailyQuestsComeWithTheAnswer) {
    json quests = {{"chestId", 1}, {"info", json::array()}, {"totalPoint", 0}, {"freeUpdate", false}};
    ASSERT_TRUE(Cloud(mPlayer, "Seed", {{"DailyQuest", quests}})["ok"]);
    EXPECT_EQ(Result(Start(1001))["DailyQuest"], quests);
}

TEST_P(GameRuleCallsTest, NicknamesFollowTheGameRuleAndAreUnique) {
    // Sample limits: 2 to 12 characters.
    struct Case {
        std::string name;
        bool accepted;
    };
    // "abcdefghijklm" has 13 letters, one over the limit. "with space" and "admin" are within the
    // length limits, so their refusal has to come from other parts of the rule.
    const Case cases[] = {{"a", false}, {"abcdefghijklm", false}, {"with space", false}, {"admin", false},
                          {"\xEC\x83\xA4\xEB\xA8\xBC", true}, {"Shaman", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cloud(mPlayer, "Seed", {{"NicknameChangeCredit", 1}});   // renames after the first are paid
        json reply = Call(mPlayer, "CreateNickname", {{"DisplayName", c.name}});
        EXPECT_EQ(reply["ok"].get<bool>(), c.accepted) << reply.dump();
    }
    // The loop ends with the first player named Shaman; the second player's request for that name
    // relies on this.
    Player other = Guest("device-2");
    EXPECT_EQ(ErrorName(Call(other, "CreateNickname", {{"DisplayName", "Shaman"}})), "NameNotAvailable");
}
