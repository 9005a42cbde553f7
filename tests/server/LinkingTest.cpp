/*
 * Links platform identities to guest accounts and checks, mostly by logging in with the same
 * identity afterwards, which account it leads to. The Facebook login helper never creates an
 * account, so a match proves a stored link and a refusal proves there is none. Forced moves,
 * refusals and bad tokens are checked the same way on both storage engines.
 */
#include "BackendFixture.h"

class LinkingTest : public BackendFixture {
protected:
    json LinkFacebook(const Player& player, const std::string& token, bool force = false) {
        return Call(player, "LinkFacebook", {{"AccessToken", token}, {"ForceLink", force}});
    }
    // CreateAccount is false so that this only probes: with true, an unlinked identity would get a
    // new account and hide a missing link.
    json FacebookLogin(const std::string& token) {
        return Login("Facebook", {{"AccessToken", token}, {"CreateAccount", false}});
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(LinkingTest);

TEST_P(LinkingTest, ALinkedIdentityLogsInToTheSameAccount) {
    Player guest = Guest("device-1");
    ASSERT_TRUE(LinkFacebook(guest, Token("facebook", "fb-1"))["ok"]);
    json login = FacebookLogin(Token("facebook", "fb-1"));
    ASSERT_TRUE(login["ok"]) << login.dump();
    EXPECT_EQ(login["data"]["PlayFabId"], guest.id);

    json info = Call(guest, "GetAccountInfo", {{"PlayFabId", guest.id}});
    EXPECT_EQ(info["data"]["AccountInfo"]["FacebookInfo"]["FacebookId"], "fb-1");
    // linking again is harmless
    EXPECT_TRUE(LinkFacebook(guest, Token("facebook", "fb-1"))["ok"]);
}

TEST_P(LinkingTest, GoogleAndAppleLinkTheSameWay) {
    Player guest = Guest("device-1");
    ASSERT_TRUE(Call(guest, "LinkGoogleAccount", {{"ServerAuthCode", Token("google", "g-1")}})["ok"]);
    ASSERT_TRUE(Call(guest, "LinkApple", {{"IdentityToken", Token("apple", "a-1")}})["ok"]);
    // These logins leave CreateAccount out, which counts as not creating, so only the links made
    // above can lead them to the guest.
    EXPECT_EQ(Login("Google", {{"ServerAuthCode", Token("google", "g-1")}})["data"]["PlayFabId"], guest.id);
    EXPECT_EQ(Login("Apple", {{"IdentityToken", Token("apple", "a-1")}})["data"]["PlayFabId"], guest.id);
}

TEST_P(LinkingTest, AnIdentityOfAnotherAccountIsRefusedWithoutForce) {
    // Here the identity has an account of its own from the start, created by the login itself.
    json owner = Login("Facebook", {{"AccessToken", Token("facebook", "fb-1")}, {"CreateAccount", true}});
    Player guest = Guest("device-1");
    json reply = LinkFacebook(guest, Token("facebook", "fb-1"));
    EXPECT_EQ(ErrorName(reply), "LinkedAccountAlreadyClaimed");
    // The refusal must also leave the identity where it was, with its first owner.
    EXPECT_EQ(FacebookLogin(Token("facebook", "fb-1"))["data"]["PlayFabId"], owner["data"]["PlayFabId"]);
}

TEST_P(LinkingTest, ForceMovesTheIdentityOnlyWhenItsOldAccountKeepsALogin) {
    // the old account has only this login: moving it would lose that account
    json onlyFacebook = Login("Facebook", {{"AccessToken", Token("facebook", "fb-1")}, {"CreateAccount", true}});
    Player guest = Guest("device-1");
    // Even with force the reply is the same error as without it, and the next login still reaches
    // the old account.
    EXPECT_EQ(ErrorName(LinkFacebook(guest, Token("facebook", "fb-1"), true)), "LinkedAccountAlreadyClaimed");
    EXPECT_EQ(FacebookLogin(Token("facebook", "fb-1"))["data"]["PlayFabId"], onlyFacebook["data"]["PlayFabId"]);

    // an old account that still has its device login gives the identity up
    Player oldDevice = Guest("device-old");
    ASSERT_TRUE(LinkFacebook(oldDevice, Token("facebook", "fb-2"))["ok"]);
    // fb-2 now moves from the old device's account to the guest. The guest holds no Facebook
    // identity yet, because the forced attempt on fb-1 was refused.
    ASSERT_TRUE(LinkFacebook(guest, Token("facebook", "fb-2"), true)["ok"]);
    EXPECT_EQ(FacebookLogin(Token("facebook", "fb-2"))["data"]["PlayFabId"], guest.id);
    // The device login still leads to the old account, so giving up the identity did not cost its
    // player the account.
    EXPECT_EQ(Guest("device-old").id, oldDevice.id);
}

TEST_P(LinkingTest, AnAccountHoldsOneIdentityPerPlatform) {
    Player guest = Guest("device-1");
    ASSERT_TRUE(LinkFacebook(guest, Token("facebook", "fb-1"))["ok"]);
    EXPECT_EQ(ErrorName(LinkFacebook(guest, Token("facebook", "fb-2"))), "AccountAlreadyLinked");
    // The refused fb-2 was not stored for anyone: a login with it finds no account.
    EXPECT_EQ(FacebookLogin(Token("facebook", "fb-2"))["error"]["name"], "AccountNotFound");
}

TEST_P(LinkingTest, AnEmptyOrMalformedTokenIsRefused) {
    Player guest = Guest("device-1");
    // In turn: an empty token, a provider without a subject, a subject without a provider, a pair
    // without a signature, and a properly issued token of another provider.
    for (const std::string& token : {std::string(), std::string("facebook:"), std::string("fb-1"),
                                     std::string("facebook:fb-1"), Token("google", "fb-1")})
        EXPECT_EQ(ErrorName(LinkFacebook(guest, token)), "InvalidIdentityToken") << token;
    // A missing token gets the same error as a bad one.
    EXPECT_EQ(ErrorName(Call(guest, "LinkFacebook", json::object())), "InvalidIdentityToken");
}
