// The settings popup and the language and credits popups it opens, over the option record, the
// sound manager, the device's notifications and Facebook sign-in, and a scripted backend for the
// account read and the Facebook link.
#include <string>

#include "backend/LocalNotificationService.h"
#include "engine/Text.h"
#include "backend/PlatformGlobal.h"
#include "backend/ServiceContext.h"
#include "framework/LocalizationBase.h"
#include "framework/OptionSaveData.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupNickname.h"
#include "tests/store/StoreFixture.h"

namespace {

using nlohmann::json;

class SettingPopupsTest : public StoreTest {
protected:
    // Registers the templates before the registry hands out the popup, and puts the sound manager
    // and platform objects into the scene that the popup works with. The options hook points at
    // this fixture's record, so a test can read there what a switch stored.
    SettingPopupsTest() {
        RegisterModeTemplates();
        ServiceContext::Options = [this] { return &options; };
        sound = engine::GameObject::Create("SoundManager", &manager->gameObject())->AddComponent<SoundManager>();
        // Sign-in and notifications are shared by the whole process, so what an earlier test left
        // there is cleared before this one begins.
        PlatformSignIn::Reset();
        PlatformSignIn::InitializeFacebook(nullptr);
        engine::GameObject::Create("Platform", &manager->gameObject())->AddComponent<GlobalPlatform>();
        LocalNotificationService::Instance().Reset();
        model->ID = "PLAYER-1";
        // By default the account has no Facebook identity. Tests that need a linked account
        // replace this answer.
        backend->standard["GetAccountInfo"] = {{"AccountInfo", {{"PlayFabId", "PLAYER-1"}}}};
        popup = registry->PopupSetting();
    }
    // The options hook captures this fixture and must not outlive it. The language goes back to
    // English because one test leaves it on Korean, and later tests compare texts.
    ~SettingPopupsTest() override {
        ServiceContext::Reset();
        PlatformSignIn::Reset();
        LocalNotificationService::Instance().Reset();
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
    }
    // Three frames are enough for the scripted account read to be answered, so the link label is
    // settled when this returns, unless the read fails.
    void Open() {
        popup->OpenPopup();
        Frames(3);
    }
    // Shows the state of the link: DISCONNECT_LINK is the text for an account without a Facebook
    // identity, CONNECT_LINK the one for a linked account.
    std::string Label() const { return popup->mText_LinkFacebook->text; }
    static std::string Text(int id) { return StringTable::GetString(id); }

    OptionSaveData options;
    SoundManager* sound = nullptr;
    PopupSetting* popup = nullptr;
};

}  // namespace

TEST_F(SettingPopupsTest, OpeningSetsTheSwitchesFromTheRecordAndChangesNothing) {
    options.BGMSound = false;
    options.SFXSound = true;
    options.Push = false;
    // Opening the popup does not apply the record to the sound, so the music volume is set here to
    // match the option that is off. The effect volume is left at its full starting value.
    sound->ChangeVolumn(SoundManager::VolumnGroup::Music, 0);
    Open();
    EXPECT_FALSE(popup->mToggle_BGM->IsOn());
    EXPECT_TRUE(popup->mToggle_SFX->IsOn());
    EXPECT_FALSE(popup->mToggle_Push->IsOn());
    EXPECT_EQ(sound->Volumn(SoundManager::VolumnGroup::Music), 0.0f);
    EXPECT_EQ(sound->Volumn(SoundManager::VolumnGroup::Effect), 1.0f);
    // Setting a switch from the record could pass for a tap and write the option back inverted, so
    // the record is compared again after opening.
    EXPECT_FALSE(options.BGMSound);
    EXPECT_FALSE(options.Push);
    EXPECT_EQ(Label(), Text(StringConstants::DISCONNECT_LINK)) << "no Facebook identity in the account";

    // Each switch changes its volume and its option, and only those.
    struct Case {
        const char* name;
        SoundManager::VolumnGroup group;
        // A pointer to the member lets one loop body read and check whichever option belongs to
        // the switch.
        bool OptionSaveData::*field;
    };
    for (const Case& c : {Case{"Toggle_BGM", SoundManager::VolumnGroup::Music, &OptionSaveData::BGMSound},
                          Case{"Toggle_SFX", SoundManager::VolumnGroup::Effect, &OptionSaveData::SFXSound}}) {
        SCOPED_TRACE(c.name);
        // The two cases run in opposite directions: music starts off, so the tap turns it on with
        // volume 1, and effects start on, so the tap brings them to 0.
        const bool was = options.*c.field;
        ASSERT_TRUE(Tap((std::string("PopupSetting/") + c.name).c_str()));
        EXPECT_EQ(options.*c.field, !was);
        EXPECT_EQ(sound->Volumn(c.group), was ? 0.0f : 1.0f);
    }
}

TEST_F(SettingPopupsTest, TurningPushOffCancelsEveryNotificationAndOnSchedulesNone) {
    auto& service = LocalNotificationService::Instance();
    service.RegisterNotificationChannel({"ads_gold", "Gold", "Gold pot", 4});
    // Both times lie in the future, so the two notifications remain scheduled until something
    // cancels them.
    service.SendNotification({"Gold", "Ready", engine::DateTime::Now().AddHours(1), "", ""}, "ads_gold");
    service.SendNotification({"Gold", "Ready", engine::DateTime::Now().AddHours(2), "", ""}, "ads_gold");
    Open();
    ASSERT_TRUE(popup->mToggle_Push->IsOn());
    EXPECT_EQ(service.Scheduled().size(), 2u) << "opening cancels nothing";
    ASSERT_TRUE(Tap("PopupSetting/Toggle_Push"));
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_FALSE(options.Push);
    // Turning the switch on again stores the option and nothing more; the two cancelled
    // notifications do not come back.
    ASSERT_TRUE(Tap("PopupSetting/Toggle_Push"));
    EXPECT_TRUE(options.Push);
    EXPECT_TRUE(service.Scheduled().empty());
}

TEST_F(SettingPopupsTest, AnAccountReadThatFailsIsSentAgainOnlyAfterItsPopupIsClosed) {
    // The network popup has to stay open here, because closing it is what lets the failed read be
    // sent again.
    networkUi->closeAtOnce = false;
    backend->standard["GetAccountInfo"] = StoreBackend::Unreachable();
    Open();
    ASSERT_TRUE(FramesUntil([&] { return !networkUi->shown.empty(); }));
    // A long wait, so that a repeat on a timer would show up as a second call.
    Frames(600);
    EXPECT_EQ(backend->StandardCalls("GetAccountInfo"), 1) << "not again while the player reads why";
    EXPECT_EQ(Label(), "Facebook") << "the template's text until the account is read";
    // The good answer is put in place before the popup closes, since the second read goes out
    // after that and must find it.
    backend->standard["GetAccountInfo"] = {{"AccountInfo", {{"FacebookInfo", {{"FacebookId", "fb-1"}}}}}};
    networkUi->CloseAll();
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsReadingAccount(); }));
    EXPECT_EQ(backend->StandardCalls("GetAccountInfo"), 2);
    EXPECT_EQ(Label(), Text(StringConstants::CONNECT_LINK));

    // Linked: the link button only says so.
    ASSERT_TRUE(Tap("PopupSetting/Button_LinkFacebook"));
    EXPECT_EQ(ToastText(), Text(StringConstants::ALREADY_SET_LINK));
    Frames(30);
    EXPECT_EQ(backend->StandardCalls("LinkFacebook"), 0);

    // A refused read is not asked again.
    popup->Close();
    networkUi->closeAtOnce = true;
    // A refusal is an answer from the backend, unlike the unreachable case above, so the read ends
    // with it. The total goes from 2 to 3 for this opening and stays there.
    backend->standard["GetAccountInfo"] = StoreBackend::StandardRefusal();
    Open();
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsReadingAccount(); }));
    Frames(300);
    EXPECT_EQ(backend->StandardCalls("GetAccountInfo"), 3);
}

TEST_F(SettingPopupsTest, TheFacebookLinkIsSentOnlyWithASignedInIdentity) {
    struct Case {
        const char* what;
        std::string facebookAccount;
        bool linkRefused;
        int links;
        bool linked;
    };
    const Case cases[] = {
        // No identity: no link with an empty token, only the sign-in failure.
        {"a cancelled login", "", false, 0, false},
        {"a login whose link is refused", "fb-7", true, 1, false},
        {"a login whose link goes through", "fb-7", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one popup and one backend, so the recorded calls and shown errors are
        // emptied before counting starts again.
        backend->standardCalls.clear();
        networkUi->shown.clear();
        // An empty account id plays the login that was cancelled: the sign-in ends without an
        // identity and no link may be sent.
        PlatformSignIn::FacebookAccountId = c.facebookAccount;
        backend->standard["LinkFacebook"] = c.linkRefused ? StoreBackend::StandardRefusal() : json::object();
        Open();
        ASSERT_EQ(Label(), Text(StringConstants::DISCONNECT_LINK));
        ASSERT_TRUE(Tap("PopupSetting/Button_LinkFacebook"));
        // The attempt can end in two ways: a failure brings up the global popup, while a success
        // shows none and is seen by the linking state going false.
        ASSERT_TRUE(FramesUntil([&] { return !GlobalPopupText().empty() || !popup->IsLinking(); }));
        EXPECT_EQ(backend->StandardCalls("LinkFacebook"), c.links);
        if (c.linked) {
            EXPECT_EQ(Label(), Text(StringConstants::CONNECT_LINK));
            EXPECT_TRUE(GlobalPopupText().empty());
        } else {
            EXPECT_EQ(GlobalPopupText(), Text(StringConstants::LOGIN_FAIL));
            EXPECT_EQ(networkUi->shown.size(), c.linkRefused ? 1u : 0u) << "the backend's refusal is shown first";
            EXPECT_EQ(Label(), Text(StringConstants::DISCONNECT_LINK));
            // The failure text has to be gone before the next case, whose wait would otherwise end
            // at once on the old popup.
            globalPopup->OnYesButton();
        }
        ASSERT_TRUE(FramesUntil([&] { return !popup->IsLinking(); }));
        popup->Close();
        // Without the logout the identity of this case would still be signed in when the next one
        // taps the button.
        PlatformSignIn::LogOutFacebook();
    }
}

TEST_F(SettingPopupsTest, AConfirmedLanguageClosesBothPopupsAndADeclinedOneNeither) {
    LocalizationBase::SetLanguage(SupportedLanguage::EN);
    PopupSettingLanguage* language = registry->PopupLanguage();
    Open();
    ASSERT_TRUE(Tap("PopupSetting/Button_Language"));
    Frames(2);
    ASSERT_TRUE(language->IsCanvasActive());
    std::vector<SupportedLanguage> offered;
    // The buttons are read from the popup itself, so a language offered without a string table
    // would make this list longer.
    for (auto* button : language->gameObject().GetComponentsInChildren<LanguageButton>()) offered.push_back(button->Language);
    EXPECT_EQ(offered, (std::vector<SupportedLanguage>{SupportedLanguage::EN, SupportedLanguage::KR}))
        << "only the languages with a string table";

    ASSERT_TRUE(Tap("PopupLanguage/Button_KR"));
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), Text(StringConstants::POPUP_CHANGE_LANGUAGE));
    // Declining must leave everything as it was: both popups open and the language still English.
    globalPopup->OnNoButton();
    Frames(3);
    EXPECT_TRUE(language->IsCanvasActive());
    EXPECT_TRUE(popup->IsCanvasActive());
    EXPECT_EQ(LocalizationBase::Language(), SupportedLanguage::EN);

    // The language in use, confirmed: stored, the language popup closes, the settings stay.
    ASSERT_TRUE(Tap("PopupLanguage/Button_EN"));
    Frames(2);
    globalPopup->OnYesButton();
    Frames(3);
    EXPECT_FALSE(language->IsCanvasActive());
    EXPECT_TRUE(popup->IsCanvasActive());

    // The language popup closed after the last confirmation and has to be opened again. This time
    // the language really changes, so the settings popup closes along with it and the option
    // record takes the new value.
    ASSERT_TRUE(Tap("PopupSetting/Button_Language"));
    Frames(2);
    ASSERT_TRUE(Tap("PopupLanguage/Button_KR"));
    Frames(2);
    globalPopup->OnYesButton();
    Frames(3);
    EXPECT_EQ(LocalizationBase::Language(), SupportedLanguage::KR);
    EXPECT_EQ(options.SelectedLanguage, SupportedLanguage::KR);
    EXPECT_FALSE(language->IsCanvasActive());
    EXPECT_FALSE(popup->IsCanvasActive());
}

TEST_F(SettingPopupsTest, TheCreditsCloseThemselvesAtTheirEndOrEarlierByTheBackKey) {
    PopupProducers* credits = registry->PopupProducers();
    Open();
    ASSERT_TRUE(Tap("PopupSetting/Button_Producer"));
    // The tap gives the test nothing to watch, so it calls OpenPopup itself and keeps the result,
    // whose IsDone marks the closing.
    auto closed = credits->OpenPopup();
    Frames(60);
    EXPECT_TRUE(credits->IsCanvasActive());
    // Nothing is pressed here: the credits have to end by themselves within 600 frames, after
    // still being up at frame 60 above.
    ASSERT_TRUE(FramesUntil([&] { return closed->IsDone; }, 60 * 10));
    EXPECT_FALSE(credits->IsCanvasActive());
    EXPECT_TRUE(popup->IsCanvasActive());

    auto early = credits->OpenPopup();
    Frames(10);
    Back();
    // The back key completes the result at once, with no frame in between, and it closes the top
    // window alone, so the settings stay open.
    EXPECT_TRUE(early->IsDone);
    EXPECT_FALSE(credits->IsCanvasActive());
    EXPECT_TRUE(popup->IsCanvasActive());
}

TEST_F(SettingPopupsTest, TheCreditsNameThePicturesIconSetItsArtistsAndItsLicence) {
    PopupProducers* credits = registry->PopupProducers();
    Open();
    ASSERT_TRUE(Tap("PopupSetting/Button_Producer"));
    credits->OpenPopup();
    Frames(2);
    auto* text = engine::GameObject::Find("Text_Credits");
    ASSERT_NE(text, nullptr);
    const std::string said = text->GetComponent<engine::Text>()->text;
    // The licence asks for credit, so the source, the artists and the licence name must all be in
    // the text. They are searched for one by one, which leaves the wording around them free.
    for (const char* part : {"game-icons.net", "Lorc, Delapouite and contributors", "CC BY 3.0"})
        EXPECT_NE(said.find(part), std::string::npos) << part;
}

TEST_F(SettingPopupsTest, TheNicknameButtonOnlyToasts) {
    Open();
    ASSERT_TRUE(Tap("PopupSetting/Button_ChangeNickname"));
    EXPECT_EQ(ToastText(), Text(StringConstants::DEVELOP_CONTENT));
    Frames(3);
    // The settings popup is still on top three frames later, so the button opened no nickname
    // window behind its toast.
    EXPECT_EQ(manager->TopWindow(), popup);
}
