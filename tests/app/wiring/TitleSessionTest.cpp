// The title against a backend that never answers, with a session ticket already held (a later
// pass, or a return to the title): the login call is skipped and the held ticket goes out with
// the player's data call.
#include <mutex>

#include "GameFixture.h"
#include "backend/NetworkManager.h"
#include "framework/GameSaveData.h"
#include "framework/LoginInfo.h"

namespace {

// Keeps every call it is given and answers none.
class RecordingTransport : public Transport {
public:
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(call);
        return std::make_shared<TransportReply>();
    }
    std::string Describe() const override { return "recording"; }
    std::vector<TransportCall> Calls() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }

private:
    mutable std::mutex mMutex;
    std::vector<TransportCall> mCalls;
};

class TitleSessionTest : public GameFixture {};

TEST_F(TitleSessionTest, AHeldSessionTicketIsUsedWhenTheLoginCallIsSkipped) {
    // A returning guest, so no chooser waits for a tap.
    GameSaveData save;
    save.LastLoginData = LoginInfo();
    save.Save();
    ASSERT_TRUE(engine::KeyValueStore::Main().Save());

    auto transport = std::make_shared<RecordingTransport>();
    Build(transport, 1);
    auto* network = NetworkManager::Instance.Get();
    ASSERT_TRUE(network);
    network->SetupSessionTicket("held-ticket");

    std::vector<TransportCall> calls;
    for (int i = 0; i < 1200 && calls.empty(); ++i) {
        Frames(1);
        calls = transport->Calls();
    }
    ASSERT_FALSE(calls.empty()) << "the title sent nothing";
    for (const TransportCall& call : calls) {
        EXPECT_NE(call.Kind, protocol::CallKind::Login) << "a login was sent: " << call.Name;
        EXPECT_EQ(call.SessionTicket, "held-ticket") << call.Name;
    }
    EXPECT_EQ(calls.front().Name, "InitializedUser");
}

}  // namespace
