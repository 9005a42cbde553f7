// A real backend with the account functions registered and the sample tables loaded.
#pragma once
#include <string>

#include "BackendFixture.h"
#include "data/DataManager.h"
#include "server/AccountFunctions.h"

// Tests act as mPlayer, a guest logged in at kNoon. Run() sends a cloud function and unwraps its
// result, while Combined() and the readers built on it fetch the player's records through a
// backend call, not from the database.
class AccountFixture : public BackendFixture {
protected:
    // 2026-03-10 12:00:00 UTC.
    static constexpr int64_t kNoon = 1773144000;
    static constexpr int64_t kDay = 24 * 3600;

    void SetUp() override {
        BackendFixture::SetUp();
        // A skip in the base SetUp returns from that method alone, before any server was started,
        // so this one has to stop too.
        if (IsSkipped()) return;
        // Loaded once per process; the static keeps the outcome, so after a failed load the later
        // tests fail as well, without a retry.
        static bool loaded = DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) +
                                                              "/assets/bundles/GameDatas")
                                 .ok;
        ASSERT_TRUE(loaded);
        mClock->Set(kNoon);
        // Replaces the server the base has just started; the login must come after it, to get a
        // ticket with the long session time.
        Restart(Config());
        mPlayer = Guest("device-1");
    }
    // Sessions that outlast the days a test moves the clock through.
    static server::TitleConfig Config() {
        server::TitleConfig config = server::TitleConfig::Defaults();
        // 400 * 86,400 = 34,560,000 seconds.
        config.sessionSeconds = 400 * kDay;
        return config;
    }
    void Restart(server::TitleConfig config) {
        // Start() builds a new server object, so the functions registered on the old one have to
        // be registered again.
        Start(std::move(config));
        server::RegisterAccountFunctions(*mServer);
    }

    // The function's result; fails the test on an envelope error or a script failure.
    json Result(const json& reply) {
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        if (!reply.value("ok", false)) return nullptr;
        EXPECT_TRUE(reply["data"]["Error"].is_null()) << reply.dump();
        return reply["data"]["FunctionResult"];
    }
    json Run(const std::string& function, const json& body = json::object()) {
        return Result(Cloud(mPlayer, function, body));
    }
    json Combined() {
        json reply = Call(mPlayer, "Combine",
                          {{"InfoRequestParameters",
                            {{"GetUserVirtualCurrency", true}, {"GetUserData", true}, {"GetPlayerStatistics", true},
                             {"GetUserInventory", true}, {"GetPlayerProfile", true}, {"GetUserAccountInfo", true}}}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply["data"];
    }
    json UserData(const std::string& key) {
        json data = Combined()["InfoResultPayload"]["UserData"];
        // User data is stored as JSON text, hence the parse below. A missing key gives null, the
        // same as a stored "null".
        if (!data.contains(key)) return nullptr;
        return json::parse(data[key]["Value"].get<std::string>());
    }
    int64_t Statistic(const std::string& name) {
        json payload = Combined();
        for (const auto& s : payload["InfoResultPayload"]["PlayerStatistics"])
            if (s["StatisticName"] == name) return s["Value"];
        ADD_FAILURE() << "no statistic " << name;
        return 0;
    }
    // A code absent from the reply reads as null, and converting that to a number throws instead
    // of passing for a balance of 0.
    int64_t Currency(const std::string& code) { return Combined()["InfoResultPayload"]["UserVirtualCurrency"][code]; }
    // Writes a user-data value as a test would find it after play (not through the game's calls).
    void SetUserData(const std::string& key, const std::string& value) {
        mServer->RegisterCloudFunction("TestSetUserData", [key, value](server::CloudContext& ctx, const json&) {
            ctx.Player().SetUserData(key, value);
            return server::CloudResult::Nothing();
        });
        Run("TestSetUserData");
    }

    Player mPlayer;
};
