#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/InputField.h"
#include "engine/Scene.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "modes/ModesTitleTemplates.h"
#include "modes/NicknameCalls.h"
#include "modes/PopupNickname.h"
#include "tests/modes/ModeBackendFixture.h"

using namespace engine;

namespace {

// The lobby's paid nickname change against the game's own backend, which keeps a paid change
// until a rename spends it: across a refused name, a restart of both sides, and once only.
class NicknameChangeTest : public ModeBackendTest {
protected:
    NicknameChangeTest() {
        RegisterModesTitleTemplates();
        SceneManager::Current().Register("MainScene", [] {});
        SceneManager::Current().LoadScene("MainScene");
        popup = Spawn<PopupNickname>(ModesTitleTemplates::NICKNAME);
    }

    // A guest account named `name` for free, as the title does for a new player.
    void Named(const std::string& device, const std::string& name) {
        LogIn(device, "");
        auto call = NicknameCalls::SendCreateNickname(name);
        ASSERT_TRUE(Until([&] { return call->IsDone; }));
        ASSERT_TRUE(call->IsSucceeded);
        model->Nickname = name;
    }
    // The player's data as the title reads it after login.
    void ReadPlayer() {
        engine::Json body = {{"PlayFabId", model->ID},
                             {"InfoRequestParameters",
                              {{"GetUserVirtualCurrency", true},
                               {"GetUserData", true},
                               {"GetUserInventory", true},
                               {"GetPlayerProfile", true},
                               {"GetPlayerStatistics", true}}}};
        auto call = network->SendRequest(ServerRequestType::Combine, body, false);
        ASSERT_TRUE(Until([&] { return call->IsDone; }));
        ASSERT_TRUE(call->IsSucceeded);
        ASSERT_TRUE(model->SetupUserData(call->Result->value("InfoResultPayload", engine::Json::object())));
    }
    // The backend process and the game both start again on the stored records.
    void RestartBoth(const std::string& device) {
        StartBackend();
        Destroy(&model->gameObject());
        Frames(1);
        model = engine::GameObject::Create("UserManager", &manager->gameObject())->AddComponent<UserManager>();
        LogIn(device, "");
        ReadPlayer();
    }
    // Types the name, presses the paid submit and waits for the backend's last answer: the
    // success notice or the request layer's refusal, which is closed.
    std::string ChangeTo(const std::string& name) {
        Control<InputField>(popup, "InputField")->Type(name);
        EXPECT_TRUE(Tap("Button_ChangeForGem"));
        if (!Until([&] { return globalPopup->IsCanvasActive(); })) return "<nothing shown>";
        std::string shown = GlobalPopupText();
        globalPopup->OnYesButton();
        Frames(2);
        return shown;
    }

    PopupNickname* popup = nullptr;
};

TEST_F(NicknameChangeTest, APaidChangeOutlivesARefusedNameAndARestartAndIsSpentByOneRename) {
    Named("device-other", "Taken");
    Named("device-main", "First");
    RunTestFunction("InitializedUser", engine::Json::object());
    SetCurrency("FC", 150);
    SetCurrency("PC", 0);
    ReadPlayer();
    ASSERT_EQ(model->Currency.Cash(), 150);
    EXPECT_FALSE(model->HasNicknameChangeCredit);

    // Paid, then the name is refused: the gems stay spent, the change stays held, and the paid
    // block no longer asks for gems.
    auto result = popup->OpenPopup();
    const auto price = [&] { return Control<engine::Text>(popup, "Text_Price")->text; };
    const auto gemShown = [&] { return FindControlRef(popup->gameObject(), "Image_Gem")->ActiveSelf(); };
    EXPECT_EQ(price(), std::to_string(DataManager::GameSettings().NicknameChangePrice));
    EXPECT_TRUE(gemShown());
    EXPECT_NE(ChangeTo("Taken"), StringTable::GetString(20012));
    EXPECT_EQ(transport->Calls("ChangeNickname"), 1);
    EXPECT_EQ(model->Currency.Cash(), 50);
    EXPECT_TRUE(model->HasNicknameChangeCredit);
    EXPECT_FALSE(result->IsDone);
    EXPECT_EQ(price(), StringTable::GetString(StringConstants::CONFIRM)) << "the held change is no price";
    EXPECT_FALSE(gemShown());
    popup->Close();

    // Still free after both sides restart, with too few gems for a second change.
    RestartBoth("device-main");
    EXPECT_EQ(model->Nickname, "First");
    EXPECT_EQ(model->Currency.Cash(), 50);
    EXPECT_TRUE(model->HasNicknameChangeCredit) << "read back from the backend";
    result = popup->OpenPopup();
    EXPECT_FALSE(gemShown()) << "the held change, read at login";
    EXPECT_EQ(ChangeTo("Second"), StringTable::GetString(20012));
    EXPECT_EQ(transport->Calls("ChangeNickname"), 0) << "the held change is spent, not paid again";
    EXPECT_EQ(model->Nickname, "Second");
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(model->HasNicknameChangeCredit);

    // No free rename: the next one pays again.
    SetCurrency("FC", 100);
    ReadPlayer();
    EXPECT_FALSE(model->HasNicknameChangeCredit);
    popup->OpenPopup();
    EXPECT_TRUE(gemShown()) << "priced again";
    EXPECT_EQ(ChangeTo("Third"), StringTable::GetString(20012));
    EXPECT_EQ(transport->Calls("ChangeNickname"), 1);
    EXPECT_EQ(model->Currency.Cash(), 0);
    EXPECT_EQ(model->Nickname, "Third");
}

}  // namespace
