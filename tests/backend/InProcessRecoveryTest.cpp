// The network road when the backend below it fails: a garbage backend.db is kept aside and a
// fresh backend answers; a transport that throws, or a backend that cannot start, answers the
// call as a backend error. The call is done either way: nothing waits for ever.
#include "NetworkFixture.h"

#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/KeyValueStore.h"
#include "framework/GameSaveData.h"
#include "engine/Resources.h"

namespace {
namespace fs = std::filesystem;

class InProcessRecoveryTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // In place before the first request, because the in-process backend opens its database
        // below this path when it is needed. The last test points it elsewhere to make that start
        // fail.
        engine::Application::persistentDataPath = mDir.string();
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        manager->SetTransport(nullptr);   // the game's own in-process backend in the data folder
    }
    // Counts one entry for each damaged database. The -wal and -shm files that SQLite keeps beside
    // a database may be set aside with it, and counting them would spoil the checks for exactly
    // one.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(mDir))
            if (entry.path().filename().string().rfind("backend.db.damaged-", 0) == 0 &&
                entry.path().string().find("-wal") == std::string::npos &&
                entry.path().string().find("-shm") == std::string::npos)
                kept.push_back(entry.path());
        return kept;
    }
};

// Throws out of Send itself, so there is no reply object that could carry the failure; the manager
// has to turn the exception into an answer.
class ThrowingTransport : public Transport {
public:
    std::shared_ptr<TransportReply> Send(const TransportCall&) override { throw std::runtime_error("socket gone"); }
    std::string Describe() const override { return "throwing"; }
};
}  // namespace

TEST_F(InProcessRecoveryTest, AGarbageBackendFileIsKeptAsideAndAFreshBackendAnswers) {
    // Two shapes of garbage: 37 characters, shorter than the 100-byte header of an SQLite file,
    // and 5000 bytes that are long enough for a header but hold none.
    for (const std::string& garbage : {std::string("this is no database at all, just text"), std::string(5000, '\xff')}) {
        SCOPED_TRACE(garbage.substr(0, 10));
        manager->SetTransport(nullptr);   // closes the backend of the round before
        // Removes what the first round kept, so that the count of one below belongs to this round.
        for (const auto& old : Kept()) fs::remove(old);
        ASSERT_TRUE(engine::WriteFile(mDir / "backend.db", garbage));
        engine::LogCapture log;
        auto login = manager->SendRequest(LoginInfo{});
        ASSERT_TRUE(RunUntilDone(login));
        EXPECT_TRUE(login->IsSucceeded);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is damaged (not a database)"));
        auto kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        // The kept copy must match byte for byte: setting the file aside is what leaves a chance
        // to recover the data.
        EXPECT_EQ(engine::ReadFile(kept[0]), garbage);
        EXPECT_TRUE(ui->popups.empty());
    }
}

TEST_F(InProcessRecoveryTest, AnEmptyBackendFileIsDamageOnlyWhereThisFolderLoggedInBefore) {
    struct Case {
        const char* what;
        bool loggedInBefore;
    };
    // The same zero-byte file is judged in two ways. With no saved login it passes for a first
    // start and nothing is kept; with one, the folder must have held data, so the file is reported
    // and set aside.
    for (Case c : {Case{"a first start", false}, Case{"after a login", true}}) {
        SCOPED_TRACE(c.what);
        manager->SetTransport(nullptr);
        for (const auto& old : Kept()) fs::remove(old);
        // Clears any saved login, so that only the branch below decides whether this folder has
        // logged in before.
        engine::KeyValueStore::Main().DeleteAll();
        if (c.loggedInBefore) {
            GameSaveData save;
            save.LastLoginData = LoginInfo{};
            save.Save();
            ASSERT_TRUE(GameSaveData::HasSavedLogin());
        }
        fs::remove(mDir / "backend.db");
        ASSERT_TRUE(engine::WriteFile(mDir / "backend.db", ""));
        engine::LogCapture log;
        auto login = manager->SendRequest(LoginInfo{});
        ASSERT_TRUE(RunUntilDone(login));
        EXPECT_TRUE(login->IsSucceeded);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "is damaged (the file is empty"), c.loggedInBefore);
        EXPECT_EQ(Kept().size(), c.loggedInBefore ? 1u : 0u);
    }
    // The store is reached through a static accessor and outlives this fixture, so the saved login
    // is removed for the tests that follow.
    engine::KeyValueStore::Main().DeleteAll();
}

TEST_F(InProcessRecoveryTest, ATransportThatThrowsAnswersAsABackendError) {
    manager->SetTransport(std::make_shared<ThrowingTransport>());
    auto login = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(RunUntilDone(login));
    EXPECT_FALSE(login->IsSucceeded);
    ASSERT_TRUE(login->Error);
    // The exception arrives as an ordinary error with code -1 and one popup, so callers need no
    // path of their own for it.
    EXPECT_EQ(login->Error->Code, -1);
    ASSERT_EQ(ui->popups.size(), 1u);
}

TEST_F(InProcessRecoveryTest, ABackendThatCannotStartAnswersAsABackendErrorAndIsTriedAgain) {
    // The data folder is a file: no database can be made in it.
    fs::path blocked = mDir / "blocked";
    ASSERT_TRUE(engine::WriteFile(blocked, "x"));
    engine::Application::persistentDataPath = blocked.string();
    auto login = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(RunUntilDone(login));
    EXPECT_FALSE(login->IsSucceeded);
    ASSERT_TRUE(login->Error);
    EXPECT_EQ(login->Error->Name, "ConnectionFailed");
    ASSERT_EQ(ui->popups.size(), 1u);

    engine::Application::persistentDataPath = mDir.string();
    // No new transport is set in between: the failed start is not remembered, and the next request
    // tries to open the backend again from the path now in force.
    auto again = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_TRUE(again->IsSucceeded);
}
