// Cloud calls per second: in-process and over HTTP on loopback, with one and eight clients.
// Each call is one SQLite transaction (a user-data write and a reply-cache row).
// Run by hand: build/bench/server_bench
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "server/BackendServer.h"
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
}  // namespace

BENCHMARK(BM_CloudCallInProcess)->Threads(1)->Threads(8)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_CloudCallHttp)->Threads(1)->Threads(8)->Iterations(500)->UseRealTime();
