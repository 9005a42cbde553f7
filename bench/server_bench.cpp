// Cloud calls per second: in-process and over HTTP on loopback, with one and eight clients.
// Each call is one SQLite transaction (a user-data write and a reply-cache row).
// BM_StageBattlePairs: "StartStageBattle" + "EndBattle" pairs per second of the game's backend,
// beside the raw SQLite commit rate (one small write per transaction) of the same disk, measured
// in the same run; "pairs_per_raw_commit" is their ratio (a pair is two calls, two transactions).
// BM_ChestCallAgainstOneWrite: a store chest ("OpenChargeChest": a roll, gems spent, cards and
// quests written) beside a plain call of one user-data write on the same backend; its "ratio"
// counter (chest time over plain time) should stay at 2 or below. "cpu_ratio" is the same on
// this thread's processor time, apart from the disk's waits.
// BM_QuestCountingCalls: the in-process cloud call rate of one user-data write with the quest
// counting of a stage clear (hearts, the clear, gold; the state quests judged again; the changed
// records written and answered) beside the same call without it, on a set-up player; its
// "counting_ratio" (rate with over rate without) should stay at 0.9 or above.
// BM_StagePairCounting: a "StartStageBattle" + "EndBattle" pair of a player with quests and a
// pass step to count, beside the same pair of a player whose quest records are all spent (the
// bench's own set-up, not a switch of the server); "counting_ratio" is the rate with counting over
// the rate without, "cpu_ratio" the same on this thread's processor time.
// BM_UpgradeCalls: "Upgrade" calls of one step each for a player holding every card, beside the
// same run's raw commit rate ("upgrades_per_raw_commit").
// BM_LeaderboardAroundPlayer: "GetLeaderBoardAroundPlayer" (100 entries) on "PVP" with 100,000
// ranked accounts; "median_ms" should stay at 1 or below. "from_middle_median_ms": "GetLeaderBoard"
// from place 50,000, the same.
// BM_SeasonRollover: the first call after a "PVP" reset with 100,000 entries: the version archived,
// the season's rewards granted, the new version started; "ms" should stay at 2,000 or below.
// BM_PlayLoopsHttp: start + end + chest + upgrade loops over HTTP, 16 clients (one player each)
// against 1 client in the same run; "scaling" should reach 3.
// BM_HttpAgainstInProcess: the cloud call over HTTP with the bench's own lean client against the
// same call in-process, 1 and 8 clients, in turns in one run; "http_per_inprocess" is the ratio.
// "http_per_text" sets HTTP beside the in-process call made through the envelope's text instead.
// BM_ServerProcesses: the start + end + chest + upgrade loops of BM_PlayLoopsHttp, a fixed load
// of clients, served by 1, 2 and 4 brackmoor-server processes on one PostgreSQL database and by
// one on SQLite (ServerProcessesBench.cpp says how).
//
// Each call figure runs on both engines: under its own name on SQLite (as earlier notes name it)
// and as NAME/PostgreSQL on a schema of its own on the run's private PostgreSQL cluster, which
// the first PostgreSQL figure starts (bench/bench_cluster.sh: initdb and pg_ctl from
// `pg_config --bindir` in a /tmp folder, as the postgres user when run as root, the server's
// durable settings) and the bench stops at exit. BRACKMOOR_TEST_POSTGRES_URL names a server of
// one's own instead; BRACKMOOR_BENCH_PG_OPTIONS adds server settings to the private cluster (say
// "-c synchronous_commit=off", an operator's choice that answers before the commit's flush).
// The leaderboard and rollover figures are SQLite's: PostgreSQL counts places by an index scan.
// One engine only: --benchmark_filter=PostgreSQL, or --benchmark_filter=-PostgreSQL.
// Run by hand: build-release/bench/server_bench
#include "tests/support/ReplaysAsClaimed.h"
#include "server/HttpLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchEngines.h"
#include "BenchHttpClient.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/BattleEndCheck.h"
#include "server/CardPool.h"
#include "server/Clock.h"
#include "server/Database.h"
#include "server/GameBackend.h"
#include "server/HttpFrontend.h"
#include "server/PlayerGrants.h"
#include "server/QuestProgress.h"
#include "server/Statistics.h"
#include "ServerBench.h"

namespace {

using nlohmann::json;

// The plain call of these benchmarks: one user-data write.
json BenchWrite(server::CloudContext& ctx) {
    int64_t count = std::stoll(ctx.Player().UserData("BenchCount").value_or("0")) + 1;
    ctx.Player().SetUserData("BenchCount", std::to_string(count));
    return {{"count", count}};
}

struct Backend {
    std::filesystem::path dir;
    std::unique_ptr<BenchDatabase> db;
    std::unique_ptr<server::BackendServer> server;
    std::unique_ptr<server::HttpFrontend> http;
    std::thread serving;

    explicit Backend(BenchEngine engine) {
        engine::Log::SetEchoLevel(99);
        dir = std::filesystem::temp_directory_path() /
              ("brackmoor-server-bench-" + std::string(EngineName(engine)) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = std::make_unique<BenchDatabase>(engine, dir);
        if (!db->Available()) return;
        server::BackendOptions options;
        options.databasePath = db->Target();
        options.seed = 1;
        server = std::make_unique<server::BackendServer>(std::move(options));
        server->RegisterCloudFunction("BenchCount", [](server::CloudContext& ctx, const json&) {
            return server::CloudResult::Reply(BenchWrite(ctx));
        });
        http = std::make_unique<server::HttpFrontend>(*server);
        if (!http->Bind("127.0.0.1", 0)) std::abort();
        serving = std::thread([this] { http->Run(); });
    }
    ~Backend() {
        if (http) {
            http->Stop();
            serving.join();
        }
        http.reset();
        server.reset();
        db.reset();
        std::filesystem::remove_all(dir);
    }

    std::string Login(const std::string& device) {
        server::BackendRequest login{protocol::CallKind::Login, "Guest", "login", "",
                                     {{"CustomId", device}, {"CreateAccount", true}}};
        return server->Handle(login)["data"]["SessionTicket"];
    }
};

// One per engine, started by its first figure, stopped at exit; none when the engine cannot run.
Backend* Shared(BenchEngine engine, benchmark::State& state) {
    auto started = [](BenchEngine engine) -> Backend* {
        if (engine == BenchEngine::Sqlite) {
            static Backend sqlite(BenchEngine::Sqlite);   // thread-safe start
            return &sqlite;
        }
        static Backend postgres(BenchEngine::Postgres);
        return &postgres;
    };
    Backend* backend = started(engine);
    if (!backend->server) {
        state.SkipWithError(backend->db->WhyNot().c_str());
        return nullptr;
    }
    return backend;
}

std::atomic<int64_t> gNextCall{0};

// SQLite's log pages per commit of the figure's calls since `before` ("log_pages_per_commit"; the
// rounds of set-up between them count too), and per timed step ("log_pages_per_step").
void LogPagesPerCall(benchmark::State& state, const sqlite_test::LogWrites& before) {
    const sqlite_test::LogWrites now = sqlite_test::CommittedLogWrites();
    const double commits = static_cast<double>(now.commits - before.commits);
    const double pages = static_cast<double>(now.pages - before.pages);
    if (commits > 0) state.counters["log_pages_per_commit"] = pages / commits;
    state.counters["log_pages_per_step"] = pages / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_CloudCallInProcess(benchmark::State& state, BenchEngine engine) {
    Backend* shared = Shared(engine, state);
    if (!shared) return;
    Backend& backend = *shared;
    std::string ticket = backend.Login("inproc-" + std::to_string(state.thread_index()));
    for (auto _ : state) {
        server::BackendRequest call{protocol::CallKind::Cloud, "BenchCount", "c" + std::to_string(gNextCall++), ticket,
                                    json::object()};
        benchmark::DoNotOptimize(backend.server->Handle(call));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CloudCallHttp(benchmark::State& state, BenchEngine engine) {
    Backend* shared = Shared(engine, state);
    if (!shared) return;
    Backend& backend = *shared;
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

// The cloud call over HTTP with the bench's own client, beside the same call in-process, with
// `clients` threads each, measured in turns in one run; "http_per_inprocess" is their ratio.
void BM_HttpAgainstInProcess(benchmark::State& state, BenchEngine engine) {
    Backend* shared = Shared(engine, state);
    if (!shared) return;
    Backend& backend = *shared;
    const int clients = static_cast<int>(state.range(0));
    constexpr int kCallsPerTurn = 100;   // short turns, many of them: the load of the machine varies
    std::vector<std::string> tickets;
    for (int i = 0; i < clients; ++i) tickets.push_back(backend.Login("turns-" + std::to_string(i)));
    std::vector<std::unique_ptr<BenchHttpClient>> http;
    for (int i = 0; i < clients; ++i) http.push_back(std::make_unique<BenchHttpClient>(backend.http->Port()));
    std::atomic<bool> failed{false};
    // How: 0 in-process, 1 over HTTP, 2 in-process through the envelope's text (the JSON work of
    // the HTTP path without its sockets; with several clients it also makes the calls hand the
    // backend's lock over between threads, as they do over HTTP).
    auto turn = [&](int how) {
        auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                for (int n = 0; n < kCallsPerTurn; ++n) {
                    const std::string id = "t" + std::to_string(gNextCall++);
                    if (how != 0) {
                        json envelope = {{"name", "BenchCount"}, {"callId", id}, {"sessionTicket", tickets[i]},
                                         {"body", json::object()}};
                        if (how == 1 && http[i]->Post("/cloud", envelope.dump()) != 200) failed = true;
                        if (how == 2)
                            benchmark::DoNotOptimize(
                                json::parse(backend.server->HandleText(envelope.dump(), protocol::CallKind::Cloud)));
                    } else {
                        server::BackendRequest call{protocol::CallKind::Cloud, "BenchCount", id, tickets[i], json::object()};
                        benchmark::DoNotOptimize(backend.server->Handle(call));
                    }
                }
            });
        for (auto& thread : threads) thread.join();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double inProcess = 0, overHttp = 0, asText = 0;
    for (auto _ : state) {
        inProcess += turn(0);
        overHttp += turn(1);
        asText += turn(2);
        if (failed) {
            state.SkipWithError("an HTTP call failed");
            break;
        }
    }
    const double calls = static_cast<double>(state.iterations()) * clients * kCallsPerTurn;
    state.counters["inprocess_per_s"] = calls / inProcess;
    state.counters["http_per_s"] = calls / overHttp;
    state.counters["http_per_inprocess"] = inProcess / overHttp;
    state.counters["text_per_s"] = calls / asText;
    state.counters["http_per_text"] = asText / overHttp;
}

// The game's backend on a fresh database of `engine` with one set-up player, for the benchmarks of
// game calls.
struct GameBench {
    std::filesystem::path dir;
    std::unique_ptr<BenchDatabase> db;
    std::unique_ptr<server::BackendServer> backend;
    std::string ticket;
    int64_t calls = 0;

    GameBench(const std::string& name, BenchEngine engine, std::shared_ptr<const server::Clock> clock = nullptr) {
        engine::Log::SetEchoLevel(99);
        dir = std::filesystem::temp_directory_path() /
              ("brackmoor-" + name + "-bench-" + EngineName(engine) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = std::make_unique<BenchDatabase>(engine, dir);
        if (!db->Available()) {
            error = db->WhyNot();
            return;
        }
        server::BackendOptions options;
        options.databasePath = db->Target();
        options.seed = 1;
        options.clock = std::move(clock);
        options.verifier = AnswerAsClaimed();   // the backend's own cost, without the replay
        backend = server::CreateGameBackend(std::move(options), BRACKMOOR_SOURCE_DIR "/assets", error);
        if (!backend) return;
        server::BackendRequest login{protocol::CallKind::Login, "Guest", "login", "", {{"CustomId", name}, {"CreateAccount", true}}};
        ticket = backend->Handle(login)["data"]["SessionTicket"];
        Cloud("InitializedUser", json::object());
    }
    ~GameBench() {
        backend.reset();
        db.reset();
        std::filesystem::remove_all(dir);
    }
    json Cloud(const std::string& name, json body) {
        server::BackendRequest request{protocol::CallKind::Cloud, name, "c" + std::to_string(calls++), ticket, std::move(body)};
        return backend->Handle(request);
    }
    // Microseconds per call of `name` over `count` calls: elapsed, and on this thread's processor
    // (the elapsed time also holds the disk's waits for each commit).
    struct Spent {
        double elapsed = 0, processor = 0;
        Spent& operator+=(const Spent& more) {
            elapsed += more.elapsed;
            processor += more.processor;
            return *this;
        }
    };
    Spent Timed(const std::string& name, const json& body, int count) {
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(Cloud(name, body));
        return {std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count,
                (ThreadSeconds() - cpuStart) * 1e6 / count};
    }
    static double ThreadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    // A test-only call that sets one currency of the player.
    void SetCurrency(const std::string& code, int64_t amount) {
        backend->RegisterCloudFunction("BenchSetCurrency", [code, amount](server::CloudContext& ctx, const json&) {
            ctx.Player().SetCurrency(code, amount);
            return server::CloudResult::Nothing();
        });
        Cloud("BenchSetCurrency", json::object());
    }

    std::string error;
};

void BM_StageBattlePairs(benchmark::State& state, BenchEngine engine) {
    GameBench bench("pairs", engine);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const double commitRate = bench.db->RawCommitRate(2000);
    bench.SetCurrency("HE", 1'000'000'000);

    const sqlite_test::LogWrites logBefore = sqlite_test::CommittedLogWrites();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        json started = bench.Cloud("StartStageBattle", {{"stageId", 1001}, {"itemList", nullptr}});
        json ended = bench.Cloud("EndBattle", EndBody());
        if (!ended["data"]["FunctionResult"].contains("GetGold")) {
            state.SkipWithError("a pair was refused");
            break;
        }
    }
    const double pairRate = state.iterations() / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["raw_commits_per_s"] = commitRate;
    state.counters["pairs_per_s"] = pairRate;
    state.counters["pairs_per_raw_commit"] = pairRate / commitRate;
    if (engine == BenchEngine::Sqlite) LogPagesPerCall(state, logBefore);
}

// The bench's own switch of the progress module: a player whose quest records are all spent (no
// daily quest slot, every pass step's free reward taken, every growth quest and achievement
// cleared) gives it nothing to move, write or answer; the shipped server has no such switch.
void SpendEveryQuest(server::PlayerStore& player) {
    json daily = server::UserDataJson(player, "DailyQuest");
    daily["info"] = json::array();
    player.SetUserData("DailyQuest", daily.dump());
    for (const char* key : {"ShamanPassInfo", "GrowQuestData", "AchievementData"}) {
        json records = server::UserDataJson(player, key);
        for (auto& [id, record] : records.items()) {
            record["isNormalBuy"] = true;
            record["Clear"] = true;
        }
        player.SetUserData(key, records.dump());
    }
}

void BM_StagePairCounting(benchmark::State& state, BenchEngine engine) {
    GameBench bench("pair-counting", engine);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    bench.backend->RegisterCloudFunction("BenchSpendEveryQuest", [](server::CloudContext& ctx, const json&) {
        SpendEveryQuest(ctx.Player());
        return server::CloudResult::Nothing();
    });
    // Off the clock before each pair: the first pass step ("Clear 3 stages") back at 0, so each
    // counted clear moves it (a spent player's step stays taken).
    bench.backend->RegisterCloudFunction("BenchFirstStepAgain", [](server::CloudContext& ctx, const json&) {
        json pass = server::UserDataJson(ctx.Player(), "ShamanPassInfo");
        pass["1"]["progress"] = 0;
        ctx.Player().SetUserData("ShamanPassInfo", pass.dump());
        return server::CloudResult::Nothing();
    });
    const std::string counting = bench.ticket;
    server::BackendRequest login{protocol::CallKind::Login, "Guest", "login-quiet", "",
                                 {{"CustomId", "pair-counting-quiet"}, {"CreateAccount", true}}};
    const std::string quiet = bench.backend->Handle(login)["data"]["SessionTicket"];
    bench.ticket = quiet;
    bench.Cloud("InitializedUser", json::object());
    bench.Cloud("BenchSpendEveryQuest", json::object());
    for (const std::string& ticket : {counting, quiet}) {
        bench.ticket = ticket;
        bench.SetCurrency("HE", 1'000'000'000);
    }

    GameBench::Spent counted, plain;
    auto pair = [&bench, &state, &counting](const std::string& ticket, GameBench::Spent& spent) {
        bench.ticket = ticket;
        bench.Cloud("BenchFirstStepAgain", json::object());
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = GameBench::ThreadSeconds();
        bench.Cloud("StartStageBattle", {{"stageId", 1001}, {"itemList", nullptr}});
        json ended = bench.Cloud("EndBattle", EndBody());
        spent += {std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count(),
                  (GameBench::ThreadSeconds() - cpuStart) * 1e6};
        const json& result = ended["data"]["FunctionResult"];
        if (!result.contains("GetGold") || result.contains("ShamanPass") != (ticket == counting))
            state.SkipWithError("a pair was refused, or counted what it should not");
    };
    for (auto _ : state) {
        pair(counting, counted);
        pair(quiet, plain);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["counted_pair_us"] = counted.elapsed / n;
    state.counters["plain_pair_us"] = plain.elapsed / n;
    state.counters["counting_ratio"] = plain.elapsed / counted.elapsed;
    state.counters["cpu_ratio"] = plain.processor / counted.processor;
}

void BM_ChestCallAgainstOneWrite(benchmark::State& state, BenchEngine engine) {
    GameBench bench("chests", engine);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    bench.SetCurrency("PC", 1'000'000'000);
    bench.backend->RegisterCloudFunction("BenchCount", [](server::CloudContext& ctx, const json&) {
        return server::CloudResult::Reply(BenchWrite(ctx));
    });
    GameBench::Spent chest, plain;
    for (auto _ : state) {
        chest += bench.Timed("OpenChargeChest", {{"storeId", 21}}, 20);
        plain += bench.Timed("BenchCount", json::object(), 20);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["chest_us"] = chest.elapsed / n;
    state.counters["plain_us"] = plain.elapsed / n;
    state.counters["ratio"] = chest.elapsed / plain.elapsed;
    state.counters["cpu_ratio"] = chest.processor / plain.processor;
}

void BM_QuestCountingCalls(benchmark::State& state, BenchEngine engine) {
    GameBench bench("counting", engine);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    bench.backend->RegisterCloudFunction("BenchPlain", [](server::CloudContext& ctx, const json&) {
        return server::CloudResult::Reply(BenchWrite(ctx));
    });
    bench.backend->RegisterCloudFunction("BenchCounted", [](server::CloudContext& ctx, const json&) {
        json reply = BenchWrite(ctx);
        server::QuestProgress progress(ctx.Player());
        progress.Count(server::ProgressEvent::HeartsSpent, 5);
        progress.Count(server::ProgressEvent::StageCleared);
        progress.Count(server::ProgressEvent::GoldGained, 100);
        progress.JudgeStoredRecords();
        progress.AddTo(reply);
        return server::CloudResult::Reply(std::move(reply));   // as the game's functions answer
    });
    GameBench::Spent counted, plain;
    for (auto _ : state) {
        counted += bench.Timed("BenchCounted", json::object(), 20);
        plain += bench.Timed("BenchPlain", json::object(), 20);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["counted_per_s"] = 1e6 * n / counted.elapsed;
    state.counters["plain_per_s"] = 1e6 * n / plain.elapsed;
    state.counters["counting_ratio"] = plain.elapsed / counted.elapsed;
    state.counters["cpu_ratio"] = plain.processor / counted.processor;
}

// One step a call, round every card; the cards go back to level 1, off the clock, when all
// reach the maximum level.
void BM_UpgradeCalls(benchmark::State& state, BenchEngine engine) {
    GameBench bench("upgrade", engine);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const double commitRate = bench.db->RawCommitRate(2000);
    bench.SetCurrency("GO", 1'000'000'000);
    bench.backend->RegisterCloudFunction("BenchHoldEveryCard", [](server::CloudContext& ctx, const json&) {
        HoldEveryCard(ctx);
        return server::CloudResult::Nothing();
    });
    const std::vector<int> cards = server::AllCards();
    const int64_t round = static_cast<int64_t>(cards.size()) * std::max(1, DataManager::GameSettings().CardMaxLevel - 1);
    bench.Cloud("BenchHoldEveryCard", json::object());

    std::chrono::steady_clock::duration spent{};
    double processor = 0;
    int64_t taken = 0;
    const sqlite_test::LogWrites logBefore = sqlite_test::CommittedLogWrites();
    for (auto _ : state) {
        if (taken == round) {
            bench.Cloud("BenchHoldEveryCard", json::object());
            taken = 0;
        }
        const int card = cards[static_cast<size_t>(taken++ % static_cast<int64_t>(cards.size()))];
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = GameBench::ThreadSeconds();
        json reply = bench.Cloud("Upgrade", {{"cardId", card}, {"count", 1}});
        spent += std::chrono::steady_clock::now() - start;
        processor += GameBench::ThreadSeconds() - cpuStart;
        if (!reply["data"]["FunctionResult"].contains("Card")) {
            state.SkipWithError("an upgrade was refused");
            break;
        }
    }
    const double rate = state.iterations() / std::chrono::duration<double>(spent).count();
    state.counters["raw_commits_per_s"] = commitRate;
    state.counters["upgrades_per_s"] = rate;
    state.counters["upgrades_per_raw_commit"] = rate / commitRate;
    state.counters["cpu_us"] = processor * 1e6 / static_cast<double>(state.iterations());
    if (engine == BenchEngine::Sqlite) LogPagesPerCall(state, logBefore);
}

// Deck saves and card merges against the raw commit rate of the same run: each is one
// transaction, so each should keep at least half of it.
void BM_DeckAndMergeCalls(benchmark::State& state, BenchEngine engine) {
    GameBench bench("decks", engine);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const double commitRate = bench.db->RawCommitRate(2000);
    bench.SetCurrency("GO", 1'000'000'000);
    bench.backend->RegisterCloudFunction("BenchCards", [](server::CloudContext& ctx, const json&) {
        json cards = json::parse(ctx.Player().UserData("CardData").value_or("{}"));
        for (const char* id : {"1000001", "1000002"})
            cards[id] = {{"Id", std::stoi(id)}, {"Level", 1}, {"CardPiece", 1'000'000'000}, {"Hp", 1}, {"Damage", 1}};
        ctx.Player().SetUserData("CardData", cards.dump());
        return server::CloudResult::Nothing();
    });
    bench.Cloud("BenchCards", json::object());
    const json decks[] = {{{"deckList", {{"1", {1000001, 1000002, 0, 0, 0}}}}},
                          {{"deckList", {{"1", {1000002, 1000001, 0, 0, 0}}}}}};
    const json merge = {{"firstMaterial", 1000001}, {"secondMaterial", 1000002}, {"count", 1}};
    double deckSeconds = 0, mergeSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        json saved = bench.Cloud("UpdateDeck", decks[(round++) % 2]);
        auto mid = std::chrono::steady_clock::now();
        json merged = bench.Cloud("DoSynthesis", merge);
        auto end = std::chrono::steady_clock::now();
        deckSeconds += std::chrono::duration<double>(mid - start).count();
        mergeSeconds += std::chrono::duration<double>(end - mid).count();
        if (saved["data"]["FunctionResult"].contains("cloudScriptErrorCode") ||
            merged["data"]["FunctionResult"].contains("cloudScriptErrorCode")) {
            state.SkipWithError("a deck save or a merge was refused");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_commits_per_s"] = commitRate;
    state.counters["deck_saves_per_s"] = n / deckSeconds;
    state.counters["merges_per_s"] = n / mergeSeconds;
    state.counters["deck_saves_per_raw_commit"] = n / deckSeconds / commitRate;
    state.counters["merges_per_raw_commit"] = n / mergeSeconds / commitRate;
}

// 100,000 accounts ranked on "PVP", written in one transaction (no logins); the bench's own
// player sits in the middle of the board.
constexpr int64_t kRankedAccounts = 100'000;

void RankAccounts(server::Database& db, int64_t now) { sqlite_test::RankBenchAccounts(db, kRankedAccounts, now); }

void RankValues(server::Database& db, int64_t now) { sqlite_test::RankBenchValues(db, now); }

void RankOwnPlayer(server::Database& db, const std::string& ticketPlayer, int64_t now) {
    sqlite_test::RankBenchPlayer(db, ticketPlayer, 25000, now);
}

std::string OwnPlayerId(GameBench& bench) {
    json info = bench.backend->Handle({protocol::CallKind::Standard, "GetAccountInfo", "a" + std::to_string(bench.calls++),
                                       bench.ticket, json::object()});
    return info["data"]["AccountInfo"]["PlayFabId"].get<std::string>();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_LeaderboardAroundPlayer(benchmark::State& state) {
    GameBench bench("around", BenchEngine::Sqlite);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const std::string me = OwnPlayerId(bench);
    bench.backend->Administer([&](server::Database& db, const server::TitleConfig&, int64_t now) {
        RankAccounts(db, now);
        RankValues(db, now);
        RankOwnPlayer(db, me, now);
    });
    const json body = {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}};
    // A page from the middle of the board, the same call's other form.
    const json from = {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}, {"StartPosition", kRankedAccounts / 2}};
    std::vector<double> spent, spentFrom;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        json reply = bench.backend->Handle({protocol::CallKind::Standard, "GetLeaderBoardAroundPlayer",
                                            "l" + std::to_string(bench.calls++), bench.ticket, body});
        auto mid = std::chrono::steady_clock::now();
        json page = bench.backend->Handle({protocol::CallKind::Standard, "GetLeaderBoard",
                                           "l" + std::to_string(bench.calls++), bench.ticket, from});
        spent.push_back(std::chrono::duration<double, std::milli>(mid - start).count());
        spentFrom.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mid).count());
        if (!reply["ok"].get<bool>() || reply["data"]["Leaderboard"].size() != 100 || !page["ok"].get<bool>() ||
            page["data"]["Leaderboard"].size() != 100) {
            state.SkipWithError("the leaderboard call failed");
            break;
        }
    }
    state.counters["median_ms"] = Median(spent);
    state.counters["from_middle_median_ms"] = Median(spentFrom);
}

// Each round ranks the 100,000 again, off the clock, and times the first call after the reset.
void BM_SeasonRollover(benchmark::State& state) {
    auto clock = std::make_shared<server::ManualClock>();
    GameBench bench("rollover", BenchEngine::Sqlite, clock);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const std::string me = OwnPlayerId(bench);
    bench.backend->Administer([&](server::Database& db, const server::TitleConfig&, int64_t now) { RankAccounts(db, now); });
    const json body = {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}};
    std::vector<double> spent;
    for (auto _ : state) {
        state.PauseTiming();
        int64_t nextReset = 0;
        bench.backend->Administer([&](server::Database& db, const server::TitleConfig& config, int64_t now) {
            RankValues(db, now);
            RankOwnPlayer(db, me, now);
            sqlite_test::ExtendSessions(db);   // across the clock's jump
            nextReset = server::CurrentStatisticVersion(db, config, "PVP", now).nextReset.value_or(now);
        });
        clock->Set(nextReset);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        json reply = bench.backend->Handle({protocol::CallKind::Standard, "GetLeaderBoardAroundPlayer",
                                            "r" + std::to_string(bench.calls++), bench.ticket, body});
        spent.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!reply["ok"].get<bool>()) {
            state.SkipWithError("the call after the reset failed");
            break;
        }
    }
    bench.backend->Administer([&](server::Database& db, const server::TitleConfig&, int64_t) {
        state.counters["rewarded"] = static_cast<double>(sqlite_test::AccountsWithUserData(db, "PVPRankReward"));
        state.counters["archived"] = static_cast<double>(sqlite_test::ArchivedValues(db, "PVP"));
    });
    state.counters["ms"] = Median(spent);
}
}  // namespace

// Players' start + end + chest + upgrade loops over HTTP, each client one player on a keep-alive
// connection of its own: calls per second with 1 client and with 16, measured in the same run;
// "scaling" (16 clients' rate over 1 client's) should reach 3.
struct LoopClient {
    std::string ticket;
    std::vector<int> cards;
};

int64_t PlayLoops(int port, std::vector<LoopClient>& clients, std::chrono::milliseconds length, bool& failed) {
    std::atomic<int64_t> answered{0};
    std::atomic<bool> failure{false};
    const auto until = std::chrono::steady_clock::now() + length;
    std::vector<std::thread> threads;
    for (LoopClient& player : clients)
        threads.emplace_back([&, port] {
            BenchHttpClient client(port);
            std::string answer;
            size_t next = 0;
            auto call = [&](const char* name, json body) {
                json envelope = {{"name", name}, {"callId", "l" + std::to_string(gNextCall++)},
                                 {"sessionTicket", player.ticket}, {"body", std::move(body)}};
                if (client.Post("/cloud", envelope.dump(), &answer) != 200) return false;
                json reply = json::parse(answer, nullptr, false);
                return reply.is_object() && reply.value("ok", false) && reply["data"]["Error"].is_null() &&
                       reply["data"]["FunctionResult"].value("cloudScriptErrorCode", 0) == 0;
            };
            while (std::chrono::steady_clock::now() < until && !failure) {
                const int card = player.cards[next++ % player.cards.size()];
                const bool ok = call("StartStageBattle", {{"stageId", 1001}, {"itemList", nullptr}}) &&
                                call("EndBattle", EndBody()) &&
                                call("OpenChargeChest", {{"storeId", 21}});
                if (!ok) failure = true;
                else answered += 3;
                // Every card at the top level: back to level 1, off the count.
                if (call("Upgrade", {{"cardId", card}, {"count", 1}})) ++answered;
                else if (!call("BenchLoopPlayer", json::object())) failure = true;
            }
        });
    for (auto& thread : threads) thread.join();
    failed = failure;
    return answered;
}

void BM_PlayLoopsHttp(benchmark::State& state, BenchEngine engine) {
    GameBench bench("loops", engine);
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    RegisterLoopPlayer(*bench.backend);
    constexpr int kClients = 16;
    std::vector<LoopClient> players;
    for (int i = 0; i < kClients + 1; ++i) {
        server::BackendRequest login{protocol::CallKind::Login, "Guest", "login-loop-" + std::to_string(i), "",
                                     {{"CustomId", "loop-" + std::to_string(i)}, {"CreateAccount", true}}};
        bench.ticket = bench.backend->Handle(login)["data"]["SessionTicket"];
        bench.Cloud("InitializedUser", json::object());
        bench.Cloud("BenchLoopPlayer", json::object());
        players.push_back({bench.ticket, server::AllCards()});
    }
    server::HttpFrontend http(*bench.backend);
    if (!http.Bind("127.0.0.1", 0)) {
        state.SkipWithError("cannot bind");
        return;
    }
    std::thread serving([&http] { http.Run(); });
    std::vector<LoopClient> one(players.begin(), players.begin() + 1);
    std::vector<LoopClient> many(players.begin() + 1, players.end());
    const std::chrono::milliseconds length(1500);
    double single = 0, several = 0;
    for (auto _ : state) {
        bool failed = false;
        single += PlayLoops(http.Port(), one, length, failed) / (length.count() / 1000.0);
        if (!failed) several += PlayLoops(http.Port(), many, length, failed) / (length.count() / 1000.0);
        if (failed) {
            state.SkipWithError("a loop's call was refused");
            break;
        }
    }
    http.Stop();
    serving.join();
    const double n = static_cast<double>(state.iterations());
    state.counters["one_client_calls_per_s"] = single / n;
    state.counters["sixteen_clients_calls_per_s"] = several / n;
    state.counters["scaling"] = several / single;
}

// Each call figure under its own name on SQLite and as NAME/PostgreSQL.
template <typename Configure>
void OnBothEngines(const std::string& name, void (*figure)(benchmark::State&, BenchEngine), Configure configure) {
    for (BenchEngine engine : {BenchEngine::Sqlite, BenchEngine::Postgres}) {
        const std::string named = engine == BenchEngine::Sqlite ? name : name + "/" + EngineName(engine);
        configure(benchmark::RegisterBenchmark(named.c_str(), figure, engine));
    }
}

BENCHMARK(BM_LeaderboardAroundPlayer)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonRollover)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool kCallFiguresRegistered = [] {
    using B = benchmark::internal::Benchmark;
    OnBothEngines("BM_UpgradeCalls", BM_UpgradeCalls,
                  [](B* b) { b->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond); });
    OnBothEngines("BM_ChestCallAgainstOneWrite", BM_ChestCallAgainstOneWrite, [](B* b) { b->Iterations(25)->UseRealTime(); });
    OnBothEngines("BM_QuestCountingCalls", BM_QuestCountingCalls, [](B* b) { b->Iterations(50)->UseRealTime(); });
    OnBothEngines("BM_DeckAndMergeCalls", BM_DeckAndMergeCalls, [](B* b) { b->Iterations(500)->UseRealTime(); });
    OnBothEngines("BM_StageBattlePairs", BM_StageBattlePairs,
                  [](B* b) { b->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond); });
    OnBothEngines("BM_StagePairCounting", BM_StagePairCounting,
                  [](B* b) { b->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond); });
    OnBothEngines("BM_CloudCallInProcess", BM_CloudCallInProcess,
                  [](B* b) { b->Threads(1)->Threads(8)->Iterations(2000)->UseRealTime(); });
    OnBothEngines("BM_CloudCallHttp", BM_CloudCallHttp, [](B* b) { b->Threads(1)->Threads(8)->Iterations(500)->UseRealTime(); });
    OnBothEngines("BM_PlayLoopsHttp", BM_PlayLoopsHttp,
                  [](B* b) { b->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond); });
    OnBothEngines("BM_HttpAgainstInProcess", BM_HttpAgainstInProcess,
                  [](B* b) { b->Arg(1)->Arg(8)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond); });
    return true;
}();
