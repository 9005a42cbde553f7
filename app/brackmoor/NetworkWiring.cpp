/*
 * Connects the platform and title hooks to the network manager and the platform component. Most
 * backend hooks go through Forward, which returns a pending call at once and starts a routine that
 * waits for the request, converts its answer and finishes the call. Without a network manager or
 * platform the pending call is returned already failed, so callers handle one kind of result.
 * Converters run only on success, and the login's converter also stores the session ticket.
 */
#include "GameWiring.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/NetworkManager.h"
#include "backend/PlayerModelServices.h"
#include "backend/PlatformGlobal.h"
#include "backend/RequestBattles.h"
#include "backend/RequestQuests.h"
#include "backend/TitleServices.h"
#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "engine/Engine.h"
#include "framework/GameInstanceHooks.h"
#include "framework/GameInstanceManager.h"

namespace {

using engine::Routine;

// Hands a finished network call on as the title's pending call.
template <typename From, typename To, typename Convert>
Routine CoForward(std::shared_ptr<NetworkRequest<From>> request, std::shared_ptr<PendingCall<To>> pending,
                  Convert convert) {
    // The request, the pending call and the converter are parameters taken by value, so the
    // coroutine keeps them alive while it waits.
    co_await request;
    // The pending call is finished only after the error popup is done, so whoever waits on it does
    // not carry on behind an open popup.
    if (request->ErrorPopup) co_await request->ErrorPopup;
    // Success needs both the flag and a result. A request that succeeded without a result is
    // passed on as a failure, because there is nothing to convert.
    if (request->IsSucceeded && request->Result) pending->Finish(true, convert(*request->Result));
    else pending->Finish(false);
}

// `send` makes the network call; without a network manager the call fails at once.
template <typename From, typename To, typename Send, typename Convert>
std::shared_ptr<PendingCall<To>> Forward(Send send, Convert convert) {
    // From and To cannot be deduced from the arguments, so each caller names them; Send and
    // Convert are deduced.
    auto pending = PendingCall<To>::Make();
    auto* network = NetworkManager::Instance.Get();
    if (!network) {
        pending->Finish(false);
        return pending;
    }
    std::shared_ptr<NetworkRequest<From>> request = send(*network);
    // The routine shares ownership of the pending call, so the call is still finished if the
    // caller drops its own pointer.
    engine::Engine::Current().StartRoutine(CoForward<From, To, Convert>(std::move(request), pending, convert));
    return pending;
}

Routine CoForwardSignIn(std::shared_ptr<SocialLoginCallback> callback,
                        std::shared_ptr<PendingCall<TitleServices::SocialLogin>> pending) {
    // The callback is no network request and brings no error popup here, so its outcome is passed
    // on directly.
    co_await callback;
    if (callback->IsSucceeded) pending->Finish(true, {callback->UserID, callback->AccessToken});
    else pending->Finish(false);
}

// Kept apart from CoForward because an answer without data still counts as a success here. This
// path does not wait for an error popup.
Routine CoForwardTitleData(std::shared_ptr<NetworkRequest<engine::Json>> request, std::shared_ptr<TitleDataCall> call) {
    co_await request;
    if (!request->IsSucceeded || !request->Result) {
        call->Finish(false);
        co_return;
    }
    const engine::Json& answer = *request->Result;
    auto data = answer.find("Data");
    // An answer without a "Data" object finishes as a success with no values, which lets the
    // caller tell missing title data from a failed request.
    if (data == answer.end() || !data->is_object()) {
        call->Finish(true);
        co_return;
    }
    std::map<std::string, std::string> values;
    // Only string values are kept. For example, {"a": "1", "b": 2} yields just a = "1".
    for (const auto& [key, value] : data->items())
        if (value.is_string()) values[key] = value.get<std::string>();
    call->Finish(true, std::move(values));
}

NetworkManager* Network() { return NetworkManager::Instance.Get(); }
// The platform is a component of the game manager's own object and is searched for by its base
// class. It is null until the manager exists and AddPlatform has put a GlobalPlatform on that
// object.
PlatformBase* Platform() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->gameObject().GetComponent<PlatformBase>() : nullptr;
}

}  // namespace

void WireNetworkHooks() {
    // The battle's input log keeps the answers that reached a running battle.
    NetworkManager::AnswerObserver = [](const std::string& name, bool succeeded) {
        BattleInputLog::Answered(name, succeeded);
    };
    GameInstanceHooks::AddPlatform = [](engine::GameObject& object) { object.AddComponent<GlobalPlatform>(); };
    // The initialisation runs as a coroutine of the platform component itself. Without a platform
    // the caller gets an empty coroutine.
    GameInstanceHooks::InitializePlatform = []() -> engine::Coroutine {
        auto* platform = Platform();
        return platform ? platform->StartCoroutine(platform->InitializePlatform()) : engine::Coroutine();
    };
    // English is the answer while there is no platform to ask.
    GameInstanceHooks::InitialLanguage = [] {
        auto* platform = Platform();
        return platform ? platform->GetInitailLanguage() : SupportedLanguage::EN;
    };
    // Without a user manager nobody counts as a tester.
    GameInstanceHooks::IsTester = [] {
        auto* model = UserManager::Instance.Get();
        return model && model->IsTester;
    };
    GameInstanceHooks::GetTitleData = [](const std::vector<std::string>& keys) {
        auto call = std::make_shared<TitleDataCall>();
        auto* network = Network();
        if (!network) {
            call->Finish(false);
            return call;
        }
        // The double braces make a JSON object with one member: the keys "a" and "b" are sent as
        // {"Keys": ["a", "b"]}.
        auto request = network->SendRequest(ServerRequestType::GetTitleData, engine::Json{{"Keys", keys}}, false);
        engine::Engine::Current().StartRoutine(CoForwardTitleData(request, call));
        return call;
    };

    TitleServices::PlatformLogin = [](LoginPlatformType type) {
        auto pending = PendingCall<TitleServices::SocialLogin>::Make();
        auto* platform = Platform();
        if (!platform) {
            pending->Finish(false);
            return pending;
        }
        engine::Engine::Current().StartRoutine(CoForwardSignIn(platform->Login(type), pending));
        return pending;
    };
    // Being logged in means holding a session ticket that is not empty. The Login hook below sets
    // it.
    TitleServices::IsLoggedIn = [] {
        auto* network = Network();
        return network && !network->SessionTicket().empty();
    };
    TitleServices::Login = [](const LoginInfo& login) {
        return Forward<ResponseLogin, TitleServices::LoginAnswer>(
            [login](NetworkManager& network) { return network.SendRequest(login); }, [](const ResponseLogin& answer) {
                // The ticket is stored inside the converter, which runs before the pending call is
                // finished. Code that waits for the login can therefore rely on the ticket and on
                // IsLoggedIn as soon as it resumes.
                if (auto* network = Network()) network->SetupSessionTicket(answer.SessionTicket);
                return TitleServices::LoginAnswer{answer.Id, answer.NewlyCreated, answer.SessionTicket};
            });
    };
    // The answer is copied into a shared object of its own, so it does not depend on the lifetime
    // of the request.
    TitleServices::InitUser = [] {
        return Forward<ResponseInitUser, std::shared_ptr<ResponseInitUser>>(
            [](NetworkManager& network) {
                return network.SendRequest<RequestInitUser, ResponseInitUser>(RequestInitUser{}, false);
            },
            [](const ResponseInitUser& answer) { return std::make_shared<ResponseInitUser>(answer); });
    };
    TitleServices::Combine = [](const std::string& playerId) {
        engine::Json body = {{"PlayFabId", playerId},
                             {"InfoRequestParameters",
                              {{"GetUserVirtualCurrency", true},
                               {"GetUserData", true},
                               {"GetUserInventory", true},
                               {"GetPlayerProfile", true},
                               {"GetPlayerStatistics", true},
                               {"GetUserAccountInfo", true}}}};
        // The body is captured by value, so the sending lambda does not refer to this hook's
        // locals. An answer without "InfoResultPayload" becomes an empty object, not a failure.
        return Forward<engine::Json, engine::Json>(
            [body](NetworkManager& network) { return network.SendRequest(ServerRequestType::Combine, body, false); },
            [](const engine::Json& answer) {
                                                       return answer.value("InfoResultPayload", engine::Json::object());
                                                   });
    };
    // Uses the same server call as TitleServices::Combine but asks for the currencies alone. Here
    // the whole answer goes to CombinedPlayerData::FromJson, whereas Combine hands on only the
    // payload.
    PlayerModelServices::RequestCurrencyRefresh = [](const std::string& playerId) {
        engine::Json body = {{"PlayFabId", playerId}, {"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}};
        return Forward<engine::Json, CombinedPlayerData>(
            [body](NetworkManager& network) { return network.SendRequest(ServerRequestType::Combine, body, false); },
            [](const engine::Json& answer) {
                CombinedPlayerData data;
                CombinedPlayerData::FromJson(answer, data);
                return data;
            });
    };
    // Only the stage id is filled in; the request's second argument is left empty. The answer is
    // copied to a shared object as in InitUser.
    TitleServices::StartStageBattle = [](int stageId) {
        return Forward<ResponseBattleStart, std::shared_ptr<ResponseBattleStart>>(
            [stageId](NetworkManager& network) {
                return network.SendRequest<RequestBattleStartStage, ResponseBattleStart>(
                    RequestBattleStartStage(stageId, std::nullopt), true);
            },
            [](const ResponseBattleStart& answer) { return std::make_shared<ResponseBattleStart>(answer); });
    };
}
