/*
 * Opens the title's login chooser and its two consent popups from their templates, taps their
 * controls and checks the answer, the save flags, the toast and the window stack. OpenPopup()
 * returns a result that the popup completes when the player chooses, and a waiting routine picks
 * the value up in a later frame. The tests therefore check the result and the closed window right
 * after a tap, but step a frame before looking at the routine. The consent tests run once for each
 * popup, with the parameter choosing the popup, its flag and its toast.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "backend/PopupConsent.h"
#include "backend/PopupSelectLogin.h"
#include "framework/StringTable.h"
#include "PopupFixture.h"

using namespace engine;

namespace {

class SelectLoginTest : public PopupTest {
protected:
    SelectLoginTest() { chooser = Spawn<PopupSelectLogin>(TitlePopupTemplates::SELECT_LOGIN); }
    // The flag is static, so a test that sets it would otherwise change the groups offered in the
    // tests after it.
    ~SelectLoginTest() override { PopupSelectLogin::RunningInEditor = false; }
    std::vector<std::string> Offered() {
        std::vector<std::string> shown;
        // The names come back in the order of this list, not in their order on the screen. The
        // groups of other platforms are included so that one shown by mistake makes the comparison
        // fail.
        for (const char* group : {"Obj_Google", "Obj_Facebook", "Obj_Guest", "Obj_Apple", "Obj_GameCenter", "Obj_IOSFacebook"})
            if (Shown(chooser, group)) shown.push_back(group);
        return shown;
    }
    PopupSelectLogin* chooser = nullptr;
};

// The result is taken by value, so the suspended coroutine holds its own copy. `answers` is a bare
// pointer, and the vector must outlive the routine's last step.
Routine CoWaitLogin(PopupSelectLogin::Result result, std::vector<LoginPlatformType>* answers) {
    co_await result;
    answers->push_back(result->Value);
}

TEST_F(SelectLoginTest, TemplateStartsClosed) {
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->gameObject().Name(), "PopupSelectLogin");
    EXPECT_FALSE(chooser->IsCanvasActive());
    EXPECT_EQ(manager->WindowCount(), 0);
}

TEST_F(SelectLoginTest, AndroidOffersGoogleFacebookAndGuestAndTheEditorOnlyGuest) {
    chooser->OpenPopup();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Obj_Google", "Obj_Facebook", "Obj_Guest"}));
    chooser->Close();
    Frames(1);

    // Set while the chooser is closed, before it opens again; the groups are then expected to
    // shrink from three to one.
    PopupSelectLogin::RunningInEditor = true;
    chooser->OpenPopup();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Obj_Guest"}));
}

TEST_F(SelectLoginTest, EachButtonAnswersItsTypeToTheWaitingRoutine) {
    const std::pair<const char*, LoginPlatformType> cases[] = {
        {"Button_Google", LoginPlatformType::Google},
        {"Button_Facebook", LoginPlatformType::Facebook},
        {"Button_Guest", LoginPlatformType::Guest},
    };
    for (const auto& [button, type] : cases) {
        std::vector<LoginPlatformType> answers;
        auto result = chooser->OpenPopup();
        // Started before the tap, so the routine is already waiting when the answer arrives.
        chooser->StartCoroutine(CoWaitLogin(result, &answers));
        ASSERT_TRUE(Tap(button)) << button;
        EXPECT_TRUE(result->IsDone) << button;
        EXPECT_FALSE(chooser->IsCanvasActive()) << button;
        EXPECT_EQ(manager->WindowCount(), 0) << button;
        // The tap completes the result at once, but the waiting routine runs on with the next
        // frame. The comparison after it also shows that the answer came exactly once.
        Frames(1);
        EXPECT_EQ(answers, (std::vector<LoginPlatformType>{type})) << button;
    }
}

TEST_F(SelectLoginTest, BackKeyAndUnknownTypesLeaveItOpen) {
    auto result = chooser->OpenPopup();
    Back();
    chooser->OnClickLoginType(7);
    // The handler takes a plain number, so values on both sides of the valid range are tried;
    // neither may complete the result or close the chooser.
    chooser->OnClickLoginType(-1);
    EXPECT_FALSE(result->IsDone);
    EXPECT_TRUE(chooser->IsCanvasActive());
    EXPECT_EQ(manager->TopWindow(), chooser);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "7 is no login type"));
    // Still answers a real choice afterwards.
    chooser->OnClickLoginType(static_cast<int>(LoginPlatformType::Apple));
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, LoginPlatformType::Apple);
}

// Both consent popups share their behaviour; each keeps its own flag and toast.
class ConsentTest : public PopupTest, public ::testing::WithParamInterface<int> {
protected:
    PopupConsentBase* SpawnConsent() {
        if (GetParam() == 0) return Spawn<PopupPrivacy>(TitlePopupTemplates::PRIVACY);
        return Spawn<PopupAgreementService>(TitlePopupTemplates::AGREEMENT_SERVICE);
    }
    // Gives a pointer to a member, applied as `save.*Flag()`, so one test body can read or write
    // the flag that belongs to its popup.
    bool GameSaveData::*Flag() const {
        return GetParam() == 0 ? &GameSaveData::PrivacyShown : &GameSaveData::AgreementShown;
    }
    bool GameSaveData::*OtherFlag() const {
        return GetParam() == 0 ? &GameSaveData::AgreementShown : &GameSaveData::PrivacyShown;
    }
    int AgreedToast() const { return GetParam() == 0 ? 20035 : 20034; }
    Toggle* Agree(PopupConsentBase* popup) { return Control<Toggle>(popup, "Toggle_Agree"); }
};

TEST_P(ConsentTest, TickingAgreeStoresItShowsTheToastAndClosesAtOnce) {
    auto* popup = SpawnConsent();
    ASSERT_NE(popup, nullptr);
    auto result = popup->OpenPopup();
    EXPECT_TRUE(popup->IsCanvasActive());
    ASSERT_TRUE(Tap("Toggle_Agree"));
    EXPECT_TRUE(save.*Flag());
    // The other popup's flag must stay untouched, which would catch two popups sharing one flag.
    EXPECT_FALSE(save.*OtherFlag());
    EXPECT_EQ(ToastText(), StringTable::GetString(AgreedToast()));
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(popup->IsCanvasActive());
    EXPECT_EQ(manager->WindowCount(), 0);
}

TEST_P(ConsentTest, OpeningTurnsTheToggleOffWithoutWritingTheSave) {
    auto* popup = SpawnConsent();
    save.*Flag() = true;
    // Set without notifying, so the preparation does not count as the player's tick and close the
    // popup or show the toast. The save flag starts as true, so a write of the toggle's off state
    // on opening would be seen.
    Agree(popup)->SetIsOnWithoutNotify(true);
    auto result = popup->OpenPopup();
    EXPECT_FALSE(Agree(popup)->IsOn());
    EXPECT_TRUE(save.*Flag());
    EXPECT_EQ(ToastText(), "");
    EXPECT_FALSE(result->IsDone);
}

TEST_P(ConsentTest, BackKeyDoesNothing) {
    auto* popup = SpawnConsent();
    auto result = popup->OpenPopup();
    Back();
    EXPECT_FALSE(result->IsDone);
    EXPECT_EQ(manager->TopWindow(), popup);
}

TEST_P(ConsentTest, KoreanBlockShowsOnlyOnKoreanDevices) {
    auto* popup = SpawnConsent();
    // The language is set before each opening, and the popup is closed for a frame in between, so
    // the second opening has to hide a block that the first one showed.
    Application::systemLanguage = "Korean";
    popup->OpenPopup();
    EXPECT_TRUE(Shown(popup, "Obj_Korea"));
    popup->Close();
    Frames(1);
    Application::systemLanguage = "English";
    popup->OpenPopup();
    EXPECT_FALSE(Shown(popup, "Obj_Korea"));
}

TEST_P(ConsentTest, WithoutASaveRecordTheAnswerIsReportedAsAnError) {
    // Empties the hook through which the live save is reached. The result must still complete, or
    // whoever waits for the popup would wait forever.
    LiveSaveRecords::GameSave = nullptr;
    auto* popup = SpawnConsent();
    auto result = popup->OpenPopup();
    ASSERT_TRUE(Tap("Toggle_Agree"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no local save record"));
    EXPECT_TRUE(result->IsDone);
}

// The generator turns the parameters into test name endings, 0 into Privacy and 1 into Terms,
// matching the choice in SpawnConsent().
INSTANTIATE_TEST_SUITE_P(PrivacyAndTerms, ConsentTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Privacy" : "Terms"; });

}  // namespace
