/*
 * Runs small handlers on the server under test and checks what a cloud-function call promises its
 * sender: one run per call id, a full rollback on refusal or failure, and a reply that tells the
 * two apart. A handler is registered by name, a guest calls it through Cloud(), and the test then
 * compares the JSON reply, the stored balance and the counter mRuns. The counter lives in the
 * fixture and not in the database, so it also counts runs whose writes were undone; set against
 * the balance, it shows whether a call was replayed, repeated or rolled back.
 */
#include <stdexcept>

#include "BackendFixture.h"
#include "server/Database.h"
#include "server/Protocol.h"

// Functions a later game action would look like: they spend, grant and refuse.
class CloudFunctionTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it is checked again before
        // the server and the player are used.
        if (IsSkipped()) return;
        Register();
        mPlayer = Guest("device-1");
    }
    // Kept apart from SetUp because a test that calls Start() again has to repeat it before its
    // next call. The counting handlers capture the fixture, so they may run only while it is
    // alive.
    void Register() {
        mServer->RegisterCloudFunction("GrantGold", [this](server::CloudContext& ctx, const json& args) {
            ++mRuns;
            // The reply carries the balance after the grant, not the amount. A second real run of
            // a 30 gold grant therefore answers 60, while a replayed one still answers 30. A
            // missing amount counts as 0.
            int64_t total = ctx.Player().AddCurrency("GO", args.value("amount", 0));
            ctx.Player().SetUserData("LastGrant", std::to_string(mRuns));
            return server::CloudResult::Reply({{"Gold", total}});
        });
        mServer->RegisterCloudFunction("BuyWithGold", [this](server::CloudContext& ctx, const json&) {
            ++mRuns;
            // Both writes come before the spend so that a refusal leaves something to undo. With
            // the spend first, the rollback test would pass even if nothing were rolled back.
            ctx.Player().SetUserData("Bought", "yes");
            ctx.Player().SetStatistic("PlayerLevel", 9);
            if (!ctx.Player().TrySpendCurrency("GO", 50)) return server::CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);
            return server::CloudResult::Reply({{"Gold", ctx.Player().Currency("GO")}});
        });
        // The return type is written out because the body only throws: it would be deduced as
        // void, which does not convert to a CloudResult.
        mServer->RegisterCloudFunction("Explode", [this](server::CloudContext& ctx, const json&) -> server::CloudResult {
            ++mRuns;
            // The gold has to disappear with the rollback, while the log line after it has to
            // reach the caller in the reply.
            ctx.Player().AddCurrency("GO", 1000);
            ctx.Log("about to fail");
            throw std::runtime_error("broken handler");
        });
        mServer->RegisterCloudFunction("Quiet", [](server::CloudContext&, const json&) {
            return server::CloudResult::Nothing();
        });
    }
    // Asks through a separate GetInventory call, so it sees the balance that was stored and not a
    // handler's own view of it.
    int64_t Gold() { return Call(mPlayer, "GetInventory")["data"]["VirtualCurrency"]["GO"]; }

    Player mPlayer;
    int mRuns = 0;
};
BACKEND_TEST_ON_BOTH_ENGINES(CloudFunctionTest);

TEST_P(CloudFunctionTest, AReSentCallRunsOnceAndGetsTheSameReply) {
    json first = Cloud(mPlayer, "GrantGold", {{"amount", 30}}, "grant-1");
    ASSERT_TRUE(first["ok"]) << first.dump();
    // A new guest holds no gold, so the total equals the 30 just granted.
    EXPECT_EQ(first["data"]["FunctionResult"], (json{{"Gold", 30}}));
    EXPECT_TRUE(first["data"]["Error"].is_null());

    json again = Cloud(mPlayer, "GrantGold", {{"amount", 30}}, "grant-1");
    // The whole reply is compared. A second run would have answered 60 gold, so equality already
    // shows a replay, and the counter and the balance confirm it.
    EXPECT_EQ(again, first);
    EXPECT_EQ(mRuns, 1);
    EXPECT_EQ(Gold(), 30);

    // The same function and arguments under a new id are a new call: 30 + 30 = 60.
    Cloud(mPlayer, "GrantGold", {{"amount", 30}}, "grant-2");
    EXPECT_EQ(mRuns, 2);
    EXPECT_EQ(Gold(), 60);
}

TEST_P(CloudFunctionTest, TheReplyCacheOutlivesARestartAndIsPerAccount) {
    json first = Cloud(mPlayer, "GrantGold", {{"amount", 5}}, "same-id");
    Start();
    // The handlers have to be registered again after a start, but the cached reply does not depend
    // on them: it comes from storage, and the counter stays at 1.
    Register();
    EXPECT_EQ(Cloud(mPlayer, "GrantGold", {{"amount", 5}}, "same-id"), first);
    EXPECT_EQ(mRuns, 1);

    // another player's call may carry the same id
    Player other = Guest("device-2");
    // The id is looked up per account, so for this player it is unused and the handler runs a
    // second time.
    EXPECT_TRUE(Cloud(other, "GrantGold", {{"amount", 5}}, "same-id")["ok"]);
    EXPECT_EQ(mRuns, 2);
}

TEST_P(CloudFunctionTest, ACallIdReusedForAnotherCallIsRefused) {
    Cloud(mPlayer, "GrantGold", {{"amount", 5}}, "id-1");
    // An id stands for one particular call. Sent with another function it neither replays the
    // grant's reply nor runs the purchase, so the counter stays at 1.
    json reply = Cloud(mPlayer, "BuyWithGold", json::object(), "id-1");
    EXPECT_EQ(ErrorName(reply), "CallIdReused");
    EXPECT_EQ(mRuns, 1);
}

TEST_P(CloudFunctionTest, AGameErrorRollsBackTheHandlersWritesAndIsJudgedAgainWhenSentAgain) {
    json reply = Cloud(mPlayer, "BuyWithGold", json::object(), "buy-1");
    ASSERT_TRUE(reply["ok"]) << reply.dump();
    // A game error is a normal answer: ok is true, and the code, 50003 for too little gold, sits
    // in FunctionResult instead of in Error.
    EXPECT_EQ(reply["data"]["FunctionResult"], (json{{"cloudScriptErrorCode", 50003}, {"stack", 1}}));

    json combined = Call(mPlayer, "Combine",
                         {{"InfoRequestParameters", {{"GetUserData", true}, {"GetPlayerStatistics", true}}}});
    // The handler had set "Bought" and "PlayerLevel" before it was refused, so the empty object
    // and the empty array show that both writes were undone.
    EXPECT_EQ(combined["data"]["InfoResultPayload"]["UserData"], json::object());
    EXPECT_EQ(combined["data"]["InfoResultPayload"]["PlayerStatistics"], json::array());

    // The refusal changed nothing and is not kept: the same call id runs again.
    EXPECT_EQ(Cloud(mPlayer, "BuyWithGold", json::object(), "buy-1"), reply);
    EXPECT_EQ(mRuns, 2);
    EXPECT_EQ(RowCount("reply_cache"), 0u);

    // 80 gold makes the purchase possible, and the same id "buy-1" now goes through: 80 - 50 = 30.
    Cloud(mPlayer, "GrantGold", {{"amount", 80}});
    json bought = Cloud(mPlayer, "BuyWithGold", json::object(), "buy-1");
    EXPECT_EQ(bought["data"]["FunctionResult"], (json{{"Gold", 30}}));
    // Once it went through, it is answered from the cache and spends once.
    EXPECT_EQ(Cloud(mPlayer, "BuyWithGold", json::object(), "buy-1"), bought);
    EXPECT_EQ(Gold(), 30);
}

TEST_P(CloudFunctionTest, AFailingHandlerRollsBackAndMayBeSentAgain) {
    json reply = Cloud(mPlayer, "Explode", json::object(), "boom");
    ASSERT_TRUE(reply["ok"]);
    // A thrown exception also leaves ok true. It differs from a game error in that FunctionResult
    // is null and Error is filled.
    EXPECT_TRUE(reply["data"]["FunctionResult"].is_null());
    EXPECT_EQ(reply["data"]["Error"]["Error"], "CloudScriptException");
    EXPECT_EQ(reply["data"]["Logs"][0]["Message"], "about to fail");
    EXPECT_EQ(Gold(), 0);
    Cloud(mPlayer, "Explode", json::object(), "boom");
    // The failure was not cached under "boom", so the second call reaches the handler again.
    EXPECT_EQ(mRuns, 2);
}

// On PostgreSQL a handler's statement fails with a serialization failure when another process's
// transaction wins; the whole call runs again and answers, and the lost run keeps nothing.
TEST_P(CloudFunctionTest, AHandlerWhoseTransactionLosesToAnotherRunsAgainAndAnswers) {
    mServer->RegisterCloudFunction("LoseOnce", [this](server::CloudContext& ctx, const json&) -> server::CloudResult {
        ctx.Player().AddCurrency("GO", 10);
        // The counter is not part of the transaction, so it survives the lost run: run 1 throws
        // and run 2 sees 2 and answers. A counter kept in the player's data would be rolled back
        // too, and each run would throw again.
        if (++mRuns == 1) throw server::TransactionConflict("could not serialize access");
        return server::CloudResult::Reply({{"Gold", ctx.Player().Currency("GO")}});
    });
    json reply = Cloud(mPlayer, "LoseOnce", json::object(), "lose-once");
    ASSERT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_TRUE(reply["data"]["Error"].is_null()) << reply.dump();
    // 10 and not 20: the gold of the lost run went with its transaction.
    EXPECT_EQ(reply["data"]["FunctionResult"], (json{{"Gold", 10}}));
    EXPECT_EQ(mRuns, 2);
    EXPECT_EQ(Gold(), 10);
}

TEST_P(CloudFunctionTest, AnUnknownFunctionIsAScriptErrorNotACrash) {
    json reply = Cloud(mPlayer, "NoSuchFunction");
    ASSERT_TRUE(reply["ok"]);
    EXPECT_TRUE(reply["data"]["FunctionResult"].is_null());
    EXPECT_EQ(reply["data"]["Error"]["Error"], "CloudScriptNotFound");
    EXPECT_EQ(reply["data"]["FunctionName"], "NoSuchFunction");
}

TEST_P(CloudFunctionTest, AFunctionWithNothingToSayAnswersAnEmptyObject) {
    json reply = Cloud(mPlayer, "Quiet");
    ASSERT_TRUE(reply["ok"]);
    // Nothing() reaches the caller as an empty object. A null FunctionResult is what the failed
    // calls above carry, so the two can be told apart.
    EXPECT_EQ(reply["data"]["FunctionResult"], json::object());
    EXPECT_TRUE(reply["data"]["Error"].is_null());
}

TEST_P(CloudFunctionTest, StoreRefusesAmountsTheRulesDoNotAllow) {
    mServer->RegisterCloudFunction("Negative", [](server::CloudContext& ctx, const json& args) {
        // The handler checks nothing itself, so the refusal comes from the store, as an exception
        // that the call reports as CloudScriptException.
        ctx.Player().AddCurrency(args.at("code").get<std::string>(), args.at("amount").get<int64_t>());
        return server::CloudResult::Nothing();
    });
    EXPECT_EQ(Cloud(mPlayer, "Negative", {{"code", "GO"}, {"amount", -5}})["data"]["Error"]["Error"],
              "CloudScriptException");
    EXPECT_EQ(Cloud(mPlayer, "Negative", {{"code", "XX"}, {"amount", 5}})["data"]["Error"]["Error"],
              "CloudScriptException");
    EXPECT_EQ(Gold(), 0);
}

TEST_P(CloudFunctionTest, HandlersReachOtherPlayersAndTitleData) {
    Player other = Guest("device-2");
    Call(other, "CreateNickname", {{"DisplayName", "Rival"}});
    mServer->SetTitleData("Season", "3");
    mServer->RegisterCloudFunction("Peek", [](server::CloudContext& ctx, const json& args) {
        auto them = ctx.OtherPlayer(args.at("Id").get<std::string>());
        // A player who is not found becomes a game error, seen below as code 50019, and the store
        // is not dereferenced.
        if (!them) return server::CloudResult::Error(GameError::ERR_CHECK_CONDITION);
        them->SetUserData("Seen", "1");
        return server::CloudResult::Reply({{"season", ctx.TitleData("Season").value_or("")},
                                           {"gold", them->Currency("GO")}});
    });
    json reply = Cloud(mPlayer, "Peek", {{"Id", other.id}});
    EXPECT_EQ(reply["data"]["FunctionResult"], (json{{"season", "3"}, {"gold", 0}}));
    EXPECT_EQ(Cloud(mPlayer, "Peek", {{"Id", "0000000000000000"}})["data"]["FunctionResult"]["cloudScriptErrorCode"],
              50019);
}

// A call reads each record once and keeps its parsed JSON: its reads must still follow its own
// writes, a value handed out stays as it was, and the next call reads what was stored.
TEST_P(CloudFunctionTest, AHandlersReadsFollowItsOwnWrites) {
    // The handler runs inside this process before Cloud() returns, so the expectations in it count
    // for this test.
    mServer->RegisterCloudFunction("Records", [](server::CloudContext& ctx, const json&) {
        server::PlayerStore& player = ctx.Player();
        player.SetUserData("Cards", R"({"1":{"CardPiece":2}})");
        // held stands for a value read early in the call. The writes below must replace the record
        // and leave this value alone, so it still shows 2 after the record has moved on to 5.
        auto held = player.UserDataParsed("Cards");
        EXPECT_EQ((*held)["1"]["CardPiece"], 2);

        // Taking the record gives the handler a value of its own. Changing it to 5 must not show
        // in the next read, which still finds 2 until SetUserDataJson stores the change.
        json cards = *player.TakeUserDataJson("Cards");   // handed over, then read again
        cards["1"]["CardPiece"] = 5;
        EXPECT_EQ((*player.UserDataParsed("Cards"))["1"]["CardPiece"], 2);
        player.SetUserDataJson("Cards", cards);
        EXPECT_EQ((*held)["1"]["CardPiece"], 2);
        EXPECT_EQ((*player.UserDataParsed("Cards"))["1"]["CardPiece"], 5);
        // The text form and the parsed form have to agree after a JSON write.
        EXPECT_EQ(*player.UserData("Cards"), cards.dump());

        // Any text may be stored. Only the parsed reads mind: one gives a null pointer and the
        // other an empty result, and neither throws.
        player.SetUserData("Cards", "not json");
        EXPECT_EQ(player.UserDataParsed("Cards"), nullptr);
        EXPECT_FALSE(player.TakeUserDataJson("Cards"));
        player.SetUserData("Gone", "[1]");
        player.RemoveUserData("Gone");
        EXPECT_FALSE(player.UserData("Gone"));
        EXPECT_EQ(player.UserDataParsed("Gone"), nullptr);
        // The player's own records are reached through the call's store only.
        EXPECT_FALSE(ctx.OtherPlayer(player.PlayerId()));
        // The last write of the call is the one that is kept. It replaces the text that was no
        // JSON, and ReadCards, which dereferences the parsed record unchecked, depends on that.
        player.SetUserDataJson("Cards", {{"1", {{"CardPiece", 7}}}});
        return server::CloudResult::Nothing();
    });
    mServer->RegisterCloudFunction("ReadCards", [](server::CloudContext& ctx, const json&) {
        return server::CloudResult::Reply(*ctx.Player().UserDataParsed("Cards"));
    });
    Cloud(mPlayer, "Records");
    EXPECT_EQ(Cloud(mPlayer, "ReadCards")["data"]["FunctionResult"], (json{{"1", {{"CardPiece", 7}}}}));
}
