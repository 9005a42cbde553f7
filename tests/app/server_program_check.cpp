// Runs brackmoor-server on a free loopback port, logs in a guest and makes one standard
// call over HTTP, then stops the server with SIGTERM and expects a clean exit.
// usage: server_program_check SERVER_BINARY WORK_DIR
#include <httplib.h>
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

#include <nlohmann/json.hpp>

extern char** environ;

namespace {
using nlohmann::json;

int Fail(const std::string& why, pid_t server) {
    std::fprintf(stderr, "server check: %s\n", why.c_str());
    if (server > 0) {
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
    }
    return 1;
}

// Reads the server's first line ("listening on HOST:PORT") within the time limit.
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

json Post(httplib::Client& client, const char* path, const json& envelope) {
    auto result = client.Post(path, envelope.dump(), "application/json");
    if (!result || result->status != 200) return json();
    return json::parse(result->body, nullptr, false);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: server_program_check SERVER_BINARY WORK_DIR ASSETS_DIR", 0);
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
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return Fail("unexpected first line '" + line + "'", server);
    int port = std::stoi(line.substr(prefix.size()));

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    json login = Post(client, "/login",
                      {{"name", "Guest"}, {"callId", "login-1"}, {"body", {{"CustomId", "device-1"}, {"CreateAccount", true}}}});
    if (!login.is_object() || !login.value("ok", false)) return Fail("login failed: " + login.dump(), server);
    std::string ticket = login["data"]["SessionTicket"];

    json combined = Post(client, "/call",
                         {{"name", "Combine"},
                          {"callId", "call-1"},
                          {"sessionTicket", ticket},
                          {"body", {{"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}}}});
    if (!combined.is_object() || !combined.value("ok", false) ||
        !combined["data"]["InfoResultPayload"]["UserVirtualCurrency"].contains("HE"))
        return Fail("combined call failed: " + combined.dump(), server);

    json refused = Post(client, "/cloud", {{"name", "Anything"}, {"callId", "call-2"}, {"sessionTicket", "forged"}});
    if (!refused.is_object() || refused.value("ok", true)) return Fail("a forged ticket was accepted", server);

    kill(server, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(server, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return Fail("the server did not stop on SIGTERM", server);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail("the server did not exit cleanly", 0);
    std::filesystem::remove_all(work);
    std::puts("server check passed");
    return 0;
}
