/*
 * Carries the game's backend calls over a transport opened on first use, and turns each reply into
 * an outcome, a popup or a login body's result. A call gets its id once in NewCall; SendOnce puts
 * it on the transport, CoExchange waits for the first answer and repeats the send when asked to,
 * and ReadReply sorts that answer into a backend error, a script failure, a game error code or
 * data. ShowErrorPopup then picks the message by the road the call took. The input blocker follows
 * a manual switch and a count of blocking calls, both applied through UpdateBlocker.
 */
#include "backend/NetworkManager.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>

#include "backend/InProcessTransport.h"
#include "backend/PlatformSignIn.h"
#include "backend/ResponseBase.h"
#include "engine/DateTime.h"
#include "engine/JsonBounded.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "framework/GameSaveData.h"
#include "framework/OptionSaveData.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

namespace {
constexpr const char* kBackendFile = "backend.db";

std::string RandomCallIdPrefix() {
    // Call ids must not repeat across runs: the backend keeps replies by id.
    std::random_device device;
    std::uniform_int_distribution<uint64_t> any;
    // Sixteen hex digits and the terminator; the zero padding in the format keeps the prefix at
    // one length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(any(device)));
    return text;
}
// A call's place in the run ("#12"): the trace leaves out the random part of the id, so two runs
// of one script print the same lines.
std::string TraceNumber(const std::string& callId) {
    // The prefix is plain hex, so the last dash is the one NewCall put before the counter:
    // "00000000000000a1-12" gives "#12".
    auto dash = callId.rfind('-');
    return "#" + (dash == std::string::npos ? callId : callId.substr(dash + 1));
}

// What an answer came to, for the trace: a cloud function's result by a digest of its text (the
// same answer prints the same digest), other answers by their outcome only (they carry the
// session ticket and the player's id).
std::string TraceAnswer(protocol::CallKind kind, const NetworkManager::CallOutcome& outcome) {
    // Tested first because an outcome can hold this flag and an error together.
    if (outcome.transportFailed) return "unreachable";
    if (outcome.error) return "error " + std::to_string(outcome.error->Code);
    if (kind != protocol::CallKind::Cloud) return "ok";
    if (outcome.scriptFailed) return "failed";
    uint64_t hash = 1469598103934665603ULL;   // FNV-1a
    // The unsigned char matters: a signed one would sign-extend bytes above 127 and change the
    // digest. The product wraps at 64 bits, which is defined for unsigned numbers.
    for (unsigned char c : outcome.functionResult.dump()) hash = (hash ^ c) * 1099511628211ULL;
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("result ") + digest;
}

// Answers every send with a connection failure.
class UnreachableTransport : public Transport {
public:
    explicit UnreachableTransport(std::string why) : mWhy(std::move(why)) {}
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        auto reply = std::make_shared<TransportReply>();
        // Delivered for the next frame, like an in-process reply, so callers meet the same timing
        // whether the backend runs or not.
        reply->Deliver(TransportFailureText(call.CallId, "The backend is not available (" + mWhy + ")"),
                       engine::Time::FrameCount() + 1, true);
        return reply;
    }
    std::string Describe() const override { return "unreachable"; }

private:
    std::string mWhy;
};
}  // namespace

void NetworkManager::Awake() {
    Instance = engine::Ref<NetworkManager>(this);
    mTitleId = mServerType == ServerType::Production ? mProductionServerID : mTestServerID;
    mCallIdPrefix = RandomCallIdPrefix();
    // Both sign-in hooks are filled only when empty, so one assigned before Awake stays in place.
    if (!GuestCustomId)
        GuestCustomId = [] {
            // The device id followed by its re-install counter: "…0" on a first install.
            return GameSaveData::Load().CachedDeviceID + std::to_string(OptionSaveData::Load().Deviceinit);
        };
    if (!GoogleServerAuthCode) GoogleServerAuthCode = [] { return PlatformSignIn::GetServerAuthCode(); };
    // An answer's own error check shows its code the way the roads do.
    ResponseErrorController::ShowGameError = [](int code) {
        // Looked up at each call rather than captured, because the hook is global and may outlive
        // this manager.
        auto* manager = Instance.Get();
        if (!manager) return;
        manager->SetBlock(false);
        manager->Ui().ShowPopup(StringConstants::TITLE_NOTICE, code, StringConstants::CONFIRM);
    };
    engine::Log::Message("Login to the " + std::string(engine::EnumName(mServerType)) + " Server!!");
}

void NetworkManager::OnDestroy() {
    // Uses mUi directly, since Ui() would create a user interface during teardown just to hide
    // nothing.
    if (mBlockerShown && mUi) mUi->SetBlocking(false);
    mBlockerShown = false;
}

// Opens the in-process backend on the first call and keeps it for later ones. A failed start,
// whether reported through a null result or an exception, leaves mTransport empty.
Transport& NetworkManager::GetTransport() {
    if (mTransport) return *mTransport;
    auto file = std::filesystem::path(engine::Application::persistentDataPath) / kBackendFile;
    std::string error;
    try {
        mTransport = InProcessTransport::Open(file.string(), engine::Resources::AssetsFolder(), error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (mTransport) {
        engine::Log::Message("Backend: in-process on " + file.string());
        return *mTransport;
    }
    // This call fails as a backend that cannot be reached (its popup, then the caller's retry);
    // the next call tries to start the backend again.
    engine::Log::Error("Backend: the in-process backend cannot start: " + error);
    // Kept in a member so that the returned reference stays valid after this function ends. The
    // next failed start replaces it, so callers should use the reference at once and not store it.
    mUnreachable = std::make_shared<UnreachableTransport>(error);
    return *mUnreachable;
}

// The old interface is told to hide its cover and the shown flag is cleared, so that UpdateBlocker
// sees a change and raises the cover on the new interface if calls are still blocking. After a
// null argument, Ui() makes the default one when next needed.
void NetworkManager::SetUi(std::shared_ptr<NetworkUi> ui) {
    if (mBlockerShown && mUi) mUi->SetBlocking(false);
    mBlockerShown = false;
    mUi = std::move(ui);
    UpdateBlocker();
}

NetworkUi& NetworkManager::Ui() {
    // The blocker is read when the interface asks for it, so one assigned later is still found.
    if (!mUi) mUi = std::make_shared<WindowNetworkUi>([this] { return mClickBlocker; });
    return *mUi;
}

void NetworkManager::SetBlock(bool isOn) {
    mManualBlock = isOn;
    UpdateBlocker();
}

// Calls that overlap each add one and take one away, so the cover stays until the last of them
// ends. The floor at zero keeps a surplus release from cancelling out the next call's hold.
void NetworkManager::ChangeBlockingCalls(int delta) {
    mBlockingCalls += delta;
    if (mBlockingCalls < 0) mBlockingCalls = 0;
    UpdateBlocker();
}

void NetworkManager::UpdateBlocker() {
    bool visible = IsBlocking();
    // The interface hears only of changes: a second blocking call on top of a first does not
    // restart the cover's loading text.
    if (visible == mBlockerShown) return;
    mBlockerShown = visible;
    Ui().SetBlocking(visible);
}

NetworkManager::BlockerHold::BlockerHold(NetworkManager& manager) : mManager(&manager) {
    manager.ChangeBlockingCalls(1);
}

void NetworkManager::BlockerHold::Release() {
    if (auto* manager = mManager.Get()) manager->ChangeBlockingCalls(-1);
    // Forgetting the manager makes a second Release do nothing, so one hold is never subtracted
    // twice.
    mManager.Reset();
}

// The id is fixed here and travels with every resend of the call, which lets the backend recognise
// a repeat. A login carries no session ticket, since it is the call that obtains one.
TransportCall NetworkManager::NewCall(protocol::CallKind kind, std::string name, engine::Json body) {
    TransportCall call;
    call.Kind = kind;
    call.Name = std::move(name);
    call.CallId = mCallIdPrefix + "-" + std::to_string(mNextCall++);
    if (kind != protocol::CallKind::Login) call.SessionTicket = mSessionTicket;
    call.Body = std::move(body);
    return call;
}

NetworkManager::Road NetworkManager::RoadOf(protocol::CallKind kind) {
    switch (kind) {
        case protocol::CallKind::Cloud: return Road::Cloud;
        case protocol::CallKind::Standard: return Road::Standard;
        case protocol::CallKind::Login: return Road::Login;
    }
    // Each kind named above has returned already; this covers any other value.
    return Road::Cloud;
}

// Prepares a finished call to be sent again. The copy keeps its id, name and arguments, and only
// the session ticket is brought up to date.
TransportCall NetworkManager::Renewed(const TransportCall& call) const {
    TransportCall again = call;
    // A login goes out exactly as first built, with the credentials read at that time.
    if (again.Kind == protocol::CallKind::Login) return again;
    // A login in between gave a new ticket; the call id stays what the backend knows it by.
    again.SessionTicket = mSessionTicket;
    // A cloud call may hold the ticket a second time inside its body, and both must agree. A body
    // without one is not given one.
    if (again.Kind == protocol::CallKind::Cloud && again.Body.is_object() && again.Body.contains(protocol::kSessionTicket))
        again.Body[protocol::kSessionTicket] = mSessionTicket;
    return again;
}

std::shared_ptr<TransportReply> NetworkManager::SendOnce(const TransportCall& call, int attempt) {
    std::string what = call.Kind == protocol::CallKind::Cloud      ? "Cloud Script Request = "
                       : call.Kind == protocol::CallKind::Standard ? "Backend Request = "
                                                                   : "Login Request = ";
    engine::Log::Message(what + call.Name + " (call " + call.CallId + ")" +
                         (attempt > 1 ? ", sent again (" + std::to_string(attempt) + ")" : ""));
    // Only the first send is traced: resends depend on timing and would make the traces of two
    // equal runs differ.
    if (attempt == 1) engine::Trace::Line("backend", "call " + call.Name + " " + TraceNumber(call.CallId));
    try {
        return GetTransport().Send(call);
    } catch (const std::exception& e) {
        // A failing transport answers the call as a backend error; the routine never just ends.
        engine::Log::Error("Backend: the transport failed: " + std::string(e.what()));
        auto reply = std::make_shared<TransportReply>();
        reply->Deliver(TransportFailureText(call.CallId, "The backend transport failed"), engine::Time::FrameCount() + 1,
                       true);
        return reply;
    }
}

// Finishes only when some send has been answered; there is no overall time limit here. With
// resendSeconds at 10 the call goes out at once, then again after about 10 and 20 seconds. With 0
// or less it goes out once and is waited for.
engine::Routine NetworkManager::CoExchange(TransportCall call, double resendSeconds,
                                           std::shared_ptr<CallOutcome> outcome) {
    // Earlier sends are not withdrawn: the first answer of any of them is the call's answer
    // (they all carry the same call id, so the backend answers them alike).
    std::vector<std::shared_ptr<TransportReply>> sent;
    sent.push_back(SendOnce(call, 1));
    double waited = 0;
    for (;;) {
        co_await engine::NextFrame();
        for (const auto& reply : sent) {
            if (!reply->IsReady()) continue;
            try {
                ReadReply(call.Kind, reply->Text(), reply->TransportFailed(), *outcome);
            } catch (const std::exception& e) {
                // A member of an unexpected type: the answer is unreadable, not the routine's end.
                engine::Log::Error("Backend reply could not be read: " + std::string(e.what()));
                *outcome = CallOutcome{};
                outcome->error =
                    BackendError{protocol::kBackendError, "InvalidReply", "The backend's answer could not be read"};
            }
            engine::Trace::Line("backend", "answer " + call.Name + " " + TraceNumber(call.CallId) + " " +
                                               TraceAnswer(call.Kind, *outcome));
            // The observer is told of success only when all four kinds of failure are absent; a
            // game refusal counts as failure even though the function ran.
            if (AnswerObserver)
                AnswerObserver(call.Name, !outcome->transportFailed && !outcome->error && outcome->gameErrorCode == 0 &&
                                              !outcome->scriptFailed);
            co_return;
        }
        // Unscaled: a paused game still gets its answers.
        waited += engine::Time::UnscaledDeltaTime();
        // The small tolerance absorbs rounding from adding up frame times, which could otherwise
        // delay the resend by a frame.
        if (resendSeconds > 0 && waited + 1e-6 >= resendSeconds) {
            waited = 0;
            // The attempt number follows from the sends so far: with one in the list, this is
            // attempt 2.
            sent.push_back(SendOnce(call, static_cast<int>(sent.size()) + 1));
        }
    }
}

// Works inward from the envelope to its data and then, for cloud calls, to the function result,
// stopping at the first layer that fails. Members of the wrong type can still throw, which
// CoExchange catches.
void NetworkManager::ReadReply(protocol::CallKind kind, const std::string& text, bool transportFailed,
                               CallOutcome& outcome) {
    outcome.transportFailed = transportFailed;
    auto invalid = [&](const std::string& why) {
        engine::Log::Error("Backend reply could not be read: " + why);
        outcome.error = BackendError{protocol::kBackendError, "InvalidReply", "The backend's answer could not be read"};
    };
    bool tooDeep = false;
    engine::Json reply = engine::ParseJsonBounded<engine::Json>(text, &tooDeep);
    if (tooDeep) return invalid("the reply is nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels");
    if (reply.is_discarded() || !reply.is_object() || !reply.contains(protocol::kOk) ||
        !reply[protocol::kOk].is_boolean())
        return invalid(text.empty() ? "the reply is empty" : "the reply is not an envelope");

    if (!reply[protocol::kOk].get<bool>()) {
        const engine::Json& error = reply.value(protocol::kError, engine::Json::object());
        // Missing or mistyped members keep their defaults, and the error is set even when the
        // reply gives no usable error object, so a refused call never passes for a success.
        BackendError e;
        if (error.is_object()) {
            if (error.contains("code") && error["code"].is_number_integer()) e.Code = error["code"].get<int>();
            if (error.contains("name") && error["name"].is_string()) e.Name = error["name"].get<std::string>();
            if (error.contains("message") && error["message"].is_string())
                e.Message = error["message"].get<std::string>();
            if (error.contains("details") && error["details"].is_object()) e.Details = error["details"];
        }
        outcome.error = std::move(e);
        return;
    }

    outcome.data = reply.value(protocol::kData, engine::Json());
    // Login and standard calls end here: their data is the answer, with no function result inside.
    if (kind != protocol::CallKind::Cloud) {
        if (!outcome.data.is_object()) invalid("the answer has no data");
        return;
    }
    if (!outcome.data.is_object()) {
        outcome.scriptFailed = true;
        engine::Log::Error("Cloud Script answered nothing");
        return;
    }
    ShowLogs(outcome.data.value("Logs", engine::Json::array()));
    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the function.
    const engine::Json& result = outcome.data.value("FunctionResult", engine::Json());
    if (!result.is_object()) {
        // No function result is a failure even without a script error: an answer the caller
        // would apply must carry its totals.
        outcome.scriptFailed = true;
        const engine::Json& scriptError = outcome.data.value("Error", engine::Json());
        std::string message = scriptError.is_object() && scriptError.contains("Message") && scriptError["Message"].is_string()
                                  ? scriptError["Message"].get<std::string>()
                                  : "the function answered nothing";
        engine::Log::Error("Cloud Script Error = " + outcome.data.value("FunctionName", std::string()) + ": " + message);
        return;
    }
    // Stored before the code is looked at, so a refused call still hands its result to the caller.
    outcome.functionResult = result;
    // A non-zero code is a refusal whatever the "stack" marker says.
    if (auto it = result.find("cloudScriptErrorCode"); it != result.end() && it->is_number_integer())
        outcome.gameErrorCode = it->get<int>();
}

// Returns the popup's pending result, or null when nothing is shown. `quits` is set only together
// with a popup, for an expired session on any road and for a banned account at login.
std::shared_ptr<WindowResult<bool>> NetworkManager::ShowErrorPopup(Road road, int code, bool scriptFailed,
                                                                   const std::optional<BackendError>& error,
                                                                   bool& quits) {
    using S = StringConstants;
    quits = false;
    // Must come before the test for code 0: a script failure may carry no code and would then go
    // unreported.
    if (road == Road::Cloud && scriptFailed)
        return Ui().ShowPopup(S::SERVER_CONNECTION_ERROR_NOTICE, S::SERVER_CONNECTION_ERROR_DESC, S::CONFIRM);
    if (code == 0) return nullptr;
    if (code == protocol::kExpiredSession) {
        quits = true;
        return Ui().ShowPopup(S::CONNECTION_LOST, protocol::kExpiredSession, S::CONFIRM);
    }
    if (road == Road::Cloud) {
        // This refusal is left to the caller, without a popup.
        if (code == GameError::ERR_NOT_UPDATE_DAY) return nullptr;
        if (code == protocol::kBackendError)
            return Ui().ShowPopup(S::SERVER_CONNECTION_ERROR_NOTICE, S::SERVER_CONNECTION_ERROR_DESC, S::CONFIRM);
        return Ui().ShowPopup(S::TITLE_NOTICE, code, S::CONFIRM);
    }
    // The other two roads show the backend's own message. It is ready text, so the title and
    // button are looked up here too, unlike in the popups that take a code.
    if (code == protocol::kBackendError)
        return Ui().ShowPopup(StringTable::GetString(S::TITLE_NOTICE), error ? error->Message : std::string(),
                              StringTable::GetString(S::CONFIRM));
    if (road == Road::Login && code == protocol::kBannedAccount) quits = true;
    return Ui().ShowPopup(S::TITLE_NOTICE, code, S::CONFIRM);
}

// When `supported` comes back false the body holds only the account flag and must not be sent.
engine::Json NetworkManager::LoginBody(const LoginInfo& loginInfo, bool& supported) {
    supported = true;
    engine::Json body = {{"CreateAccount", true}};
    switch (loginInfo.Type) {
        case LoginPlatformType::Guest:
            body["CustomId"] = GuestCustomId ? GuestCustomId() : std::string();
            break;
        case LoginPlatformType::Google:
            body["TitleId"] = mTitleId;
            body["ServerAuthCode"] = GoogleServerAuthCode ? GoogleServerAuthCode() : std::string();
            break;
        case LoginPlatformType::Facebook:
            body["TitleId"] = mTitleId;
            body["AccessToken"] = loginInfo.AccessToken;
            break;
        case LoginPlatformType::Apple:
            body["TitleId"] = mTitleId;
            // Apple's identity token arrives in the same LoginInfo field as Facebook's access
            // token; only the name in the body differs.
            body["IdentityToken"] = loginInfo.AccessToken;
            break;
        case LoginPlatformType::GameCenter: supported = false; break;
    }
    return body;
}

std::shared_ptr<NetworkRequest<ResponseLogin>> NetworkManager::SendRequest(const LoginInfo& loginInfo) {
    engine::Log::Message("PlatformType = " + std::string(engine::EnumName(loginInfo.Type)));
    auto result = NetworkRequest<ResponseLogin>::Make();
    bool supported = true;
    engine::Json body = LoginBody(loginInfo, supported);
    if (!supported) {
        // Nothing is sent for a login kind the backend does not offer.
        result->Error = BackendError{protocol::kBackendError, "NotSupported", "This login type is not offered"};
        // No routine will run to finish this request later, so it is marked done before it is
        // returned.
        result->IsDone = true;
        return result;
    }
    return StartCall<ResponseLogin>(
        Road::Login, NewCall(protocol::CallKind::Login, std::string(engine::EnumName(loginInfo.Type)), std::move(body)),
        false);
}

// Writes a cloud function's log statements to the game's log, skipping debug ones and entries that
// are not objects. False means an API failure statement was met, and the statements after it are
// not written.
bool NetworkManager::ShowLogs(const engine::Json& logs) {
    if (!logs.is_array()) return true;
    for (const auto& statement : logs) {
        if (!statement.is_object()) continue;
        if (statement.value("Level", std::string()) == "Debug") continue;
        std::string message = statement.value("Message", std::string());
        int id = 0;
        auto [end, ec] = std::from_chars(message.data(), message.data() + message.size(), id);
        // Only a message that is a number from end to end is taken as a string table id: "1203" is
        // looked up and logged as an error, while "12 gems" stops parsing at the space and is
        // logged as it stands. So is a number too large for an int.
        if (!message.empty() && ec == std::errc() && end == message.data() + message.size()) {
            engine::Log::Error("ERROR = " + StringTable::GetString(id));
            continue;
        }
        engine::Log::Message("Message = " + message);
        if (message == "PlayFab API request error") return false;
    }
    return true;
}

// Adds the current UTC ticks as a query, so the same address differs from one moment to the next.
// The "?" is added unconditionally, so `value` should have no query of its own.
std::string NetworkManager::AppendUTCTick(std::string_view value) {
    return std::string(value) + "?t=" + std::to_string(engine::DateTime::UtcNow().Ticks());
}
