// The one object through which all backend traffic passes, on three roads:
//   cloud functions   SendRequest<TReq, TRes>(record, block): the record's JSON plus
//                     "sessionTicket", sent as the function its ServerPath names; re-sent every
//                     5 s while unanswered;
//   standard calls    SendRequest(ServerRequestType, request, block): re-sent every 3 s;
//   logins            SendRequest(LoginInfo): never re-sent.
// Each returns a NetworkRequest at once; the caller's routine waits on it. Every call has its
// own call id (kept across its re-sends, so the backend runs it once), its own re-send clock
// and its own result: calls may overlap freely.
//
// A caller that sends a call again after a failed answer (a lost connection) uses SendAgain: the
// same call under the same call id, so a backend that ran it already answers from its reply
// cache instead of running it twice or refusing it as done.
//
// Failed answers take the error-code policy: a popup through the network UI (its result in
// ErrorPopup), except a daily reset that was not due (50010), which fails silently; an expired
// session (50017) and a banned login (50022) quit the application once their popup closes.
// A caller may take a refusal on itself (RefusalNotice::ByCaller): no popup, HasGameError set.
// Blocking calls cover the screen with the click blocker until the last of them is answered.
//
// The log gets function names and call ids only, never bodies, tickets or tokens.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/NetworkManagerLogin.h"
#include "backend/NetworkManagerUi.h"
#include "backend/NetworkRequest.h"
#include "backend/Transport.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/LoginInfo.h"
#include "server/Protocol.h"

class NetworkClickBlocker;

enum class ServerType { Test = 0, Production = 1 };
BRACKMOOR_ENUM(ServerType, Test, Production)

template <typename T>
concept CloudRecord = requires {
    { T::ServerPath } -> std::convertible_to<std::string_view>;
};

class NetworkManager : public engine::Component {
public:
    static inline engine::Ref<NetworkManager> Instance;
    // Told of every answer as the call takes it (its name; false when it failed in any way): the
    // battle's input log keeps the answers that reached a battle, with their step.
    static inline std::function<void(const std::string& name, bool succeeded)> AnswerObserver;

    static constexpr double kCloudResendSeconds = 5.0;
    static constexpr double kBasicResendSeconds = 3.0;

    ServerType mServerType = ServerType::Test;
    std::string mProductionServerID = "brackmoor";
    std::string mTestServerID = "brackmoor-test";
    // The blocker window of the manager scene; the default network UI shows it.
    engine::Ref<NetworkClickBlocker> mClickBlocker;

    // Where the guest login's identity comes from (the saved device id and its re-install
    // counter) and the Google sign-in's server code; the defaults read the local save and the
    // platform's sign-in.
    std::function<std::string()> GuestCustomId;
    std::function<std::string()> GoogleServerAuthCode;

    void Awake() override;
    void OnDestroy() override;

    // The in-process backend on "backend.db" in the data folder unless set before the first call.
    void SetTransport(std::shared_ptr<Transport> transport) { mTransport = std::move(transport); }
    Transport& GetTransport();
    // The global popup and mClickBlocker unless set.
    void SetUi(std::shared_ptr<NetworkUi> ui);
    NetworkUi& Ui();

    // Shows or hides the click blocker by hand (purchases); the roads' own blocking adds to it.
    void SetBlock(bool isOn);
    bool IsBlocking() const { return mManualBlock || mBlockingCalls > 0; }
    int BlockingCalls() const { return mBlockingCalls; }

    void SetupSessionTicket(std::string value) { mSessionTicket = std::move(value); }
    const std::string& SessionTicket() const { return mSessionTicket; }
    const std::string& TitleId() const { return mTitleId; }

    template <typename TReq, typename TRes>
        requires CloudRecord<TReq>
    std::shared_ptr<NetworkRequest<TRes>> SendRequest(const TReq& data, bool block,
                                                      RefusalNotice notice = RefusalNotice::Popup);

    // Result holds the backend's answer as JSON (the shapes of server/StandardCalls.h). `block`
    // covers the screen with the click blocker until the answer is handled.
    template <typename TReq>
    std::shared_ptr<NetworkRequest<engine::Json>> SendRequest(ServerRequestType requestType, const TReq& request,
                                                              bool block);

    // Sends the call of an answered request again under its own call id (with the current
    // session ticket), on the request's road, into a fresh result. A request that was never
    // sent (a login kind not offered) comes back failed at once.
    template <typename TRes>
    std::shared_ptr<NetworkRequest<TRes>> SendAgain(const NetworkRequest<TRes>& sent, bool block);

    std::shared_ptr<NetworkRequest<ResponseLogin>> SendRequest(const LoginInfo& loginInfo);

    // The error classification shared by the roads: 0, a game error code (HasGameError), 50017,
    // 50022 or -1. Marks the request failed for anything but 0.
    template <typename T>
    static int ErrorCheck(NetworkRequest<T>& response, int gameErrorCode);

    // Writes the cloud script's log lines to the log; false at a backend request error line.
    static bool ShowLogs(const engine::Json& logs);
    // "{value}?t={UTC ticks}": defeats caches of download addresses.
    static std::string AppendUTCTick(std::string_view value);

    // What one call's exchange with the backend came to, before it is typed.
    struct CallOutcome {
        bool transportFailed = false;
        std::optional<BackendError> error;
        engine::Json data;               // the answer's data
        int gameErrorCode = 0;           // cloud: the function refused with this code
        bool scriptFailed = false;       // cloud: no function result (a script error, or nothing)
        engine::Json functionResult;     // cloud: the result to read
    };
    enum class Road { Cloud, Standard, Login };

private:
    // One blocking call's share of the click blocker, given back when the call is answered or
    // its routine dies.
    class BlockerHold {
    public:
        BlockerHold() = default;
        explicit BlockerHold(NetworkManager& manager);
        BlockerHold(BlockerHold&& other) noexcept : mManager(std::move(other.mManager)) { other.mManager.Reset(); }
        BlockerHold& operator=(BlockerHold&&) = delete;
        ~BlockerHold() { Release(); }
        void Release();

    private:
        engine::Ref<NetworkManager> mManager;
    };

    TransportCall NewCall(protocol::CallKind kind, std::string name, engine::Json body);
    std::shared_ptr<TransportReply> SendOnce(const TransportCall& call, int attempt);
    // Sends the call and waits for its first answer, sending again every `resendSeconds` of
    // frame time (0: never).
    engine::Routine CoExchange(TransportCall call, double resendSeconds, std::shared_ptr<CallOutcome> outcome);
    static void ReadReply(protocol::CallKind kind, const std::string& text, bool transportFailed, CallOutcome& outcome);
    // The popup of a classified answer, or none; `quits` for the codes that end the application.
    std::shared_ptr<WindowResult<bool>> ShowErrorPopup(Road road, int code, bool scriptFailed,
                                                       const std::optional<BackendError>& error, bool& quits);
    void ChangeBlockingCalls(int delta);
    void UpdateBlocker();

    template <typename TRes>
    engine::Routine CoCall(Road road, TransportCall call, std::shared_ptr<NetworkRequest<TRes>> result, bool block);
    template <typename TRes>
    std::shared_ptr<NetworkRequest<TRes>> StartCall(Road road, TransportCall call, bool block,
                                                    RefusalNotice notice = RefusalNotice::Popup);
    static Road RoadOf(protocol::CallKind kind);
    // The call as sent before, with the session ticket of now.
    TransportCall Renewed(const TransportCall& call) const;

    engine::Json LoginBody(const LoginInfo& loginInfo, bool& supported);

    std::string mTitleId;
    std::string mSessionTicket;
    std::shared_ptr<Transport> mTransport;
    std::shared_ptr<Transport> mUnreachable;   // answers while the in-process backend cannot start
    std::shared_ptr<NetworkUi> mUi;
    std::string mCallIdPrefix;
    uint64_t mNextCall = 1;
    int mBlockingCalls = 0;
    bool mManualBlock = false;
    bool mBlockerShown = false;
};

// ---- templates ----

template <typename T>
int NetworkManager::ErrorCheck(NetworkRequest<T>& response, int gameErrorCode) {
    if (gameErrorCode != 0) {
        response.IsSucceeded = false;
        response.HasGameError = true;
        response.GameErrorCode = gameErrorCode;
        return gameErrorCode;
    }
    if (!response.Error) return 0;
    response.IsSucceeded = false;
    if (response.Error->Code == protocol::kBannedAccount || response.Error->Message == protocol::kBannedMessage)
        return protocol::kBannedAccount;
    if (response.Error->Code == protocol::kExpiredSession) return protocol::kExpiredSession;
    engine::Log::Error("Error = " + response.Error->Message);
    return protocol::kBackendError;
}

template <typename TReq, typename TRes>
    requires CloudRecord<TReq>
std::shared_ptr<NetworkRequest<TRes>> NetworkManager::SendRequest(const TReq& data, bool block, RefusalNotice notice) {
    engine::Json body = data;
    if (!body.is_object()) body = engine::Json::object();
    body[protocol::kSessionTicket] = mSessionTicket;
    return StartCall<TRes>(Road::Cloud, NewCall(protocol::CallKind::Cloud, std::string(TReq::ServerPath), std::move(body)),
                           block, notice);
}

template <typename TReq>
std::shared_ptr<NetworkRequest<engine::Json>> NetworkManager::SendRequest(ServerRequestType requestType,
                                                                          const TReq& request, bool block) {
    engine::Json body = request;
    if (!body.is_object()) body = engine::Json::object();
    return StartCall<engine::Json>(
        Road::Standard, NewCall(protocol::CallKind::Standard, std::string(engine::EnumName(requestType)), std::move(body)),
        block);
}

template <typename TRes>
std::shared_ptr<NetworkRequest<TRes>> NetworkManager::SendAgain(const NetworkRequest<TRes>& sent, bool block) {
    if (!sent.SentCall) {
        auto result = NetworkRequest<TRes>::Make();
        result->Error = BackendError{protocol::kBackendError, "NotSent", "The request was never sent"};
        result->IsDone = true;
        return result;
    }
    return StartCall<TRes>(RoadOf(sent.SentCall->Kind), Renewed(*sent.SentCall), block, sent.Notice);
}

template <typename TRes>
std::shared_ptr<NetworkRequest<TRes>> NetworkManager::StartCall(Road road, TransportCall call, bool block,
                                                                RefusalNotice notice) {
    auto result = NetworkRequest<TRes>::Make();
    result->SentCall = std::make_shared<const TransportCall>(call);
    result->Notice = notice;
    StartCoroutine(CoCall<TRes>(road, std::move(call), result, block));
    return result;
}

template <typename TRes>
engine::Routine NetworkManager::CoCall(Road road, TransportCall call, std::shared_ptr<NetworkRequest<TRes>> result,
                                       bool block) {
    BlockerHold hold = block ? BlockerHold(*this) : BlockerHold();
    auto outcome = std::make_shared<CallOutcome>();
    double resend = road == Road::Cloud ? kCloudResendSeconds : road == Road::Standard ? kBasicResendSeconds : 0.0;
    co_await CoExchange(call, resend, outcome);
    hold.Release();

    // Answered; now typed and classified.
    result->IsSucceeded = true;
    result->HasNetworkError = outcome->transportFailed;
    result->Error = outcome->error;
    if (!result->Error && !outcome->scriptFailed && outcome->gameErrorCode == 0) {
        const engine::Json& answer = road == Road::Cloud ? outcome->functionResult : outcome->data;
        std::string why;
        result->Result = ReadNetworkResult<TRes>(answer, &why);
        if (!result->Result) {
            engine::Log::Error("The answer of " + call.Name + " (call " + call.CallId + ") could not be read: " + why);
            result->Error = BackendError{protocol::kBackendError, "InvalidReply", "The backend's answer could not be read"};
        }
    }
    int code = ErrorCheck(*result, outcome->gameErrorCode);
    if (outcome->scriptFailed) result->IsSucceeded = false;

    bool quits = false;
    // A refusal the caller tells the player itself has no popup; an ended session still has.
    const bool quiet =
        result->Notice == RefusalNotice::ByCaller && result->HasGameError && code != protocol::kExpiredSession;
    auto popup = quiet ? nullptr : ShowErrorPopup(road, code, outcome->scriptFailed, result->Error, quits);
    if (quits) {
        // The call never completes: the application ends once the player has read why.
        if (popup) co_await popup;
        engine::Application::Quit();
        co_return;
    }
    result->ErrorPopup = popup;
    result->IsDone = true;
}
