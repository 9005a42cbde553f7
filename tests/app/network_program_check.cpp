// Runs brackmoor-server on a free loopback port and has the game's network layer talk to it
// over its HTTP transport: a guest login, then a combined-data call with the session ticket.
// usage: network_program_check SERVER_BINARY WORK_DIR ASSETS_DIR
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "backend/HttpTransport.h"
#include "backend/NetworkManager.h"
#include "engine/Engine.h"

extern char** environ;

namespace {
int Fail(const std::string& why, pid_t server) {
    std::fprintf(stderr, "network check: %s\n", why.c_str());
    if (server > 0) {
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
    }
    return 1;
}

std::string ReadFirstLine(int fd, std::chrono::seconds limit) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return {};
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
    if (argc != 4) return Fail("usage: network_program_check SERVER_BINARY WORK_DIR ASSETS_DIR", 0);
    engine::Log::SetEchoLevel(99);
    std::filesystem::path work = argv[2];
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::string db = (work / "backend.db").string();

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return Fail("no pipe", 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const char* args[] = {argv[1], "--listen", "127.0.0.1:0", "--db", db.c_str(), "--assets", argv[3], nullptr};
    pid_t server = 0;
    if (posix_spawn(&server, argv[1], &actions, nullptr, const_cast<char**>(args), environ) != 0)
        return Fail("cannot start the server", 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);

    std::string line = ReadFirstLine(pipeFds[0], std::chrono::seconds(10));
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) return Fail("unexpected first line '" + line + "'", server);
    std::string error;
    auto address = HttpTransport::ParseUrl("http://" + line.substr(prefix.size()), error);
    if (!address) return Fail(error, server);

    int result = 0;
    {
        engine::Engine eng;
        auto object = engine::GameObject::Create("NetworkManager");
        auto* manager = object->AddComponent<NetworkManager>();
        manager->SetTransport(std::make_shared<HttpTransport>(*address));
        manager->GuestCustomId = [] { return std::string("program-device-0"); };

        auto login = manager->SendRequest(LoginInfo{});
        if (!Wait(eng, login) || !login->IsSucceeded) {
            result = Fail("guest login failed" + (login->Error ? ": " + login->Error->Message : std::string()), 0);
        } else {
            manager->SetupSessionTicket(login->Result->SessionTicket);
            engine::Json body = {{"PlayFabId", login->Result->Id},
                                 {"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}};
            auto combined = manager->SendRequest(ServerRequestType::Combine, body, true);
            if (!Wait(eng, combined) || !combined->IsSucceeded ||
                !(*combined->Result)["InfoResultPayload"]["UserVirtualCurrency"].contains("HE"))
                result = Fail("combined call failed", 0);
        }
        manager->SetTransport(nullptr);
    }

    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    if (result != 0) return result;
    std::puts("network check passed");
    return 0;
}
