// BM_ServerProcesses: calls per second of one fixed HTTP load served by brackmoor-server
// processes: 1 on SQLite, and 1, 2 and 4 on one PostgreSQL database (the run's private cluster,
// BenchEngines.h), all started at the outset and measured in turns, so that the machine's load
// falls alike on each. The load is kClients clients, one player each on a keep-alive connection
// of its own, playing start + end + chest + upgrade loops; with several processes the clients
// are dealt out among them as a balancer would. Counters: calls/s of each, and the floors'
// ratios "pg1_per_sqlite" (≥ 0.5) and "pg2_per_pg1" (≥ 1.5), with "pg4_per_pg1" beside.
//
// Battle ends are judged by the servers' verifier pools; here by the tests' stand-in
// (fake_verify, told by each log to answer as claimed), so the figure measures the call path and
// the storage, not the replay: a real replay of a stage costs a verifier child ~90 ms of
// processor (bench/verify_bench, Release), so 15 cores verify at most ~170 ends a second, ~680
// calls of these loops, below what one SQLite process serves; every process keeps half the
// cores' worth of children (4 processes: 28 on 15 cores). With the real verifier the replays,
// not the storage, would bound this load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchEngines.h"
#include "BenchHttpClient.h"
#include "ServerBench.h"
#include "engine/Log.h"
#include "server/GameBackend.h"
#include "server/PurchaseReceipt.h"
#include "tests/support/ReplaysAsClaimed.h"

extern char** environ;

namespace {

using nlohmann::json;

constexpr int kClients = 32;

// One brackmoor-server process, stopped (SIGTERM, then waited for) when destroyed.
class ServerProcess {
public:
    ServerProcess(const std::string& target, const std::filesystem::path& log, int seed) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&files, out[0]);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string seedText = std::to_string(seed);
        std::vector<std::string> args = {BRACKMOOR_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--db", target,
                                         "--assets", BRACKMOOR_SOURCE_DIR "/assets", "--seed", seedText,
                                         "--verifier", BRACKMOOR_STAND_IN_VERIFIER};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&mPid, argv[0], &files, nullptr, argv.data(), environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&files);
        close(out[1]);
        mOut = out[0];
        if (mPid > 0) ReadPort();
    }
    ~ServerProcess() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            int status = 0;
            waitpid(mPid, &status, 0);
        }
        if (mOut >= 0) close(mOut);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // 0 until it serves.
    int Port() const { return mPort; }

private:
    // "listening on HOST:PORT", within start-up's time (the tables load first).
    void ReadPort() {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd ready{mOut, POLLIN, 0};
            if (poll(&ready, 1, 500) <= 0) continue;
            char chunk[256];
            const ssize_t got = read(mOut, chunk, sizeof chunk);
            if (got <= 0) return;
            line.append(chunk, static_cast<size_t>(got));
        }
        const size_t colon = line.rfind(':', line.find('\n'));
        if (line.starts_with("listening on ") && colon != std::string::npos) mPort = std::atoi(line.c_str() + colon + 1);
    }

    pid_t mPid = -1;
    int mOut = -1;
    int mPort = 0;
};

// The players of one database, made and set up by an in-process backend of the bench's own, which
// also sets them up again (off the clock) before each turn.
struct LoadPlayers {
    std::unique_ptr<server::BackendServer> setUp;
    std::vector<std::string> tickets;
    int64_t calls = 0;
    std::string error;

    explicit LoadPlayers(const std::string& target) {
        server::BackendOptions options;
        options.databasePath = target;
        options.seed = 1;
        options.verifier = AnswerAsClaimed();
        setUp = server::CreateGameBackend(std::move(options), BRACKMOOR_SOURCE_DIR "/assets", error);
        if (!setUp) return;
        RegisterLoopPlayer(*setUp);
        for (int i = 0; i < kClients; ++i) {
            server::BackendRequest login{protocol::CallKind::Login, "Guest", "login-" + std::to_string(i), "",
                                         {{"CustomId", "process-load-" + std::to_string(i)}, {"CreateAccount", true}}};
            tickets.push_back(setUp->Handle(login)["data"]["SessionTicket"]);
            Cloud(i, "InitializedUser");
        }
        SetUpAgain();
    }
    void Cloud(int player, const char* name) {
        setUp->Handle({protocol::CallKind::Cloud, name, "setup-" + std::to_string(calls++), tickets[player], json::object()});
    }
    void SetUpAgain() {
        for (int i = 0; i < kClients; ++i) Cloud(i, "BenchLoopPlayer");
    }
};

// The end of a stage clear, with a log the stand-in verifier answers as claimed.
json StandInEndBody() {
    json body = EndBody();
    body["battleLog"]["fake"] = {{"reply", {{"function", "EndBattle"}, {"args", StageClearClaim()}}}};
    return body;
}

bool Answered(int status, const std::string& answer) {
    if (status != 200) return false;
    const json reply = json::parse(answer, nullptr, false);
    return reply.is_object() && reply.value("ok", false) && reply["data"]["Error"].is_null() &&
           reply["data"]["FunctionResult"].value("cloudScriptErrorCode", 0) == 0;
}

struct TurnResult {
    int64_t answered = 0;
    int64_t refused = 0;   // calls other than an upgrade past the top level
    std::string firstRefusal;
};

// kClients clients, client i on ports[i % ports.size()], for `length`.
TurnResult PlayTurn(const std::vector<int>& ports, const LoadPlayers& players, std::chrono::milliseconds length) {
    std::atomic<int64_t> answered{0}, refused{0};
    std::mutex refusalMutex;
    std::string firstRefusal;
    static std::atomic<int64_t> nextCall{0};
    const std::vector<int> cards = server::AllCards();
    const std::string end = StandInEndBody().dump();
    const auto until = std::chrono::steady_clock::now() + length;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            BenchHttpClient http(ports[static_cast<size_t>(i) % ports.size()]);
            std::string answer;
            auto call = [&](const char* name, const std::string& body) {
                const std::string envelope = R"({"name":")" + std::string(name) + R"(","callId":"p)" +
                                             std::to_string(nextCall++) + R"(","sessionTicket":")" + players.tickets[i] +
                                             R"(","body":)" + body + "}";
                return Answered(http.Post("/cloud", envelope, &answer), answer);
            };
            const std::string start = json{{"stageId", 1001}, {"itemList", nullptr}}.dump();
            const std::string chest = json{{"storeId", 21}}.dump();
            size_t next = static_cast<size_t>(i) * 7;
            const std::pair<const char*, const std::string*> loop[] = {
                {"StartStageBattle", &start}, {"EndBattle", &end}, {"OpenChargeChest", &chest}};
            while (std::chrono::steady_clock::now() < until) {
                for (const auto& [name, body] : loop) {
                    if (call(name, *body)) {
                        ++answered;
                    } else if (refused++ == 0) {
                        std::lock_guard lock(refusalMutex);
                        firstRefusal = std::string(name) + ": " + answer.substr(0, 300);
                    }
                }
                // Past the top level an upgrade is refused, and not counted: each turn starts from level 1.
                const std::string upgrade = json{{"cardId", cards[next++ % cards.size()]}, {"count", 1}}.dump();
                if (call("Upgrade", upgrade)) ++answered;
            }
        });
    for (auto& client : clients) client.join();
    return {answered.load(), refused.load(), firstRefusal};
}

void BM_ServerProcesses(benchmark::State& state) {
    engine::Log::SetEchoLevel(99);
    // Processes on one PostgreSQL database must share the signing key.
    setenv(server::kPurchaseKeyVariable, "server-bench-shared-key", 1);
    const auto dir = std::filesystem::temp_directory_path() / ("brackmoor-processes-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        BenchDatabase sqlite(BenchEngine::Sqlite, dir), postgres(BenchEngine::Postgres, dir);
        if (!postgres.Available()) {
            state.SkipWithError(postgres.WhyNot().c_str());
            return;
        }
        LoadPlayers sqlitePlayers(sqlite.Target()), postgresPlayers(postgres.Target());
        if (!sqlitePlayers.setUp || !postgresPlayers.setUp) {
            state.SkipWithError((sqlitePlayers.error + postgresPlayers.error).c_str());
            return;
        }
        std::vector<std::unique_ptr<ServerProcess>> servers;
        servers.push_back(std::make_unique<ServerProcess>(sqlite.Target(), dir / "sqlite.log", 11));
        for (int p = 0; p < 4; ++p)
            servers.push_back(
                std::make_unique<ServerProcess>(postgres.Target(), dir / ("postgres-" + std::to_string(p) + ".log"), 21 + p));
        for (auto& server : servers)
            if (!server->Port()) {
                state.SkipWithError(("a brackmoor-server did not start; its log is in " + dir.string()).c_str());
                return;
            }
        auto ports = [&](int from, int count) {
            std::vector<int> list;
            for (int p = from; p < from + count; ++p) list.push_back(servers[static_cast<size_t>(p)]->Port());
            return list;
        };
        struct Setting {
            Setting(const char* name, std::vector<int> ports, LoadPlayers& players)
                : name(name), ports(std::move(ports)), players(&players) {}
            const char* name;
            std::vector<int> ports;
            LoadPlayers* players;
            double calls = 0, seconds = 0;
            int64_t refused = 0;
            std::string firstRefusal;
        };
        std::vector<Setting> settings = {{"sqlite1", ports(0, 1), sqlitePlayers},
                                         {"pg1", ports(1, 1), postgresPlayers},
                                         {"pg2", ports(1, 2), postgresPlayers},
                                         {"pg4", ports(1, 4), postgresPlayers}};
        const std::chrono::milliseconds length(2000);
        for (auto _ : state) {
            for (Setting& setting : settings) {
                setting.players->SetUpAgain();
                const TurnResult turn = PlayTurn(setting.ports, *setting.players, length);
                setting.calls += static_cast<double>(turn.answered);
                setting.seconds += length.count() / 1000.0;
                setting.refused += turn.refused;
                if (setting.firstRefusal.empty()) setting.firstRefusal = turn.firstRefusal;
            }
        }
        for (const Setting& setting : settings) {
            state.counters[std::string(setting.name) + "_calls_per_s"] = setting.calls / setting.seconds;
            if (setting.refused) state.counters[std::string(setting.name) + "_refused"] = static_cast<double>(setting.refused);
        }
        // The first refusal met, if any: a refused call writes nothing and would flatter a figure.
        std::string refusals;
        for (const Setting& setting : settings)
            if (!setting.firstRefusal.empty()) refusals += std::string(" ") + setting.name + " " + setting.firstRefusal;
        const auto rate = [&](int i) { return settings[static_cast<size_t>(i)].calls / settings[static_cast<size_t>(i)].seconds; };
        state.counters["pg1_per_sqlite"] = rate(1) / rate(0);
        state.counters["pg2_per_pg1"] = rate(2) / rate(1);
        state.counters["pg4_per_pg1"] = rate(3) / rate(1);
        servers.clear();
        if (!refusals.empty()) {
            state.SetLabel(refusals + " (the servers' logs are kept in " + dir.string() + ")");
            return;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ServerProcesses)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
