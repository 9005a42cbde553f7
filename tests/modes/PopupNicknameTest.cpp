/*
 * Drives the nickname popup alone, with both backend calls replaced by fakes that stay pending
 * until the test answers them. A press on a submit button checks the name first, then in the lobby
 * takes payment unless a paid change is already held, and only then sends the name. The fakes
 * record what was sent, so a test can look between two steps, for example after the payment but
 * before the rename. Tests open the popup with OpenIn, press a button, answer the pending call and
 * finally confirm the notice. The active scene selects the free title mode or the paid lobby mode.
 */
#include "modes/PopupNickname.h"

#include <gtest/gtest.h>

#include <vector>

#include "backend/TitlePopupHooks.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Scene.h"
#include "framework/StringTable.h"
#include "modes/ModesTitleTemplates.h"
#include "modes/NicknameCalls.h"
#include "tests/backend/PopupFixture.h"

using namespace engine;

namespace {

// The nickname popup over the sample tables (names of 2 to 12 units, a change costs 100 gems)
// with fake backend calls that the test answers.
class NicknameTest : public PopupTest {
protected:
    NicknameTest() {
        static bool loaded = DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        EXPECT_TRUE(loaded);
        RegisterModesTitleTemplates();
        SceneManager::Current().Register("TitleScene", [] {});
        SceneManager::Current().Register("MainScene", [] {});
        model = GameObject::Create("UserManager", &manager->gameObject())->AddComponent<UserManager>();
        // Each send records the name and makes a new unfinished call. The popup waits on that same
        // object, so the test finishes it later through displayNameCall.
        NicknameCalls::CreateNickname = [this](std::string name) {
            sentNames.push_back(name);
            displayNameCall = NicknameCalls::DisplayNameCall::element_type::Make();
            return displayNameCall;
        };
        NicknameCalls::ChangeNickname = [this] {
            ++changeCalls;
            changeCall = NicknameCalls::ChangeCall::element_type::Make();
            return changeCall;
        };
    }
    // The hooks are static and outlive the fixture. The fakes capture this object, so leaving them
    // in place would let a later test call into a destroyed one.
    ~NicknameTest() override {
        NicknameCalls::CreateNickname = NicknameCalls::SendCreateNickname;
        NicknameCalls::ChangeNickname = NicknameCalls::SendChangeNickname;
        TitlePopupHooks::OpenNicknamePopup = nullptr;
    }

    // Loads the scene before the popup is made and opened, so the mode follows from the scene
    // named here.
    PopupNickname* OpenIn(const char* scene) {
        SceneManager::Current().LoadScene(scene);
        popup = Spawn<PopupNickname>(ModesTitleTemplates::NICKNAME);
        result = popup->OpenPopup();
        return popup;
    }
    void Type(const std::string& name) { Control<InputField>(popup, "InputField")->Type(name); }
    // The backend accepts the name (storing it as given) or refuses it.
    void AnswerDisplayName(bool ok) {
        // The result is filled in before IsDone is raised, because the waiting popup may read it
        // as soon as the call counts as done. A refused call keeps a null result. The frame that
        // follows gives the popup its turn to react.
        if (ok) displayNameCall->Result = std::make_shared<Json>(Json{{"DisplayName", sentNames.back()}});
        displayNameCall->IsSucceeded = ok;
        displayNameCall->IsDone = true;
        Frames(1);
    }
    // freeCash and payCash are the balances left after the payment, not the amount taken: with 150
    // gems and a price of 100, a test answers 50 and 0.
    void AnswerChange(bool ok, int freeCash = 0, int payCash = 0) {
        auto response = std::make_shared<ResponseChangeNickname>();
        response->FreeCash = freeCash;
        response->PayCash = payCash;
        if (ok) changeCall->Result = response;
        changeCall->IsSucceeded = ok;
        changeCall->IsDone = true;
        Frames(1);
    }
    void ConfirmGlobalPopup() {
        ASSERT_TRUE(globalPopup->IsCanvasActive());
        globalPopup->OnYesButton();
        Frames(1);
    }

    UserManager* model = nullptr;
    PopupNickname* popup = nullptr;
    PopupNickname::Result result;
    std::vector<std::string> sentNames;
    int changeCalls = 0;
    NicknameCalls::DisplayNameCall displayNameCall;
    NicknameCalls::ChangeCall changeCall;
};

TEST_F(NicknameTest, TitleModeIsFreeAndCannotBeLeft) {
    OpenIn("TitleScene");
    EXPECT_EQ(popup->gameObject().Name(), "PopupNickname");
    EXPECT_EQ(TextOf(popup, "Text_PlaceHolder"), StringTable::GetString(57));
    EXPECT_TRUE(Shown(popup, "Obj_Free"));
    EXPECT_FALSE(Shown(popup, "Obj_Gem"));
    EXPECT_FALSE(Shown(popup, "Obj_Close"));
    // A new player must choose a name, so neither the back key nor a tap on the dimmed area may
    // finish the popup.
    Back();
    TapWhereSeen("Button_DimClose");
    EXPECT_FALSE(result->IsDone);
    EXPECT_EQ(manager->TopWindow(), popup);
}

TEST_F(NicknameTest, LobbyModeShowsThePriceAndClosesByBackDimOrCloseButton) {
    // Each way of leaving gets a newly made popup, so one that fails to close cannot affect the
    // next round.
    for (const char* how : {"back", "Button_DimClose", "Obj_Close"}) {
        OpenIn("MainScene");
        EXPECT_EQ(TextOf(popup, "Text_PlaceHolder"), StringTable::GetString(255)) << how;
        EXPECT_TRUE(Shown(popup, "Obj_Gem")) << how;
        EXPECT_FALSE(Shown(popup, "Obj_Free")) << how;
        EXPECT_EQ(TextOf(popup, "Text_Price"), "100") << how;
        if (std::string(how) == "back")
            Back();
        else
            EXPECT_TRUE(std::string(how) == "Button_DimClose" ? TapWhereSeen(how) : Tap(how)) << how;
        EXPECT_TRUE(result->IsDone) << how;
        EXPECT_EQ(manager->WindowCount(), 0) << how;
        // OpenIn spawns another copy every time, so the old one is removed before the next round.
        Destroy(&popup->gameObject());
        Frames(1);
    }
}

TEST_F(NicknameTest, RefusedNamesShowTheirNoticeAndAreNeverSent) {
    const std::pair<const char*, int> cases[] = {
        {"admin", 20005},         // a bad word, even though it also fits the length
        {"GM", 20005},            // a bad word and too short: the bad word is found first
        {"a", 20007},
        {"abcdefghijklm", 20007},  // 13 units
        {"two words", 20005},
        {"snake_ok", 20005},
        {"café", 20005},
    };
    // One popup serves all the cases: a refusal only shows a notice, and after it is confirmed the
    // next name can be typed over the last.
    OpenIn("TitleScene");
    for (const auto& [name, text] : cases) {
        Type(name);
        ASSERT_TRUE(Tap("Button_Submit")) << name;
        EXPECT_EQ(GlobalPopupText(), StringTable::GetString(text)) << name;
        globalPopup->OnYesButton();
        Frames(1);
    }
    // Checked once after the loop, this covers every case: not one of the refused names reached
    // the fake backend.
    EXPECT_TRUE(sentNames.empty());
    EXPECT_FALSE(result->IsDone);
}

TEST_F(NicknameTest, AcceptedNameIsSetAndClosesAfterTheSuccessNotice) {
    OpenIn("TitleScene");
    // Latin letters, Hangul and a digit together are accepted, while the é in the refused list is
    // not, so the rule is not simply ASCII only.
    Type("Brack한글7");
    ASSERT_TRUE(Tap("Button_Submit"));
    EXPECT_EQ(sentNames, (std::vector<std::string>{"Brack한글7"}));
    EXPECT_FALSE(result->IsDone);  // waits for the backend
    AnswerDisplayName(true);
    EXPECT_EQ(model->Nickname, "Brack한글7");
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(20012));
    EXPECT_FALSE(result->IsDone);  // waits for the notice
    ConfirmGlobalPopup();
    Frames(1);
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(popup->IsCanvasActive());
}

TEST_F(NicknameTest, BackendRefusalKeepsThePopupOpenForAnotherTry) {
    OpenIn("TitleScene");
    Type("TakenName");
    Tap("Button_Submit");
    AnswerDisplayName(false);
    EXPECT_EQ(model->Nickname, "");
    // The popup adds no notice of its own on a refusal. That is the request layer's work, and the
    // fake call bypasses it.
    EXPECT_EQ(GlobalPopupText(), "");
    EXPECT_FALSE(result->IsDone);
    Type("FreeName");
    Tap("Button_Submit");
    EXPECT_EQ(sentNames, (std::vector<std::string>{"TakenName", "FreeName"}));
}

TEST_F(NicknameTest, ASecondPressWhileTheCallRunsSendsNothingMore) {
    OpenIn("TitleScene");
    Type("Brack");
    Tap("Button_Submit");
    // Calls the handler directly while the first call is still pending, so it is the handler
    // itself that has to ignore the second press.
    popup->OnClickSubmit();
    EXPECT_EQ(sentNames.size(), 1u);
}

TEST_F(NicknameTest, ReopeningForgetsTheLastNameSoAnEmptySubmitIsTooShort) {
    OpenIn("MainScene");
    // 500 gems cover the price of 100 five times, so only the forgotten name can be what stops the
    // payment.
    model->Currency.FreeCash = 500;
    Type("Brack");
    popup->Close();
    Frames(1);
    popup->OpenPopup();
    EXPECT_EQ(popup->LastInputNickname(), "");
    EXPECT_EQ(Control<InputField>(popup, "InputField")->GetText(), "");
    Tap("Button_ChangeForGem");
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(20007));
    // The name is checked before any payment, so a name that is too short costs nothing.
    EXPECT_EQ(changeCalls, 0);
}

TEST_F(NicknameTest, PaidChangeTakesTheGemsThenSetsTheName) {
    OpenIn("MainScene");
    model->Currency.FreeCash = 60;
    model->Currency.PayCash = 40;  // exactly the price, free and paid together
    Type("NewName");
    ASSERT_TRUE(Tap("Button_ChangeForGem"));
    EXPECT_EQ(changeCalls, 1);
    EXPECT_TRUE(sentNames.empty());  // the name waits for the payment
    // The answer's balances replace those in the model: 60 free and 40 paid become 0 and 0. Only
    // now is the name sent.
    AnswerChange(true, 0, 0);
    EXPECT_EQ(model->Currency.Cash(), 0);
    EXPECT_EQ(sentNames, (std::vector<std::string>{"NewName"}));
    AnswerDisplayName(true);
    ConfirmGlobalPopup();
    Frames(1);
    EXPECT_EQ(model->Nickname, "NewName");
    EXPECT_TRUE(result->IsDone);
}

TEST_F(NicknameTest, TooFewGemsDoNothing) {
    OpenIn("MainScene");
    // One gem below the price of 100. The press ends without a payment call, a notice or a closed
    // popup.
    model->Currency.FreeCash = 99;
    Type("NewName");
    Tap("Button_ChangeForGem");
    EXPECT_EQ(changeCalls, 0);
    EXPECT_EQ(GlobalPopupText(), "");
    EXPECT_FALSE(result->IsDone);
}

TEST_F(NicknameTest, RefusedPaymentSendsNoName) {
    OpenIn("MainScene");
    model->Currency.FreeCash = 100;
    Type("NewName");
    Tap("Button_ChangeForGem");
    AnswerChange(false);
    EXPECT_TRUE(sentNames.empty());
    // The balance changes only with a successful answer, so a refused payment leaves all 100 gems.
    EXPECT_EQ(model->Currency.FreeCash, 100);
    EXPECT_FALSE(result->IsDone);
}

// Payment and rename are two separate calls, so the second can fail after the first has taken the
// gems. The credit flag in the model bridges that gap: payment sets it, a refused name keeps it,
// and a successful rename clears it.
TEST_F(NicknameTest, ANameRefusedAfterPaymentIsRetriedWithoutPayingAgain) {
    OpenIn("MainScene");
    model->Nickname = "OldName";
    model->Currency.FreeCash = 150;
    Type("TakenName");
    Tap("Button_ChangeForGem");
    // 150 gems minus the price of 100 leaves 50, too few to pay again, so the retry below can only
    // work through the held change.
    AnswerChange(true, 50, 0);
    EXPECT_TRUE(model->HasNicknameChangeCredit) << "the backend now holds the paid change";
    AnswerDisplayName(false);
    EXPECT_TRUE(model->HasNicknameChangeCredit) << "a refused name does not spend it";
    EXPECT_FALSE(result->IsDone);

    // Even after closing and with too few gems left for another change.
    popup->Close();
    Frames(1);
    popup->OpenPopup();
    Type("FreeName");
    Tap("Button_ChangeForGem");
    // Still the one payment from before: the credit lives in the user model, not in the popup, and
    // so survives closing and reopening.
    EXPECT_EQ(changeCalls, 1);
    EXPECT_EQ(sentNames, (std::vector<std::string>{"TakenName", "FreeName"}));
    AnswerDisplayName(true);
    EXPECT_FALSE(model->HasNicknameChangeCredit) << "the rename spent it";
    EXPECT_EQ(model->Currency.FreeCash, 50);
    ConfirmGlobalPopup();

    // The next rename is paid again.
    popup->OpenPopup();
    Type("ThirdName");
    Tap("Button_ChangeForGem");
    EXPECT_EQ(changeCalls, 1) << "50 gems are too few";
    EXPECT_EQ(sentNames.size(), 2u);
}

TEST_F(NicknameTest, AChangeHeldFromAnEarlierRunIsSpentWithoutPayingAndAStaleOneIsForgotten) {
    OpenIn("MainScene");
    model->Nickname = "OldName";
    // With no gems at all, this flag is the only thing that can let the name through.
    model->HasNicknameChangeCredit = true;  // as read at login
    model->Currency.FreeCash = 0;
    Type("NewName");
    ASSERT_TRUE(Tap("Button_ChangeForGem"));
    EXPECT_EQ(changeCalls, 0);
    EXPECT_EQ(sentNames, (std::vector<std::string>{"NewName"}));

    // The backend says no change is held: the next press pays first.
    displayNameCall->Error = BackendError{-1, NicknameCalls::NOT_PAID, "A nickname change must be paid first"};
    // The error must be in place before this call, which marks the request as done and lets the
    // popup read it. NOT_PAID clears the credit, unlike the ordinary refusal in the test above,
    // which keeps it.
    AnswerDisplayName(false);
    EXPECT_FALSE(model->HasNicknameChangeCredit);
    model->Currency.FreeCash = 100;
    // The name is still in the field, so a press alone starts over, this time with the payment.
    Tap("Button_ChangeForGem");
    EXPECT_EQ(changeCalls, 1);
    EXPECT_EQ(sentNames.size(), 1u) << "the name waits for the payment";
}

// The hook makes the popup on first use and shows the same object again later, but each opening
// hands out its own result, so a caller never receives one that an earlier opening already
// finished.
TEST_F(NicknameTest, TitleHookOpensOneKeptCopy) {
    SceneManager::Current().LoadScene("TitleScene");
    ASSERT_TRUE(TitlePopupHooks::OpenNicknamePopup);
    auto first = TitlePopupHooks::OpenNicknamePopup();
    ASSERT_TRUE(first);
    auto* shown = dynamic_cast<PopupNickname*>(manager->TopWindow());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Shown(shown, "Obj_Free"));
    shown->Close();
    Frames(1);
    auto second = TitlePopupHooks::OpenNicknamePopup();
    EXPECT_EQ(manager->TopWindow(), shown);
    EXPECT_NE(first, second);
}

}  // namespace
