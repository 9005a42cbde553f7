// The platform layer: sign-in answers, their time limit, the content addresses, and social
// logins that reach the backend with the tokens the sign-in issued.
#include "NetworkFixture.h"

#include "backend/PlatformEditor.h"
#include "backend/PlatformGlobal.h"

namespace {

// Adds the real GlobalPlatform to the network fixture, so a test can take the tokens of a sign-in
// and send them on through the network manager.
class PlatformTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // PlatformSignIn's settings are static: the account ids and AnswerFrames that a test sets
        // would carry over, so they are reset both before and after each test.
        PlatformSignIn::Reset();
        platform = engine::GameObject::Create("GameInstance")->AddComponent<GlobalPlatform>();
    }
    void TearDown() override {
        PlatformSignIn::Reset();
        NetworkFixture::TearDown();
    }
    // Starts a login and steps at most 30 frames for its answer. The callback comes back even when
    // it is still waiting, so callers check IsDone or IsSucceeded themselves.
    std::shared_ptr<SocialLoginCallback> SignIn(LoginPlatformType type) {
        auto callback = platform->Login(type);
        for (int i = 0; i < 30 && !callback->IsDone(); ++i) eng.Step();
        return callback;
    }
    GlobalPlatform* platform = nullptr;
};

TEST_F(PlatformTest, AGuestSignInCompletesBeforeTheCallerWaits) {
    auto callback = platform->Login(LoginPlatformType::Guest);
    // No frame has been stepped since Login, so a guest's answer must be there when the call
    // returns.
    EXPECT_TRUE(callback->IsDone());
    EXPECT_TRUE(callback->IsSucceeded);
    EXPECT_TRUE(callback->UserID.empty());
}

TEST_F(PlatformTest, InitialisationWaitsForTheServicesButNotPastItsLimit) {
    auto done = platform->StartCoroutine(platform->InitializePlatform());
    EXPECT_FALSE(done.IsDone());
    Frames(3);
    EXPECT_TRUE(done.IsDone());
    EXPECT_TRUE(PlatformSignIn::IsFacebookInitialized());

    // Begins again with services that are not up, so the second initialisation has something to
    // wait for.
    PlatformSignIn::Reset();
    PlatformSignIn::AnswerFrames = 100000;  // Facebook never comes up
    auto stalled = platform->StartCoroutine(platform->InitializePlatform());
    // Still waiting after 290 frames and finished by 305: the limit lies between the two, and the
    // coroutine ends although Facebook has not answered.
    Frames(290);
    EXPECT_FALSE(stalled.IsDone());
    Frames(15);
    EXPECT_TRUE(stalled.IsDone());
}

TEST_F(PlatformTest, ACancelledOrSilentSignInFails) {
    platform->StartCoroutine(platform->InitializePlatform());
    Frames(3);
    // An empty account id makes the sign-in answer as a cancelled one: the login ends, but without
    // success and without a token.
    PlatformSignIn::FacebookAccountId = "";
    auto cancelled = SignIn(LoginPlatformType::Facebook);
    ASSERT_TRUE(cancelled->IsDone());
    EXPECT_FALSE(cancelled->IsSucceeded);
    EXPECT_TRUE(cancelled->AccessToken.empty());

    PlatformSignIn::AnswerFrames = 1000000;
    // Calls Login directly, as the SignIn helper gives up after 30 frames and this wait takes
    // thousands.
    auto silent = platform->Login(LoginPlatformType::Apple);
    // 60 * 119 is 7140 frames, and the 61 below make 7201. Counting 60 frames to a second, the
    // limit falls just about at two minutes.
    Frames(60 * 119);
    EXPECT_FALSE(silent->IsDone());
    Frames(61);
    EXPECT_TRUE(silent->IsDone());
    EXPECT_FALSE(silent->IsSucceeded);
}

TEST_F(PlatformTest, SocialSignInsLogInToTheSameAccountEachTime) {
    platform->StartCoroutine(platform->InitializePlatform());
    Frames(3);
    PlatformSignIn::FacebookAccountId = "fb-42";
    auto facebook = SignIn(LoginPlatformType::Facebook);
    ASSERT_TRUE(facebook->IsSucceeded);
    EXPECT_EQ(facebook->UserID, "fb-42");
    LoginInfo info;
    info.Type = LoginPlatformType::Facebook;
    info.UserID = facebook->UserID;
    info.AccessToken = facebook->AccessToken;
    // The id and token of the sign-in go to the backend unchanged; the first login with them
    // creates the account.
    auto first = manager->SendRequest(info);
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(first->IsSucceeded);
    EXPECT_TRUE(first->Result->NewlyCreated);
    // The same record sent again must find the account made above, so the two ids are equal.
    auto again = manager->SendRequest(info);
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_EQ(again->Result->Id, first->Result->Id);

    PlatformSignIn::GoogleAccountId = "g-7";
    auto google = SignIn(LoginPlatformType::Google);
    ASSERT_TRUE(google->IsSucceeded);
    EXPECT_EQ(google->UserID, "g-7");
    EXPECT_TRUE(google->AccessToken.empty()) << "the login asks Play Games for its code itself";
    // Only the type is filled in: the Google login needs neither id nor token from the caller.
    LoginInfo googleInfo;
    googleInfo.Type = LoginPlatformType::Google;
    auto googleLogin = manager->SendRequest(googleInfo);
    ASSERT_TRUE(RunUntilDone(googleLogin));
    ASSERT_TRUE(googleLogin->IsSucceeded);
    EXPECT_NE(googleLogin->Result->Id, first->Result->Id);
    // The last call sent is the Google login, which must name the title it belongs to.
    EXPECT_EQ(transport->sent.back().Body["TitleId"], manager->TitleId());
}

TEST_F(PlatformTest, AForgedTokenIsRefusedWithTheBackendsMessage) {
    // Skips the sign-in and sends a made-up token, so the refusal comes from the backend.
    LoginInfo info;
    info.Type = LoginPlatformType::Apple;
    info.AccessToken = "not-a-token";
    auto login = manager->SendRequest(info);
    ASSERT_TRUE(RunUntilDone(login));
    EXPECT_FALSE(login->IsSucceeded);
    // One popup only, with the same text that the caller finds in the error.
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].text, login->Error->Message);
}

TEST_F(PlatformTest, ContentAddressesAndLoginKinds) {
    // The base has no slash at its end; each address adds its own path, beginning with one.
    platform->mCdnBaseUrl = "https://cdn.example/brackmoor";
    EXPECT_EQ(platform->TermsUrl(), "https://cdn.example/brackmoor/Global/_Terms");
    EXPECT_EQ(platform->ServerListUrl(), "https://cdn.example/brackmoor/Global/serverlist.json");
    // Compared as a vector, so the order of the types counts as well as their presence.
    EXPECT_EQ(platform->GetSupportedLoginTypes(),
              (std::vector<LoginPlatformType>{LoginPlatformType::Google, LoginPlatformType::Facebook}));
    EXPECT_TRUE(platform->IsImplemented<GlobalPlatform>());
    // Asking for a platform of another class gives null and not a wrongly typed pointer.
    EXPECT_EQ(platform->GetAs<EditorPlatform>(), nullptr);

    auto* editor = engine::GameObject::Create("Editor")->AddComponent<EditorPlatform>();
    EXPECT_EQ(editor->GetSupportedLoginTypes(), std::vector<LoginPlatformType>{LoginPlatformType::Guest});
    EXPECT_EQ(editor->GetNameForDebug(), "Editor");
    // The editor lists only Guest, yet a Google login succeeds too, and at once, with no frame
    // stepped.
    EXPECT_TRUE(editor->Login(LoginPlatformType::Google)->IsSucceeded);

    engine::Application::systemLanguage = "German";
    // A system language such as German, which gives no language of its own here, falls back to
    // English.
    EXPECT_EQ(editor->GetInitailLanguage(), SupportedLanguage::EN);
    engine::Application::systemLanguage = "Korean";
    EXPECT_EQ(editor->GetInitailLanguage(), SupportedLanguage::KR);
    // The system language is shared by the whole process, so it goes back to English for the tests
    // after this one.
    engine::Application::systemLanguage = "English";
}

}  // namespace

// Calls the static handler with ready-made answers, so it needs neither the fixture nor a platform
// object.
TEST(FacebookLoginResult, EveryAnswerEndsTheLoginAndOnlyItsOutcomeIsLogged) {
    engine::LogCapture log;
    engine::Log::SetEchoLevel(99);
    struct Case {
        const char* what;
        SocialSignInAnswer answer;
        bool succeeds;
    };
    const Case cases[] = {
        {"a login", {true, "fb-1", "facebook:fb-1:SECRET", SocialSignInKind::Login}, true},
        {"a refreshed token", {true, "fb-1", "facebook:fb-1:SECRET", SocialSignInKind::TokenRefresh}, true},
        {"a cancelled login", {false, "", "", SocialSignInKind::Login}, false},
        // Neither a login nor a refresh: a failed login, not an error that ends the caller.
        {"an answer of another kind", {true, "fb-1", "facebook:fb-1:SECRET", SocialSignInKind::Other}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto callback = std::make_shared<SocialLoginCallback>();
        EXPECT_NO_THROW(GlobalPlatform::OnFacebookLoginResult(&c.answer, callback));
        ASSERT_TRUE(callback->IsDone());
        EXPECT_EQ(callback->IsSucceeded, c.succeeds);
        // The answer of another kind carries a token as well, so this also shows that a failed
        // login does not pass it on.
        EXPECT_EQ(callback->AccessToken.empty(), !c.succeeds);
    }
    // No answer at all must still end the login, or a caller waiting on IsDone would wait on.
    auto none = std::make_shared<SocialLoginCallback>();
    GlobalPlatform::OnFacebookLoginResult(nullptr, none);
    EXPECT_TRUE(none->IsDone());
    EXPECT_FALSE(none->IsSucceeded);
    // Three of the answers carried a token with this marker; no line logged by any of the calls
    // may contain it.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}
