// Cloud calls per second: in-process and over HTTP on loopback, with one and eight clients.
// Each call is one SQLite transaction (a user-data write and a reply-cache row).
// BM_ChestCallAgainstOneWrite sets a store chest (a roll, gems spent, cards and quests written)
// beside that plain call: its "ratio" counter should stay at 2 or below.
// Run by hand: build/bench/server_bench
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/GameBackend.h"
#include "server/HttpFrontend.h"

namespace {
using nlohmann::json;

struct Backend {
    std::filesystem::path dir;
    std::unique_ptr<server::BackendServer> server;
    std::unique_ptr<server::HttpFrontend> http;
    std::thread serving;

    Backend() {
        engine::Log::SetEchoLevel(99);
        dir = std::filesystem::temp_directory_path() / ("brackmoor-server-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server::BackendOptions options;
        options.databasePath = (dir / "bench.db").string();
        options.seed = 1;
        server = std::make_unique<server::BackendServer>(std::move(options));
        server->RegisterCloudFunction("BenchCount", [](server::CloudContext& ctx, const json&) {
            int64_t count = std::stoll(ctx.Player().UserData("BenchCount").value_or("0")) + 1;
            ctx.Player().SetUserData("BenchCount", std::to_string(count));
            return server::CloudResult::Reply({{"count", count}});
        });
        std::filesystem::path source = std::getenv("BRACKMOOR_SOURCE_DIR")
                                           ? std::filesystem::path(std::getenv("BRACKMOOR_SOURCE_DIR"))
                                           : std::filesystem::path(__FILE__).parent_path().parent_path();
        if (!DataManager::StaticLoadProtoData(source / "assets/bundles/GameDatas").ok) std::abort();
        server::RegisterGameFunctions(*server);
        server->RegisterCloudFunction("BenchRichPlayer", [](server::CloudContext& ctx, const json&) {
            ctx.Player().SetCurrency("PC", 1'000'000'000);
            return server::CloudResult::Nothing();
        });
        http = std::make_unique<server::HttpFrontend>(*server);
        if (!http->Bind("127.0.0.1", 0)) std::abort();
        serving = std::thread([this] { http->Run(); });
    }
    ~Backend() {
        http->Stop();
        serving.join();
        http.reset();
        server.reset();
        std::filesystem::remove_all(dir);
    }

    std::string Login(const std::string& device) {
        server::BackendRequest login{protocol::CallKind::Login, "Guest", "login", "",
                                     {{"CustomId", device}, {"CreateAccount", true}}};
        return server->Handle(login)["data"]["SessionTicket"];
    }
};

Backend& Shared() {
    static Backend backend;   // thread-safe start, stopped at exit
    return backend;
}

std::atomic<int64_t> gNextCall{0};

void BM_CloudCallInProcess(benchmark::State& state) {
    Backend& backend = Shared();
    std::string ticket = backend.Login("inproc-" + std::to_string(state.thread_index()));
    for (auto _ : state) {
        server::BackendRequest call{protocol::CallKind::Cloud, "BenchCount", "c" + std::to_string(gNextCall++), ticket,
                                    json::object()};
        benchmark::DoNotOptimize(backend.server->Handle(call));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CloudCallHttp(benchmark::State& state) {
    Backend& backend = Shared();
    std::string ticket = backend.Login("http-" + std::to_string(state.thread_index()));
    httplib::Client client("127.0.0.1", backend.http->Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (auto _ : state) {
        json envelope = {{"name", "BenchCount"}, {"callId", "h" + std::to_string(gNextCall++)},
                         {"sessionTicket", ticket}, {"body", json::object()}};
        auto result = client.Post("/cloud", envelope.dump(), "application/json");
        if (!result || result->status != 200) {
            state.SkipWithError("HTTP call failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Microseconds per call of `name`, over `calls` calls.
double MicrosPerCall(Backend& backend, const std::string& ticket, const char* name, const json& body, int calls) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
        server::BackendRequest call{protocol::CallKind::Cloud, name, "s" + std::to_string(gNextCall++), ticket, body};
        benchmark::DoNotOptimize(backend.server->Handle(call));
    }
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

void BM_ChestCallAgainstOneWrite(benchmark::State& state) {
    Backend& backend = Shared();
    std::string ticket = backend.Login("chest-bench");
    server::BackendRequest setUp{protocol::CallKind::Cloud, "InitializedUser", "i", ticket, json::object()};
    backend.server->Handle(setUp);
    server::BackendRequest rich{protocol::CallKind::Cloud, "BenchRichPlayer", "r", ticket, json::object()};
    backend.server->Handle(rich);
    double chest = 0, write = 0;
    for (auto _ : state) {
        chest += MicrosPerCall(backend, ticket, "OpenChargeChest", {{"storeId", 21}}, 20);
        write += MicrosPerCall(backend, ticket, "BenchCount", json::object(), 20);
    }
    state.counters["chest_us"] = chest / static_cast<double>(state.iterations());
    state.counters["write_us"] = write / static_cast<double>(state.iterations());
    state.counters["ratio"] = chest / write;
}
}  // namespace

BENCHMARK(BM_ChestCallAgainstOneWrite)->Iterations(25)->UseRealTime();
BENCHMARK(BM_CloudCallInProcess)->Threads(1)->Threads(8)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_CloudCallHttp)->Threads(1)->Threads(8)->Iterations(500)->UseRealTime();
