// Runs brackmoor-server on a free loopback port and has the game's network layer talk to it
// over its HTTP transport: a guest login, then a combined-data call with the session ticket.
// usage: network_program_check SERVER_BINARY WORK_DIR ASSETS_DIR
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "ServerProcess.h"

#include "backend/HttpTransport.h"
#include "backend/NetworkManager.h"
#include "engine/Engine.h"

namespace {
int Fail(const std::string& why) {
    std::fprintf(stderr, "network check: %s\n", why.c_str());
    return 1;
}

// Frames, with a short sleep each, until the request is done or ten seconds have passed.
template <typename T>
bool Wait(engine::Engine& eng, const std::shared_ptr<NetworkRequest<T>>& request) {
    for (int i = 0; i < 2000 && !request->IsDone; ++i) {
        eng.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return request->IsDone;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: network_program_check SERVER_BINARY WORK_DIR ASSETS_DIR");
    engine::Log::SetEchoLevel(99);
    ServerProcess server;
    std::string error;
    if (!server.Start(argv[1], argv[2], argv[3], error)) return Fail(error);
    auto address = HttpTransport::ParseUrl("http://127.0.0.1:" + std::to_string(server.Port()), error);
    if (!address) return Fail(error);

    int result = 0;
    {
        engine::Engine eng;
        auto object = engine::GameObject::Create("NetworkManager");
        auto* manager = object->AddComponent<NetworkManager>();
        manager->SetTransport(std::make_shared<HttpTransport>(*address));
        manager->GuestCustomId = [] { return std::string("program-device-0"); };

        auto login = manager->SendRequest(LoginInfo{});
        if (!Wait(eng, login) || !login->IsSucceeded) {
            result = Fail("guest login failed" + (login->Error ? ": " + login->Error->Message : std::string()));
        } else {
            manager->SetupSessionTicket(login->Result->SessionTicket);
            engine::Json body = {{"PlayFabId", login->Result->Id},
                                 {"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}};
            auto combined = manager->SendRequest(ServerRequestType::Combine, body, true);
            if (!Wait(eng, combined) || !combined->IsSucceeded ||
                !(*combined->Result)["InfoResultPayload"]["UserVirtualCurrency"].contains("HE"))
                result = Fail("combined call failed");
        }
        manager->SetTransport(nullptr);
    }

    server.Stop();
    if (result != 0) return result;
    std::puts("network check passed");
    return 0;
}
