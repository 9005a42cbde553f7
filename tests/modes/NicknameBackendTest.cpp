/*
 * Sends a typed nickname from the popup through the network manager to a backend that runs in the
 * same process, and checks what comes back on screen and in the user model. The constructor builds
 * the whole chain for each test: game tables and templates, active title scene, database folder,
 * backend, transport, then the popup. A test first logs in, because that stores the session
 * ticket, then opens the popup and submits. Answers arrive over later frames, so the helpers step
 * the engine until the login is done or the global popup shows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backend/InProcessTransport.h"
#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Scene.h"
#include "framework/StringTable.h"
#include "modes/ModesTitleTemplates.h"
#include "modes/PopupNickname.h"
#include "server/BackendServer.h"
#include "tests/backend/PopupFixture.h"

using namespace engine;

namespace {

// The title's nickname popup sending through the network manager to the game's own backend in
// this process, logged in as a guest.
class NicknameBackendTest : public PopupTest {
protected:
    NicknameBackendTest() {
        // The static local loads the tables once per process; later tests only check the stored
        // result.
        static bool loaded = DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        EXPECT_TRUE(loaded);
        RegisterModesTitleTemplates();
        SceneManager::Current().Register("TitleScene", [] {});
        // The title scene has to be active by the time the popup opens, since the scene decides
        // between the free mode with Button_Submit and the paid one.
        SceneManager::Current().LoadScene("TitleScene");
        // The process id keeps test runs side by side out of each other's database, and clearing
        // the folder first means no names survive from an earlier process with the same id.
        dir = std::filesystem::temp_directory_path() / ("brackmoor-nickname-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server::BackendOptions options;
        options.databasePath = (dir / "backend.db").string();
        options.seed = 7;
        backend = std::make_shared<server::BackendServer>(std::move(options));
        network = GameObject::Create("NetworkManager", &manager->gameObject())->AddComponent<NetworkManager>();
        network->SetTransport(std::make_shared<InProcessTransport>(backend));
        model = GameObject::Create("UserManager", &manager->gameObject())->AddComponent<UserManager>();
        popup = Spawn<PopupNickname>(ModesTitleTemplates::NICKNAME);
    }
    ~NicknameBackendTest() override { std::filesystem::remove_all(dir); }

    void LogIn(const std::string& device) {
        // Each device string stands for its own guest account, which is how one test can play two
        // players.
        network->GuestCustomId = [device] { return device; };
        auto login = network->SendRequest(LoginInfo{});
        // At most 600 frames, so a login that never finishes fails the next check instead of
        // hanging.
        for (int i = 0; i < 600 && !login->IsDone; ++i) eng.Step();
        ASSERT_TRUE(login->IsSucceeded);
        network->SetupSessionTicket(login->Result->SessionTicket);
    }
    // Frames until the global popup shows, at most `limit`.
    bool UntilGlobalPopup(int limit = 600) {
        for (int i = 0; i < limit && !globalPopup->IsCanvasActive(); ++i) eng.Step();
        return globalPopup->IsCanvasActive();
    }
    void Submit(const std::string& name) {
        Control<InputField>(popup, "InputField")->Type(name);
        ASSERT_TRUE(Tap("Button_Submit"));
    }

    std::filesystem::path dir;
    std::shared_ptr<server::BackendServer> backend;
    NetworkManager* network = nullptr;
    UserManager* model = nullptr;
    PopupNickname* popup = nullptr;
};

TEST_F(NicknameBackendTest, AnAcceptedNameIsStoredAndThePopupClosesAfterTheNotice) {
    LogIn("device-a");
    auto result = popup->OpenPopup();
    Submit("Brack7");
    ASSERT_TRUE(UntilGlobalPopup());
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(20012));
    EXPECT_EQ(model->Nickname, "Brack7");
    globalPopup->OnYesButton();
    Frames(2);
    EXPECT_TRUE(result->IsDone);
}

TEST_F(NicknameBackendTest, ANameAnotherPlayerHoldsIsRefusedAndThePopupStays) {
    LogIn("device-a");
    auto first = popup->OpenPopup();
    Submit("Brack7");
    ASSERT_TRUE(UntilGlobalPopup());
    globalPopup->OnYesButton();
    Frames(2);
    ASSERT_TRUE(first->IsDone);

    LogIn("device-b");
    // Both logins share one user model, which still holds "Brack7" from the first player; without
    // clearing it the last check could not tell a refused name from a stored one.
    model->Nickname.clear();
    auto second = popup->OpenPopup();
    Submit("Brack7");
    ASSERT_TRUE(UntilGlobalPopup());  // the request layer's refusal
    EXPECT_NE(GlobalPopupText(), StringTable::GetString(20012));
    globalPopup->OnYesButton();
    Frames(2);
    EXPECT_EQ(model->Nickname, "");
    // A refusal leaves the opening unfinished: its result is still pending and the popup stays on
    // top for another try.
    EXPECT_FALSE(second->IsDone);
    EXPECT_EQ(manager->TopWindow(), popup);
}

}  // namespace
