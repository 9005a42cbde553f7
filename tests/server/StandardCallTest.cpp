/*
 * Exercises the backend's built-in account calls, such as login data, display names, title data,
 * coupons and inventory, as opposed to the game's own cloud functions. SetUp registers small cloud
 * functions that put the player into a known state, and creates one guest; a test runs those
 * through Cloud and then sends the call under test through Call. A reply carries ok and data on
 * success, and ErrorName gives the name of the refusal otherwise. Because the clock is the
 * fixture's own, recharge times can be checked to the second.
 */
#include "BackendFixture.h"
#include "data/DataManager.h"
#include "server/AccountFunctions.h"

class StandardCallTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // GTEST_SKIP in the base leaves only the base function, so this one has to stop by itself.
        if (IsSkipped()) return;
        // Gives each kind of player state a recognisable value. Spending 2 hearts matters most: it
        // takes the balance below its maximum, which sets the recharge running.
        mServer->RegisterCloudFunction("Seed", [](server::CloudContext& ctx, const json&) {
            ctx.Player().SetUserData("TutorialNum", "3");
            ctx.Player().SetUserData("Deck", R"({"0":[1,2,3]})");
            ctx.Player().SetStatistic("PlayerLevel", 4);
            ctx.Player().TrySpendCurrency("HE", 2);
            return server::CloudResult::Nothing();
        });
        // A paid nickname change, as "ChangeNickname" leaves it: a named account renames with one.
        mServer->RegisterCloudFunction("PayRename", [](server::CloudContext& ctx, const json&) {
            ctx.Player().SetUserData(server::kNicknameCredit, "1");
            return server::CloudResult::Nothing();
        });
        mPlayer = Guest("device-1");
    }
    // Requests each part the first Combine test checks and names the player's own id, which is the
    // only account the call accepts.
    json AllParts() const {
        return {{"PlayFabId", mPlayer.id},
                {"InfoRequestParameters",
                 {{"GetUserAccountInfo", true}, {"GetUserInventory", true}, {"GetUserVirtualCurrency", true},
                  {"GetUserData", true}, {"GetPlayerStatistics", true}, {"GetPlayerProfile", true}}}};
    }
    Player mPlayer;
};
BACKEND_TEST_ON_BOTH_ENGINES(StandardCallTest);

TEST_P(StandardCallTest, CombineGivesThePartsTheLoginAsksFor) {
    Cloud(mPlayer, "Seed");
    // Must come after Seed, since the recharge counts from the moment the hearts were spent.
    mClock->Advance(std::chrono::seconds(100));
    json reply = Call(mPlayer, "Combine", AllParts());
    ASSERT_TRUE(reply["ok"]) << reply.dump();
    const json& payload = reply["data"]["InfoResultPayload"];
    EXPECT_EQ(reply["data"]["PlayFabId"], mPlayer.id);
    EXPECT_EQ(payload["AccountInfo"]["PlayFabId"], mPlayer.id);
    EXPECT_EQ(payload["AccountInfo"]["CustomIdInfo"]["CustomId"], "device-1");
    EXPECT_EQ(payload["UserInventory"], json::array());
    EXPECT_EQ(payload["UserVirtualCurrency"],
              (json{{"GO", 0}, {"FC", 0}, {"PC", 0}, {"HE", 28}, {"UB", 0}, {"HB", 0}, {"PV", 5}}));
    const json& hearts = payload["UserVirtualCurrencyRechargeTimes"]["HE"];
    EXPECT_EQ(hearts["RechargeMax"], 30);
    // A heart takes 600 seconds, of which 100 have passed. The balance is therefore still 30 - 2 =
    // 28 above.
    EXPECT_EQ(hearts["SecondsToRecharge"], 500);
    // Nothing was spent from this currency, so it has no recharge under way and reports 0.
    EXPECT_EQ(payload["UserVirtualCurrencyRechargeTimes"]["PV"]["SecondsToRecharge"], 0);
    EXPECT_EQ(payload["UserData"]["TutorialNum"]["Value"], "3");
    // User data is text to the backend: the value comes back character for character, not as a
    // parsed object.
    EXPECT_EQ(payload["UserData"]["Deck"]["Value"], R"({"0":[1,2,3]})");
    EXPECT_EQ(payload["PlayerStatistics"],
              (json::array({{{"StatisticName", "PlayerLevel"}, {"Value", 4}, {"Version", 0}}})));
    // No name has been set yet, so the profile is compared whole and has no DisplayName member.
    EXPECT_EQ(payload["PlayerProfile"], (json{{"PlayerId", mPlayer.id}}));
}

TEST_P(StandardCallTest, CombineAsksOnlyForWhatItNamesAndOnlyForTheOwnAccount) {
    // No PlayFabId is given, and the call falls back to the caller's own account.
    json currencies = Call(mPlayer, "Combine", {{"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}});
    const json& payload = currencies["data"]["InfoResultPayload"];
    EXPECT_TRUE(payload.contains("UserVirtualCurrency"));
    EXPECT_FALSE(payload.contains("UserData"));
    EXPECT_FALSE(payload.contains("AccountInfo"));

    Player other = Guest("device-2");
    // Both calls that accept an account id refuse a foreign one, even though the account exists.
    EXPECT_EQ(ErrorName(Call(mPlayer, "Combine", {{"PlayFabId", other.id}})), "NotAuthorized");
    EXPECT_EQ(ErrorName(Call(mPlayer, "GetAccountInfo", {{"PlayFabId", other.id}})), "NotAuthorized");
}

TEST_P(StandardCallTest, DisplayNamesAreUniqueIgnoringCase) {
    Player other = Guest("device-2");
    // The first naming needs no credit; the later ones by this player each get one from PayRename
    // beforehand.
    json set = Call(mPlayer, "CreateNickname", {{"DisplayName", "Shaman"}});
    ASSERT_TRUE(set["ok"]) << set.dump();
    EXPECT_EQ(set["data"]["DisplayName"], "Shaman");

    for (const char* taken : {"Shaman", "SHAMAN", "shaman"}) {
        json reply = Call(other, "CreateNickname", {{"DisplayName", taken}});
        EXPECT_EQ(ErrorName(reply), "NameNotAvailable") << taken;
    }
    Cloud(mPlayer, "PayRename");
    // The name is taken, but by the caller, so the uniqueness check has to leave the asking
    // account out.
    EXPECT_TRUE(Call(mPlayer, "CreateNickname", {{"DisplayName", "Shaman"}})["ok"]);
    Cloud(mPlayer, "PayRename");
    EXPECT_TRUE(Call(mPlayer, "CreateNickname", {{"DisplayName", "ShamanKing"}})["ok"]);
    // the old name is free again
    EXPECT_TRUE(Call(other, "CreateNickname", {{"DisplayName", "shaman"}})["ok"]);

    // Read back through the login call, so the rename is seen in stored data and not just in its
    // own reply.
    json profile = Call(mPlayer, "Combine", {{"InfoRequestParameters", {{"GetPlayerProfile", true}}}});
    EXPECT_EQ(profile["data"]["InfoResultPayload"]["PlayerProfile"]["DisplayName"], "ShamanKing");
}

TEST_P(StandardCallTest, DisplayNamesMustBeOneToTwentyFiveCharacters) {
    // A backend with the game's tables applies the game's tighter rule (GameRuleCallsTest); this
    // process may have loaded them for an earlier suite.
    if (DataManager::HasData()) GTEST_SKIP() << "the game tables are loaded in this process";
    // In turn: no characters, one too many, a control character, and bytes that are not valid
    // UTF-8.
    for (const std::string& bad : {std::string(""), std::string(26, 'a'), std::string("tab\there"),
                                   std::string("\xff\xfe")}) {
        EXPECT_EQ(ErrorName(Call(mPlayer, "CreateNickname", {{"DisplayName", bad}})), "InvalidParams");
    }
    // The upper bound itself is accepted. This also names the account, which matters for the
    // rename below.
    EXPECT_TRUE(Call(mPlayer, "CreateNickname", {{"DisplayName", std::string(25, 'a')}})["ok"]);
    // 25 Hangul syllables are 75 bytes but 25 characters
    std::string hangul;
    for (int i = 0; i < 25; ++i) hangul += "\xea\xb0\x80";
    // The account was named just above, so without this credit the next call would not be judged
    // on length alone.
    Cloud(mPlayer, "PayRename");
    EXPECT_TRUE(Call(mPlayer, "CreateNickname", {{"DisplayName", hangul}})["ok"]);
}

TEST_P(StandardCallTest, TitleDataGivesTheKeysAskedFor) {
    server::TitleConfig config = server::TitleConfig::Defaults();
    config.titleData = {{"GameInspectTime", "2024-05-01T10:00:00Z"}, {"GameInspectioning", "FALSE"},
                        {"ShamanPassInitTime", "2024-06-01T00:00:00Z"}};
    // Starts the backend again with this configuration; the player made in SetUp is still used for
    // the calls that follow.
    Start(config);
    json reply = Call(mPlayer, "GetTitleData", {{"Keys", {"GameInspectTime", "GameInspectioning", "Missing"}}});
    // The unknown key is left out of the reply, neither sent as null nor treated as an error.
    EXPECT_EQ(reply["data"]["Data"], (json{{"GameInspectTime", "2024-05-01T10:00:00Z"}, {"GameInspectioning", "FALSE"}}));
    // With no Keys member the call returns every entry, here the three configured above.
    EXPECT_EQ(Call(mPlayer, "GetTitleData")["data"]["Data"].size(), 3u);
    // Changed on the running server: the next read must show it without a restart.
    mServer->SetTitleData("GameInspectioning", "TRUE");
    EXPECT_EQ(Call(mPlayer, "GetTitleData", {{"Keys", {"GameInspectioning"}}})["data"]["Data"]["GameInspectioning"],
              "TRUE");
}

TEST_P(StandardCallTest, ACouponPutsItsItemInTheInventoryOncePerPlayer) {
    mServer->AddCoupon({"WELCOME", "coupon.welcome", "Welcome", 0});
    // The last field limits redemptions over all players. With 1 the coupon is spent after one
    // use, while the 0 above lets both players redeem theirs.
    mServer->AddCoupon({"ONCE", "coupon.once", "Once", 1});
    mServer->RegisterCloudFunction("GrantTriple", [](server::CloudContext& ctx, const json&) {
        ctx.Player().GrantItem("triplepackage", "Triple");
        return server::CloudResult::Nothing();
    });
    // Granted before the coupon, so that the inventory holds an older item and its order can be
    // tested.
    Cloud(mPlayer, "GrantTriple");

    json redeemed = Call(mPlayer, "RedeemCoupon", {{"CouponCode", "WELCOME"}});
    ASSERT_TRUE(redeemed["ok"]) << redeemed.dump();
    EXPECT_EQ(redeemed["data"]["GrantedItems"][0]["DisplayName"], "Welcome");
    // the coupon screen takes the first item as the new one
    json inventory = Call(mPlayer, "GetInventory")["data"]["Inventory"];
    // An assertion, because the lines below index into the array and the newest item is expected
    // first.
    ASSERT_EQ(inventory.size(), 2u);
    EXPECT_EQ(inventory[0]["ItemId"], "coupon.welcome");
    EXPECT_EQ(inventory[1]["ItemId"], "triplepackage");

    EXPECT_EQ(ErrorName(Call(mPlayer, "RedeemCoupon", {{"CouponCode", "WELCOME"}})), "CouponAlreadyRedeemed");
    EXPECT_EQ(ErrorName(Call(mPlayer, "RedeemCoupon", {{"CouponCode", "NOPE"}})), "CouponCodeNotFound");
    EXPECT_EQ(ErrorName(Call(mPlayer, "RedeemCoupon", {{"CouponCode", ""}})), "CouponCodeNotFound");

    EXPECT_TRUE(Call(mPlayer, "RedeemCoupon", {{"CouponCode", "ONCE"}})["ok"]);
    Player other = Guest("device-2");
    // The once-only rule is kept per player: the same code still works for somebody who has not
    // used it.
    EXPECT_TRUE(Call(other, "RedeemCoupon", {{"CouponCode", "WELCOME"}})["ok"]);
    // This player never redeemed the code, but its single use is gone; the refusal has the same
    // name as for a repeat.
    EXPECT_EQ(ErrorName(Call(other, "RedeemCoupon", {{"CouponCode", "ONCE"}})), "CouponAlreadyRedeemed");
}

TEST_P(StandardCallTest, AReSentStandardCallIsAnsweredFromItsStoredReply) {
    mServer->AddCoupon({"ONE", "coupon.one", "One", 0});
    json first = Call(mPlayer, "RedeemCoupon", {{"CouponCode", "ONE"}}, "redeem-1");
    ASSERT_TRUE(first["ok"]);
    // A fresh redemption of the same code would be refused as already redeemed, so an equal reply
    // can only be the stored one.
    EXPECT_EQ(Call(mPlayer, "RedeemCoupon", {{"CouponCode", "ONE"}}, "redeem-1"), first);
    // One item, so the repeated call did not grant a second.
    EXPECT_EQ(Call(mPlayer, "GetInventory")["data"]["Inventory"].size(), 1u);
}

TEST_P(StandardCallTest, UnknownCallsAndBadBodiesAreRefused) {
    EXPECT_EQ(ErrorName(Call(mPlayer, "DeleteEverything")), "APINotFound");
    // A member of the wrong type is refused by name instead of being converted: a number is not a
    // name, and Keys below must be a list.
    EXPECT_EQ(ErrorName(Call(mPlayer, "CreateNickname", {{"DisplayName", 5}})), "InvalidParams");
    EXPECT_EQ(ErrorName(Call(mPlayer, "GetTitleData", {{"Keys", "one"}})), "InvalidParams");
    // An empty body is not enough for this call, unlike GetTitleData, which runs without
    // arguments.
    EXPECT_EQ(ErrorName(Call(mPlayer, "GetLeaderBoard", json::object())), "InvalidParams");
}
