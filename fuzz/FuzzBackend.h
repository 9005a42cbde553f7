// The game backend as the game runs it in-process (the sample tables, every cloud function, the
// title configuration), on an in-memory database with a fixed clock and seed, for the fuzz targets.
// Starting one costs far more than a call, so one backend serves many inputs: each input gets a
// player of its own, new to the backend (a fresh guest login), and the backend is started afresh
// every few thousand inputs so that its database stays small. What an input sees of others is only
// the shared records (leaderboards, coupons) and where the seeded generator has got to.
// Requests go in as envelope text, the way both transports hand them over, and every reply is
// checked to be a well-formed envelope.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/Json.h"  // before any other use of nlohmann, for its optional support
#include "engine/Log.h"
#include "server/GameBackend.h"

namespace fuzz {

class FuzzBackend {
public:
    // The backend for the next input, with a player of its own logged in.
    static FuzzBackend& ForNextInput() {
        constexpr int kInputsPerBackend = 2000;
        static std::unique_ptr<FuzzBackend> backend;
        static int inputs = 0;
        if (!backend || inputs++ % kInputsPerBackend == 0) backend = std::make_unique<FuzzBackend>();
        backend->NewPlayer();
        return *backend;
    }

    FuzzBackend() {
        server::BackendOptions options;
        options.databasePath = ":memory:";
        options.clock = std::make_shared<server::ManualClock>();
        options.seed = 7;
        std::string error;
        mServer = server::CreateGameBackend(std::move(options), SourcePath("assets").string(), error);
        if (!mServer) Fail(("the backend did not start: " + error).c_str());
        NewPlayer();
    }

    // Logs in a guest never seen before; its ticket is the one Call sends.
    void NewPlayer() {
        nlohmann::json login = Reply(Send(R"({"kind":"login","name":"Guest","callId":"login",)"
                                          R"("body":{"CustomId":"fuzz-device-)" +
                                          std::to_string(++mPlayers) + R"(","CreateAccount":true}})"));
        if (!login.value("ok", false)) Fail("the guest login failed");
        mTicket = login["data"]["SessionTicket"].get<std::string>();
    }

    const std::string& Ticket() const { return mTicket; }

    // The reply text for envelope text; `kind` as the HTTP path gives it.
    std::string Send(std::string_view envelope, std::optional<protocol::CallKind> kind = std::nullopt) {
        return mServer->HandleText(envelope, kind);
    }

    // An authenticated call whose body is `bodyText` as it stands (it may be anything).
    std::string Call(protocol::CallKind kind, std::string_view name, std::string_view bodyText) {
        std::string envelope = R"({"kind":")" + std::string(protocol::KindName(kind)) +
                               R"(","name":)" + nlohmann::json(std::string(name)).dump(-1, ' ', false,
                                                                  nlohmann::json::error_handler_t::replace) +
                               R"(,"callId":"call-)" + std::to_string(++mCalls) + R"(","sessionTicket":")" + mTicket +
                               R"(","body":)";
        envelope += bodyText.empty() ? std::string_view("{}") : bodyText;
        envelope += '}';
        return Send(envelope);
    }

    // The reply as JSON, after checking that it is an envelope: "ok", "callId", and on failure an
    // error with a code and a name. An internal error is a finding: it means an unexpected throw.
    static nlohmann::json Reply(const std::string& text) {
        nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
        Check(reply.is_object(), "a reply is a JSON object");
        Check(reply.contains("ok") && reply["ok"].is_boolean(), "a reply says whether it succeeded");
        Check(reply.contains("callId") && reply["callId"].is_string(), "a reply carries the call id");
        if (!reply["ok"].get<bool>()) {
            const nlohmann::json& error = reply["error"];
            Check(error.is_object() && error["code"].is_number_integer() && error["name"].is_string(),
                  "a refusal names its code and error");
            Check(error["name"] != "InternalError", "no call ends in an unexpected exception");
        }
        return reply;
    }

    // The player's currencies are never below zero, nor beyond what the game's integers hold.
    void CheckWallet() {
        nlohmann::json reply = Reply(Call(protocol::CallKind::Standard, "GetInventory", "{}"));
        Check(reply["ok"].get<bool>(), "the inventory can always be read");
        for (const auto& [code, amount] : reply["data"]["VirtualCurrency"].items()) {
            Check(amount.is_number_integer(), "a currency amount is an integer");
            std::int64_t value = amount.get<std::int64_t>();
            Check(value >= 0 && value <= INT32_MAX, "a currency stays between 0 and 2^31-1");
        }
    }

private:
    std::unique_ptr<server::BackendServer> mServer;
    std::string mTicket;
    int mPlayers = 0;
    int mCalls = 0;
};

}  // namespace fuzz
