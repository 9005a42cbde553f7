// Runs brackmoor-server twice with --seed 7 and once with --seed 8, each on a fresh database, sets
// up a new player on each and compares what the backend rolled for them (today's quests and card
// shop): the same seed rolls the same, another seed rolls otherwise.
// usage: server_seed_check SERVER_BINARY WORK_DIR ASSETS_DIR

#include "server/HttpLibrary.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ServerProcess.h"

namespace {
using nlohmann::json;

json Post(httplib::Client& client, const char* path, const json& envelope) {
    auto result = client.Post(path, envelope.dump(), "application/json");
    if (!result || result->status != 200) return json();
    return json::parse(result->body, nullptr, false);
}

// The rolled records of a new player on a server started with `seed`; null on a failure.
json Rolled(const std::string& binary, const std::filesystem::path& work, const std::string& assets, const char* seed) {
    ServerProcess server;
    std::string error;
    if (!server.Start(binary, work, assets, error, {"--seed", seed})) {
        std::fprintf(stderr, "seed check: %s\n", error.c_str());
        return nullptr;
    }
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10);
    json login = Post(client, "/login",
                      {{"name", "Guest"}, {"callId", "l"}, {"body", {{"CustomId", "device-1"}, {"CreateAccount", true}}}});
    if (!login.is_object() || !login.value("ok", false)) return nullptr;
    std::string ticket = login["data"]["SessionTicket"];
    json init = Post(client, "/cloud", {{"name", "InitializedUser"}, {"callId", "c1"}, {"sessionTicket", ticket}, {"body", json::object()}});
    json combined = Post(client, "/call",
                         {{"name", "Combine"},
                          {"callId", "c2"},
                          {"sessionTicket", ticket},
                          {"body", {{"InfoRequestParameters", {{"GetUserData", true}}}}}});
    if (!init.is_object() || !combined.is_object() || !combined.value("ok", false)) return nullptr;
    const json& data = combined["data"]["InfoResultPayload"]["UserData"];
    server.Stop();
    return {{"DailyQuest", data["DailyQuest"]["Value"]}, {"DailySummon", data["DailySummon"]["Value"]}};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return std::fprintf(stderr, "usage: server_seed_check SERVER_BINARY WORK_DIR ASSETS_DIR\n"), 1;
    const std::filesystem::path work = argv[2];
    json a = Rolled(argv[1], work / "a", argv[3], "7");
    json b = Rolled(argv[1], work / "b", argv[3], "7");
    json c = Rolled(argv[1], work / "c", argv[3], "8");
    if (a.is_null() || b.is_null() || c.is_null()) return std::fprintf(stderr, "seed check: a server run failed\n"), 1;
    if (a != b) return std::fprintf(stderr, "seed check: one seed rolled twice differently:\n%s\n%s\n", a.dump().c_str(), b.dump().c_str()), 1;
    if (a == c) return std::fprintf(stderr, "seed check: seeds 7 and 8 rolled the same\n"), 1;
    std::filesystem::remove_all(work);
    std::puts("seed check passed");
    return 0;
}
