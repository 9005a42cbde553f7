// The mode screens against the game's own backend in this process (every game function, the
// title configuration): the sample tables, the versus bots, a guest logged in through the network manager, its player model (id and
// nickname set) and test functions that set a statistic or a user-data key of the player.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/ReplaysAsClaimed.h"
#include "backend/InProcessTransport.h"
#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/CloudFunctions.h"
#include "server/Clock.h"
#include "server/Envelope.h"
#include "server/GameBackend.h"
#include "tests/backend/PopupFixture.h"

// The in-process backend with a log of the calls sent and, per function, an answer of the
// test's own in place of the backend's.
class InterceptTransport : public Transport {
public:
    using Responder = std::function<nlohmann::json(const nlohmann::json& body)>;
    static nlohmann::json Refusal(int code) { return {{"cloudScriptErrorCode", code}, {"stack", 1}}; }
    // A responder's answer that sends the call on to the backend after all.
    static nlohmann::json PassOn() { return {{"__pass", true}}; }

    explicit InterceptTransport(std::shared_ptr<Transport> inner) : mInner(std::move(inner)) {}
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        calls.push_back(call.Name);
        auto it = overrides.find(call.Name);
        if (it == overrides.end()) return mInner->Send(call);
        nlohmann::json result = it->second(call.Body);
        if (result.is_object() && result.contains("__pass")) return mInner->Send(call);
        auto reply = std::make_shared<TransportReply>();
        nlohmann::json data = {{"FunctionName", call.Name}, {"FunctionResult", result},
                               {"Logs", nlohmann::json::array()}};
        reply->Deliver(server::SuccessReply(call.CallId, data).dump());
        return reply;
    }
    std::string Describe() const override { return "intercepted"; }
    int Calls(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }

    std::map<std::string, Responder> overrides;
    std::vector<std::string> calls;

private:
    std::shared_ptr<Transport> mInner;
};

class ModeBackendTest : public PopupTest {
protected:
    ModeBackendTest() {
        static bool loaded =
            DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        EXPECT_TRUE(loaded);
        dir = std::filesystem::temp_directory_path() / ("brackmoor-modes-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Mid-week, far from the weekly season reset, on both sides' clocks.
        clock = std::make_shared<server::ManualClock>(kMidWeek);
        engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 18, 12, 0, 0, engine::DateTimeKind::Utc));
        network = engine::GameObject::Create("NetworkManager", &manager->gameObject())->AddComponent<NetworkManager>();
        StartBackend();
        model = engine::GameObject::Create("UserManager", &manager->gameObject())->AddComponent<UserManager>();
    }
    ~ModeBackendTest() override {
        engine::DateTime::SetNowForTests(std::nullopt);
        std::filesystem::remove_all(dir);
    }

    static constexpr int64_t kMidWeek = 1773835200;   // Wednesday 2026-03-18 12:00 UTC

    // The backend on the test's database file, with the test functions, behind the network
    // manager; called again, it is the backend process starting again on the stored records.
    void StartBackend() {
        server::BackendOptions options;
        options.databasePath = (dir / "backend.db").string();
        options.seed = 7;
        options.clock = clock;
        options.verifier = AnswerAsClaimed();
        std::string error;
        backend = server::CreateGameBackend(std::move(options), std::string(BRACKMOOR_SOURCE_DIR) + "/assets", error);
        EXPECT_TRUE(backend) << error;
        if (!backend) return;
        backend->RegisterCloudFunction("TestSetStatistic", [](server::CloudContext& ctx, const nlohmann::json& args) {
            ctx.Player().SetStatistic(args["name"].get<std::string>(), args["value"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
        backend->RegisterCloudFunction("TestSetCurrency", [](server::CloudContext& ctx, const nlohmann::json& args) {
            ctx.Player().SetCurrency(args["code"].get<std::string>(), args["value"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
        backend->RegisterCloudFunction("TestSetUserData", [](server::CloudContext& ctx, const nlohmann::json& args) {
            ctx.Player().SetUserDataJson(args["key"].get<std::string>(), args["value"]);
            return server::CloudResult::Nothing();
        });
        transport = std::make_shared<InterceptTransport>(std::make_shared<InProcessTransport>(backend));
        network->SetTransport(transport);
    }

    void LogIn(const std::string& device, const std::string& nickname = "Tester") {
        network->GuestCustomId = [device] { return device; };
        auto login = network->SendRequest(LoginInfo{});
        for (int i = 0; i < 600 && !login->IsDone; ++i) eng.Step();
        ASSERT_TRUE(login->IsSucceeded);
        network->SetupSessionTicket(login->Result->SessionTicket);
        model->ID = login->Result->Id;
        model->Nickname = nickname;
    }

    // Runs a test function as the logged-in player, straight on the backend.
    void RunTestFunction(const std::string& name, const engine::Json& args) {
        server::BackendRequest request;
        request.kind = protocol::CallKind::Cloud;
        request.name = name;
        request.callId = "test-" + std::to_string(++mCalls);
        request.sessionTicket = network->SessionTicket();
        request.body = args;
        auto reply = backend->Handle(request);
        EXPECT_TRUE(reply.contains("data")) << reply.dump();
    }
    void SetStatistic(const std::string& name, int value) { RunTestFunction("TestSetStatistic", {{"name", name}, {"value", value}}); }
    void SetCurrency(const std::string& code, int value) {
        RunTestFunction("TestSetCurrency", {{"code", code}, {"value", value}});
    }
    void SetUserData(const std::string& key, const engine::Json& value) {
        RunTestFunction("TestSetUserData", {{"key", key}, {"value", value}});
    }
    // Frames until `done` answers true, at most `limit`.
    template <typename F>
    bool Until(F done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) eng.Step();
        return done();
    }

    std::filesystem::path dir;
    std::shared_ptr<server::BackendServer> backend;
    std::shared_ptr<InterceptTransport> transport;
    std::shared_ptr<server::ManualClock> clock;
    NetworkManager* network = nullptr;
    UserManager* model = nullptr;
    int mCalls = 0;
};
