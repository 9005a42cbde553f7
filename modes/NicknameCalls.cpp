/*
 * Sends the nickname popup's two backend calls and reads the stored name from an answer. Both
 * senders first look for the network manager; without one they return a request that is already
 * done, so a caller waiting on it goes on at once instead of hanging.
 */
#include "modes/NicknameCalls.h"

#include "backend/NetworkManager.h"
#include "backend/RequestQuests.h"
#include "engine/Log.h"

namespace {
// A call that could not be sent: done and failed at once, so the popup stays for another try.
template <typename T>
std::shared_ptr<NetworkRequest<T>> NotSent(const char* what) {
    engine::Log::Error(std::string("PopupNickname: no network manager for ") + what);
    auto call = NetworkRequest<T>::Make();
    call->IsDone = true;
    return call;
}
}  // namespace

NicknameCalls::DisplayNameCall NicknameCalls::SendCreateNickname(std::string name) {
    auto* network = NetworkManager::Instance.Get();
    if (!network) return NotSent<engine::Json>("CreateNickname");
    engine::Json body = {{"DisplayName", std::move(name)}};
    // The last argument puts up the click blocker while the call runs; the paid change below
    // passes it too.
    return network->SendRequest(ServerRequestType::CreateNickname, body, true);
}

NicknameCalls::ChangeCall NicknameCalls::SendChangeNickname() {
    auto* network = NetworkManager::Instance.Get();
    if (!network) return NotSent<ResponseChangeNickname>("ChangeNickname");
    return network->SendRequest<RequestChangeNickname, ResponseChangeNickname>(RequestChangeNickname{}, true);
}

// The backend's name wins over the one sent, as the two may differ. No result, a result that is
// not an object, or a DisplayName that is missing or not text gives back `sent`.
std::string NicknameCalls::StoredName(const NetworkRequest<engine::Json>& call, const std::string& sent) {
    if (call.Result && call.Result->is_object()) {
        auto found = call.Result->find("DisplayName");
        if (found != call.Result->end() && found->is_string()) return found->get<std::string>();
    }
    return sent;
}
