// Runs brackmoor-server on a free loopback port, logs in a guest and makes one standard
// call over HTTP, finds them counted on GET /metrics with GET /health answering 200, then stops
// the server with SIGTERM and expects a clean exit.
// usage: server_program_check SERVER_BINARY WORK_DIR ASSETS_DIR

#include "server/HttpLibrary.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/ListenBacklog.h"
#include "ServerProcess.h"

namespace {
using nlohmann::json;

int Fail(const std::string& why) {
    std::fprintf(stderr, "server check: %s\n", why.c_str());
    return 1;
}

// A request that gets no answer or a status other than 200 gives a null value. A body that is not
// JSON gives a discarded value, because parse is told not to throw. Neither is an object, so
// callers test is_object() before value(), which throws on other types.
json Post(httplib::Client& client, const char* path, const json& envelope) {
    auto result = client.Post(path, envelope.dump(), "application/json");
    if (!result || result->status != 200) return json();
    return json::parse(result->body, nullptr, false);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: server_program_check SERVER_BINARY WORK_DIR ASSETS_DIR");
    std::filesystem::path work = argv[2];
    ServerProcess server;
    std::string error;
    if (!server.Start(argv[1], work, argv[3], error)) return Fail(error);
    // The port is known only once Start has succeeded, and an empty result fails the check just as
    // a backlog under 128 does.
    auto backlog = ListenBacklog(server.Port());
    if (!backlog || *backlog < 128) return Fail("the listening socket queues fewer than 128 connections");
    int port = server.Port();

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    json login = Post(client, "/login",
                      {{"name", "Guest"}, {"callId", "login-1"}, {"body", {{"CustomId", "device-1"}, {"CreateAccount", true}}}});
    if (!login.is_object() || !login.value("ok", false)) return Fail("login failed: " + login.dump());
    std::string ticket = login["data"]["SessionTicket"];

    json combined = Post(client, "/call",
                         {{"name", "Combine"},
                          {"callId", "call-1"},
                          {"sessionTicket", ticket},
                          {"body", {{"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}}}});
    if (!combined.is_object() || !combined.value("ok", false) ||
        !combined["data"]["InfoResultPayload"]["UserVirtualCurrency"].contains("HE"))
        return Fail("combined call failed: " + combined.dump());

    // Here value() defaults to true, the reverse of the checks above: a reply without an "ok"
    // field counts as accepted and fails the check, so only an explicit false passes.
    json refused = Post(client, "/cloud", {{"name", "Anything"}, {"callId", "call-2"}, {"sessionTicket", "forged"}});
    if (!refused.is_object() || refused.value("ok", true)) return Fail("a forged ticket was accepted");
    // The same forged ticket under a second name gives the metrics below one refused cloud call
    // for UpdateTutorial and one for "other".
    json gameFunction = Post(client, "/cloud", {{"name", "UpdateTutorial"}, {"callId", "call-3"}, {"sessionTicket", "forged"}});
    if (!gameFunction.is_object() || gameFunction.value("ok", true)) return Fail("a forged ticket was accepted");

    auto health = client.Get("/health");
    if (!health || health->status != 200) return Fail("GET /health did not answer 200");
    // This is read after all four calls, since each expected line holds an exact count. The
    // newline after the 1 is part of the search text, so a count of 10 would not match; one more
    // login or call above means changing these counts.
    auto metrics = client.Get("/metrics");
    if (!metrics || metrics->status != 200) return Fail("GET /metrics did not answer 200");
    // The game's own functions are counted by name, any other under "other".
    for (const char* line : {"brackmoor_calls_total{kind=\"login\",function=\"Guest\",outcome=\"ok\"} 1\n",
                             "brackmoor_calls_total{kind=\"call\",function=\"Combine\",outcome=\"ok\"} 1\n",
                             "brackmoor_calls_total{kind=\"cloud\",function=\"UpdateTutorial\",outcome=\"refused\"} 1\n",
                             "brackmoor_calls_total{kind=\"cloud\",function=\"other\",outcome=\"refused\"} 1\n"})
        if (metrics->body.find(line) == std::string::npos) return Fail(std::string("GET /metrics lacks ") + line);

    if (!server.Stop()) return Fail("the server did not stop cleanly on SIGTERM");
    // Deletes the whole folder given as WORK_DIR, so pass one that holds nothing else. The failure
    // returns above leave it in place.
    std::filesystem::remove_all(work);
    std::puts("server check passed");
    return 0;
}
