// A real backend with every game function registered, the sample tables loaded and one player
// set up as the game's first call after login would.
#pragma once
#include <string>

#include "AccountFixture.h"
#include "server/GameBackend.h"
#include "server/Protocol.h"

class GameFunctionFixture : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        if (IsSkipped()) return;
        server::RegisterGameFunctions(*mServer);
        mServer->RegisterCloudFunction("TestSetStatistic", [](server::CloudContext& ctx, const json& args) {
            ctx.Player().SetStatistic(args["name"].get<std::string>(), args["value"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
        mServer->RegisterCloudFunction("TestSetCurrency", [](server::CloudContext& ctx, const json& args) {
            ctx.Player().SetCurrency(args["code"].get<std::string>(), args["amount"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
        Run("InitializedUser");
    }
    // Sets a currency as a test would find it after play.
    void SetCurrency(const std::string& code, int64_t amount) {
        Run("TestSetCurrency", {{"code", code}, {"amount", amount}});
    }
    // Sets a statistic as a test would find it after play.
    void SetStatistic(const std::string& name, int64_t value) {
        Run("TestSetStatistic", {{"name", name}, {"value", value}});
    }

    // The call's game error code, 0 for an answer.
    static int GameErrorOf(const json& result) {
        return result.is_object() ? result.value("cloudScriptErrorCode", 0) : 0;
    }
    int Refusal(const std::string& function, const json& body = json::object()) {
        return GameErrorOf(Run(function, body));
    }
    // Writes a user-data value as JSON (test set-up, not a game call).
    void Store(const std::string& key, const json& value) { SetUserData(key, value.dump()); }
    // Every stored record of the player: user data, statistics and currencies.
    json Snapshot() {
        json payload = Combined()["InfoResultPayload"];
        return {{"UserData", payload["UserData"]},
                {"Statistics", payload["PlayerStatistics"]},
                {"Currencies", payload["UserVirtualCurrency"]}};
    }
};
