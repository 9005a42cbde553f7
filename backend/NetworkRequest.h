// The yieldable result of one backend call. NetworkManager returns it at once and completes it
// over later frames; the caller's routine waits on it:
//
//   auto request = NetworkManager::Instance->SendRequest<RequestBuyGold, ResponseBuyGold>(RequestBuyGold(3), true);
//   co_await request;
//   if (request->IsSucceeded) request->Result->Apply();
//   else if (request->ErrorPopup) co_await request->ErrorPopup;
//
// While not done, IsSucceeded tells that an answer has arrived; once done, that the call
// succeeded. A caller that tries again after a failed answer sends the same call again:
//
//   request = NetworkManager::Instance->SendAgain(*request, true);
// A call that ends the application (expired session) is never done.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/Json.h"
#include "engine/Routine.h"
#include "framework/WindowResult.h"

struct TransportCall;

// How a cloud function's refusal by the game's rules reaches the player: its popup (every call
// but a few), or nothing, the caller telling the player itself (a toast over a running battle).
enum class RefusalNotice { Popup, ByCaller };

// A refusal or failure reported by the backend (or by the transport on its behalf).
struct BackendError {
    int Code = -1;          // the backend's classification: -1, 50017 expired session, 50022 banned
    std::string Name;       // "NotAuthenticated", "AccountBanned", "ConnectionFailed", ...
    std::string Message;    // shown as it is by the standard and login roads
    engine::Json Details = engine::Json::object();
};

namespace network_detail {
template <typename T>
concept HasFromJson = requires(const engine::Json& json, T& out, std::string* error) {
    { T::FromJson(json, out, error) } -> std::convertible_to<bool>;
};
}  // namespace network_detail

// Reads an answer into a result type: T::FromJson(json, out, error) when T has one, else T's
// JSON reader (BRACKMOOR_JSON). Null when the answer is not of T's shape.
template <typename T>
std::shared_ptr<T> ReadNetworkResult(const engine::Json& json, std::string* error = nullptr) {
    auto result = std::make_shared<T>();
    if constexpr (std::is_same_v<T, engine::Json>) {
        *result = json;
        return result;
    } else if constexpr (network_detail::HasFromJson<T>) {
        if (!T::FromJson(json, *result, error)) return nullptr;
        return result;
    } else {
        if (!engine::JsonTryGet(json, *result, error)) return nullptr;
        return result;
    }
}

template <typename T>
class NetworkRequest : public engine::YieldInstruction {
public:
    bool IsDone = false;
    bool IsSucceeded = false;
    bool HasGameError = false;
    int GameErrorCode = 0;         // the game error code of a refusal (HasGameError)
    bool HasNetworkError = false;  // the transport could not reach the backend
    std::optional<BackendError> Error;
    std::shared_ptr<T> Result;     // the typed answer; null when the call failed
    std::shared_ptr<WindowResult<bool>> ErrorPopup;
    engine::Json JsonObject;       // a raw answer for Populate; no road fills it
    // The call as it was sent (its call id among it), for NetworkManager::SendAgain.
    std::shared_ptr<const TransportCall> SentCall;
    RefusalNotice Notice = RefusalNotice::Popup;   // as sent; SendAgain keeps it

    bool KeepWaiting() const override { return !IsDone; }

    // Copies the members present in JsonObject into `target`; the others keep their values.
    template <typename U>
    bool Populate(U& target) const {
        if (!JsonObject.is_object()) return false;
        try {
            JsonObject.get_to(target);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    static std::shared_ptr<NetworkRequest> Make() { return std::make_shared<NetworkRequest>(); }
};
