// The game's player model against the real backend: a new account's set-up, its daily reset
// and a tutorial step, each answer read by the game's own records.
#include <atomic>
#include <filesystem>

#include "ModelFixture.h"
#include "backend/ResponseQuests.h"
#include "server/AccountFunctions.h"
#include "server/BackendServer.h"

// Runs the player model against an in-process backend with its own database file and a clock fixed
// at noon. The constructor logs a guest in, and the ticket from that login goes out with each
// later request through Send. Cloud and Combine check the reply and pass its data on as JSON text
// to the game's reader, and Answer turns a function's result into the typed record the game would
// use. Both tests call InitializedUser first and only then load the model from Combine.
class AccountRoundTripTest : public ModelTest {
protected:
    static constexpr int64_t kNoon = 1773144000;   // 2026-03-10 12:00:00 UTC

    AccountRoundTripTest() {
        // The process id keeps parallel runs apart and the counter keeps fixtures in one process
        // apart, so no two of them share a database file.
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() /
               ("brackmoor-roundtrip-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A directory left by an earlier process with the same id would bring its old accounts
        // into this run.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        mClock = std::make_shared<server::ManualClock>(kNoon);
        server::BackendOptions options;
        options.databasePath = (mDir / "backend.db").string();
        options.clock = mClock;
        options.seed = 11;
        // 30 days, which is 2,592,000 seconds.
        options.config.sessionSeconds = 30 * 24 * 3600;
        mServer = std::make_unique<server::BackendServer>(std::move(options));
        server::RegisterAccountFunctions(*mServer);
        // This first request goes out with an empty ticket, as there is no session yet. The
        // database is new, so the call has to create the account for the device.
        nlohmann::json login = Send(protocol::CallKind::Login, "Guest", {{"CustomId", "device-1"}, {"CreateAccount", true}});
        mTicket = login["data"]["SessionTicket"];
        // Combine sends this id, so it has to be set before the first load of the model.
        model->ID = login["data"]["PlayFabId"];
    }
    ~AccountRoundTripTest() override {
        // Members are destroyed only after this body ends, so the server is released by hand
        // before the directory with its database is removed.
        mServer.reset();
        std::filesystem::remove_all(mDir);
    }

    nlohmann::json Send(protocol::CallKind kind, const std::string& name, const nlohmann::json& body) {
        server::BackendRequest request;
        request.kind = kind;
        request.name = name;
        // A new id for each call keeps the two UpdateInit calls of the second test apart, so the
        // second is a call of its own and not a repeat of the first.
        request.callId = "call-" + std::to_string(mNextCall++);
        request.sessionTicket = mTicket;
        request.body = body;
        return mServer->Handle(request);
    }
    // The function's result as the game's JSON reader holds it.
    engine::Json Cloud(const std::string& function) {
        nlohmann::json reply = Send(protocol::CallKind::Cloud, function, nlohmann::json::object());
        // The check is an EXPECT because a GoogleTest ASSERT cannot be used in a function that
        // returns a value. The helper therefore goes on after a failure.
        EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        return engine::Json::parse(reply["data"]["FunctionResult"].dump());
    }
    engine::Json Combine() {
        nlohmann::json reply = Send(protocol::CallKind::Standard, "Combine",
                                    {{"PlayFabId", model->ID},
                                     {"InfoRequestParameters",
                                      {{"GetUserVirtualCurrency", true}, {"GetUserData", true},
                                       {"GetUserInventory", true}, {"GetPlayerProfile", true},
                                       {"GetPlayerStatistics", true}, {"GetUserAccountInfo", true}}}});
        EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        return engine::Json::parse(reply["data"].dump());
    }
    template <typename T>
    std::shared_ptr<T> Answer(const std::string& function) {
        // The cast gives null when the factory builds another record type for this name, so
        // callers assert the pointer before they use it.
        auto response = std::dynamic_pointer_cast<T>(ResponseBase::Create(function, Cloud(function)));
        EXPECT_TRUE(response) << function;
        return response;
    }

    std::filesystem::path mDir;
    std::shared_ptr<server::ManualClock> mClock;
    std::unique_ptr<server::BackendServer> mServer;
    std::string mTicket;
    int mNextCall = 1;
};

TEST_F(AccountRoundTripTest, ANewAccountFillsThePlayerModelWithoutAMissingKey) {
    auto init = Answer<ResponseInitUser>("InitializedUser");
    ASSERT_TRUE(init);
    // The first 19 characters end at the seconds, which leaves out any fraction or zone that
    // follows.
    EXPECT_EQ(init->LoginTime.ToIso8601().substr(0, 19), "2026-03-10T12:00:00");
    EXPECT_EQ(init->AOSVersion, "1.0.0");
    EXPECT_FALSE(init->GameInspectioning);
    EXPECT_FALSE(init->IsTester);

    // Drops what was logged during set-up and InitializedUser, so that the count below covers only
    // the load of the model.
    log.Clear();
    ASSERT_TRUE(model->SetupUserData(Combine()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The count above gives only a number; this loop puts the text of each error line into the
    // test output.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    EXPECT_EQ(model->Level, 1);
    EXPECT_EQ(model->CurrentExp, 0);
    EXPECT_EQ(model->TutorialStep, TutorialStep::CreateID);
    EXPECT_EQ(model->Currency.Gold, 1000);
    EXPECT_EQ(model->Currency.Cash(), 50);
    EXPECT_EQ(model->Currency.Heart, 30);
    EXPECT_EQ(model->Currency.PVPTicket, 5);
    EXPECT_TRUE(model->Recharge.Heart && model->Recharge.PVPTicket);
    EXPECT_EQ(model->HasCard.size(), 5u);
    EXPECT_EQ(model->Decks.size(), 3u);
    // An empty slot holds 0, which is no card id, so this also requires the first deck to be full.
    for (int id : model->Decks[0]) EXPECT_EQ(model->HasCard.count(id), 1u) << id;
    // Indexing adds a card that is missing, so the number of cards is checked further up, before
    // these lines could change it.
    EXPECT_EQ(model->HasCard[2000001].ClassType(), ClassType::Attacker);
    EXPECT_EQ(model->HasCard[1003].SkillProto()->TargetType, SkillTargetType::Ground);
    EXPECT_EQ(model->SkinName(), "Shaman_Basic_S1");
    ASSERT_TRUE(model->DailyQuest);
    EXPECT_EQ(model->DailyQuest->InfoData.size(), 5u);
    ASSERT_TRUE(model->DailySummon);
    EXPECT_EQ(model->DailySummon->Cards.size(), 6u);
    EXPECT_EQ(model->DailySummon->FreeChest.size(), 1u);
    // Comparing with the loaded tables, not with fixed numbers, keeps the test valid when rows are
    // added to the game data.
    EXPECT_EQ(model->ShamanPassData.size(), DataManager::ShamanPasses().size());
    ASSERT_TRUE(model->CurrentPassData());
    EXPECT_EQ(model->CurrentPassData()->PassID, 1);
    EXPECT_EQ(model->InfiniteWaveData.size(), DataManager::InfiniteWaves().size());
    EXPECT_EQ(model->GrowQuests.size(), DataManager::GrowQuests().size());
    EXPECT_EQ(model->GrowQuestSpecialDatas.size(), 5u);
    EXPECT_FALSE(model->Achivements.empty());
    EXPECT_TRUE(model->InfiniteWaveRankReward && model->PVPRankRewardData);
    EXPECT_EQ(model->DailyDungeonPlayCount, 3);
    EXPECT_EQ(model->DailyRewardNumber, 0);
    EXPECT_EQ(model->SpecialDailyReward, 0);
    EXPECT_EQ(model->GrowQuestDay, 1);
    EXPECT_FALSE(model->IsFirstFail);
}

TEST_F(AccountRoundTripTest, TheDailyResetAndATutorialStepApplyToTheModel) {
    Cloud("InitializedUser");
    ASSERT_TRUE(model->SetupUserData(Combine()));
    // A fresh account already has 3 plays and 5 tickets. Lowering both here means the checks after
    // Apply can pass only if the reset has written them.
    model->DailyDungeonPlayCount = 0;
    model->Currency.PVPTicket = 1;

    auto reset = Answer<ResponseUpdateInit>("UpdateInit");
    ASSERT_TRUE(reset);
    reset->Apply();
    ASSERT_TRUE(reset->Reward && reset->SpecialDailyReward);
    EXPECT_EQ(reset->Reward->DailyRewardNum, 1);
    // This is the new total and not the amount granted: the account starts with 1000, so the first
    // day adds 500.
    EXPECT_EQ(reset->Reward->Gold, 1500);
    EXPECT_EQ(reset->SpecialDailyReward->FreeCash, 100);
    EXPECT_EQ(model->RefreshTime, reset->UpdateTime.ToLocalTime());
    EXPECT_EQ(model->DailyDungeonPlayCount, 3);
    EXPECT_EQ(model->Currency.PVPTicket, 5);
    EXPECT_EQ(model->GrowQuestDay, 1);
    ASSERT_TRUE(model->DailyQuest);
    EXPECT_EQ(model->DailyQuest->InfoData.size(), reset->Quest.InfoData.size());
    EXPECT_EQ(model->DailySummon->Cards.size(), 6u);
    EXPECT_FALSE(model->Achivements.empty());   // the reward record brings them back whole

    // The calendar popups credit the totals; the next login reads the same totals.
    ASSERT_TRUE(model->SetupUserData(Combine()));
    EXPECT_EQ(model->Currency.Gold, 1500);
    EXPECT_EQ(model->Currency.FreeCash, 100);
    EXPECT_EQ(model->DailyRewardNumber, 1);
    EXPECT_EQ(model->SpecialDailyReward, 1);

    // The same day again: refused with the code the game takes silently.
    EXPECT_EQ(Cloud("UpdateInit")["cloudScriptErrorCode"], 50010);

    auto tutorial = Answer<ResponseUpdateTutorial>("UpdateTutorial");
    ASSERT_TRUE(tutorial);
    tutorial->Apply();
    // A new account stands at CreateID, and this single call brings the model to FinishedStage1.
    EXPECT_EQ(model->TutorialStep, TutorialStep::FinishedStage1);
}
