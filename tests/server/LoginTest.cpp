/*
 * Logs in through each supported platform and checks which account is reached, whether it is new
 * and how bad input is refused. Identities come as a device id or as a signed provider token, and
 * the replies are compared by account id and error name. Bans and starting currencies are checked
 * too, because both take effect around login. Every test runs on both storage engines.
 */
#include "BackendFixture.h"

class LoginTest : public BackendFixture {};
BACKEND_TEST_ON_BOTH_ENGINES(LoginTest);

TEST_P(LoginTest, GuestLoginCreatesTheAccountAndTheSameDeviceReachesItAgain) {
    json first = Login("Guest", {{"CustomId", "device-10"}, {"CreateAccount", true}});
    ASSERT_TRUE(first["ok"]) << first.dump();
    EXPECT_TRUE(first["data"]["NewlyCreated"]);
    std::string id = first["data"]["PlayFabId"];
    // The id is compared by length only, since its characters are not fixed.
    EXPECT_EQ(id.size(), 16u);

    json second = Login("Guest", {{"CustomId", "device-10"}, {"CreateAccount", true}});
    ASSERT_TRUE(second["ok"]);
    EXPECT_FALSE(second["data"]["NewlyCreated"]);
    EXPECT_EQ(second["data"]["PlayFabId"], id);
    // The account stays the same but each login gets a ticket of its own.
    EXPECT_NE(second["data"]["SessionTicket"], first["data"]["SessionTicket"]);

    json other = Login("Guest", {{"CustomId", "device-2"}, {"CreateAccount", true}});
    EXPECT_NE(other["data"]["PlayFabId"], id);
}

// The second login on the same device must not end the first session, so both tickets are used
// after both logins.
TEST_P(LoginTest, BothTicketsOfTwoLoginsStayUsable) {
    Player a = Guest("device-1");
    Player b = Guest("device-1");
    EXPECT_TRUE(Call(a, "GetTitleData")["ok"]);
    EXPECT_TRUE(Call(b, "GetTitleData")["ok"]);
}

TEST_P(LoginTest, WithoutCreateAccountAnUnknownIdentityIsRefused) {
    // The body leaves CreateAccount out, which counts as false.
    json reply = Login("Guest", {{"CustomId", "nobody"}});
    EXPECT_FALSE(reply["ok"]);
    EXPECT_EQ(ErrorName(reply), "AccountNotFound");
    EXPECT_EQ(ErrorCode(reply), -1);
}

TEST_P(LoginTest, PlatformTokensMapToTheirOwnAccounts) {
    struct Case {
        const char* platform;
        const char* field;
        std::string token;
    };
    // Each platform carries its token in a different field, so the field name is part of the case.
    for (const Case& c : {Case{"Google", "ServerAuthCode", Token("google", "g-1")},
                          Case{"Facebook", "AccessToken", Token("facebook", "f-1")},
                          Case{"Apple", "IdentityToken", Token("apple", "a-1")}}) {
        SCOPED_TRACE(c.platform);
        json first = Login(c.platform, {{c.field, c.token}, {"CreateAccount", true}});
        ASSERT_TRUE(first["ok"]) << first.dump();
        EXPECT_TRUE(first["data"]["NewlyCreated"]);
        // The very same token is sent again: it is not used up by the first login, and
        // CreateAccount does not make a second account.
        json again = Login(c.platform, {{c.field, c.token}, {"CreateAccount", true}});
        EXPECT_EQ(again["data"]["PlayFabId"], first["data"]["PlayFabId"]);
        EXPECT_FALSE(again["data"]["NewlyCreated"]);
    }
    // the same subject under another provider is another account
    json google = Login("Google", {{"ServerAuthCode", Token("google", "same")}, {"CreateAccount", true}});
    json apple = Login("Apple", {{"IdentityToken", Token("apple", "same")}, {"CreateAccount", true}});
    EXPECT_NE(google["data"]["PlayFabId"], apple["data"]["PlayFabId"]);
}

TEST_P(LoginTest, AMadeUpPlatformTokenDoesNotReachTheAccountItNames) {
    json owner = Login("Google", {{"ServerAuthCode", Token("google", "victim")}, {"CreateAccount", true}});
    ASSERT_TRUE(owner["ok"]) << owner.dump();
    // A token reads provider:subject:signature. Cutting off the first two parts leaves a genuine
    // signature to put on another subject below.
    std::string signature = Token("google", "victim").substr(std::string("google:victim:").size());
    // The forgeries are no signature, a signature of zeros, one made with another key, a genuine
    // one moved to another subject, and a valid token of the wrong provider.
    for (const std::string& forged :
         {std::string("google:victim"), "google:victim:" + std::string(64, '0'),
          server::SocialTokens("another key").Issue("google", "victim"), "google:victim2:" + signature,
          Token("facebook", "victim")}) {
        SCOPED_TRACE(forged);
        // CreateAccount is true so that the refusal can only come from the token, not from a
        // missing account.
        json reply = Login("Google", {{"ServerAuthCode", forged}, {"CreateAccount", true}});
        EXPECT_FALSE(reply["ok"]);
        EXPECT_EQ(ErrorName(reply), "InvalidIdentityToken");
    }
    Player guest = Guest("device-9");
    // Linking checks the signature as login does; otherwise an unsigned token could claim
    // someone's identity there.
    EXPECT_EQ(ErrorName(Call(guest, "LinkGoogleAccount", {{"ServerAuthCode", "google:victim"}})), "InvalidIdentityToken");
}

TEST_P(LoginTest, MalformedIdentitiesAreRefused) {
    struct Case {
        const char* platform;
        json body;
        const char* error;
    };
    // A device id that is missing or not text is a parameter error, while one that is text but
    // unusable is an identity error. A known platform without support also answers differently
    // from an unknown one.
    for (const Case& c : {
             Case{"Guest", {{"CustomId", ""}, {"CreateAccount", true}}, "InvalidIdentityToken"},
             Case{"Guest", {{"CustomId", "with space"}, {"CreateAccount", true}}, "InvalidIdentityToken"},
             Case{"Guest", {{"CreateAccount", true}}, "InvalidParams"},
             Case{"Guest", {{"CustomId", 12}, {"CreateAccount", true}}, "InvalidParams"},
             Case{"Facebook", {{"AccessToken", "facebook:"}, {"CreateAccount", true}}, "InvalidIdentityToken"},
             Case{"Facebook", {{"AccessToken", "google:x"}, {"CreateAccount", true}}, "InvalidIdentityToken"},
             Case{"Google", {{"ServerAuthCode", "x"}, {"CreateAccount", true}}, "InvalidIdentityToken"},
             Case{"GameCenter", {{"CreateAccount", true}}, "NotSupported"},
             Case{"Steam", {{"CreateAccount", true}}, "InvalidParams"},
         }) {
        SCOPED_TRACE(c.body.dump());
        json reply = Login(c.platform, c.body);
        EXPECT_FALSE(reply["ok"]);
        EXPECT_EQ(ErrorName(reply), c.error);
    }
}

TEST_P(LoginTest, ABannedAccountIsRefusedAtLoginAndOnItsOpenSession) {
    // This ticket is issued before the ban, so the later calls show that the ban also reaches
    // sessions already open.
    Player player = Guest("device-b");
    ASSERT_TRUE(mServer->SetBanned(player.id, true));

    json login = Login("Guest", {{"CustomId", "device-b"}, {"CreateAccount", true}});
    EXPECT_FALSE(login["ok"]);
    EXPECT_EQ(ErrorCode(login), 50022);
    EXPECT_EQ(login["error"]["message"], "The account making this request is currently banned");

    json call = Call(player, "GetTitleData");
    EXPECT_EQ(ErrorCode(call), 50022);
    // No function of this name is registered in the test; the ban is what the reply reports.
    json cloud = Cloud(player, "Anything");
    EXPECT_EQ(ErrorCode(cloud), 50022);

    mServer->SetBanned(player.id, false);
    // CreateAccount is left out, so success means the old account is back and not a new one in its
    // place.
    EXPECT_TRUE(Login("Guest", {{"CustomId", "device-b"}})["ok"]);
}

TEST_P(LoginTest, ANewAccountStartsWithTheConfiguredCurrencies) {
    server::TitleConfig config = server::TitleConfig::Defaults();
    // One currency has no recharge rule and one has. HE must start with its own 3, not with a
    // number from its rule.
    config.currencies = {{"GO", 100, std::nullopt}, {"HE", 3, server::RechargeRule{5, 60}}};
    // Must come before the guest login, since the starting amounts are given when the account is
    // created.
    Start(config);
    Player player = Guest("device-c");
    json reply = Call(player, "GetInventory");
    EXPECT_EQ(reply["data"]["VirtualCurrency"], (json{{"GO", 100}, {"HE", 3}}));
}
