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
// ranked accounts; "median_ms" should stay at 5 or below.
// BM_SeasonRollover: the first call after a "PVP" reset with 100,000 entries: the version archived,
// the season's rewards granted, the new version started; "ms" should stay at 2,000 or below.
// Run by hand: build/bench/server_bench
#include "server/HttpLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

namespace {

using nlohmann::json;

// A stage clear's end with the battle log the game sends (its form, version and tables).
json EndBody() {
    return {{"stageId", 1001}, {"clear", true}, {"starCount", 3},
            {"battleLog", {{"v", server::kBattleLogFormat}, {"app", engine::Application::version},
                           {"tables", DataManager::CurrentSet().Digest}, {"scenes", {{{"steps", 3600}, {"in", json::array()}}}}}}};
}

// The plain call of these benchmarks: one user-data write.
json BenchWrite(server::CloudContext& ctx) {
    int64_t count = std::stoll(ctx.Player().UserData("BenchCount").value_or("0")) + 1;
    ctx.Player().SetUserData("BenchCount", std::to_string(count));
    return {{"count", count}};
}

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
            return server::CloudResult::Reply(BenchWrite(ctx));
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

// Commits per second of one-row transactions on the backend's own connection settings.
double RawCommitRate(const std::filesystem::path& file, int commits) {
    server::Database db(file.string());
    db.ExecuteScript("CREATE TABLE IF NOT EXISTS bench (id INTEGER PRIMARY KEY, value INTEGER NOT NULL)");
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < commits; ++i) {
        server::Transaction tx(db);
        db.Prepare("INSERT INTO bench (id, value) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET value = excluded.value")
            .Bind(1, int64_t{i})
            .Run();
        tx.Commit();
    }
    return commits / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The game's backend on a fresh file with one set-up player, for the benchmarks of game calls.
struct GameBench {
    std::filesystem::path dir;
    std::unique_ptr<server::BackendServer> backend;
    std::string ticket;
    int64_t calls = 0;

    explicit GameBench(const std::string& name, std::shared_ptr<const server::Clock> clock = nullptr) {
        engine::Log::SetEchoLevel(99);
        dir = std::filesystem::temp_directory_path() / ("brackmoor-" + name + "-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server::BackendOptions options;
        options.databasePath = (dir / "game.db").string();
        options.seed = 1;
        options.clock = std::move(clock);
        backend = server::CreateGameBackend(std::move(options), BRACKMOOR_SOURCE_DIR "/assets", error);
        if (!backend) return;
        server::BackendRequest login{protocol::CallKind::Login, "Guest", "login", "", {{"CustomId", name}, {"CreateAccount", true}}};
        ticket = backend->Handle(login)["data"]["SessionTicket"];
        Cloud("InitializedUser", json::object());
    }
    ~GameBench() {
        backend.reset();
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

void BM_StageBattlePairs(benchmark::State& state) {
    GameBench bench("pairs");
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const double commitRate = RawCommitRate(bench.dir / "raw.db", 2000);
    bench.SetCurrency("HE", 1'000'000'000);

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

void BM_StagePairCounting(benchmark::State& state) {
    GameBench bench("pair-counting");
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

void BM_ChestCallAgainstOneWrite(benchmark::State& state) {
    GameBench bench("chests");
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

void BM_QuestCountingCalls(benchmark::State& state) {
    GameBench bench("counting");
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
        return server::CloudResult::Reply(reply);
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
void BM_UpgradeCalls(benchmark::State& state) {
    GameBench bench("upgrade");
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const double commitRate = RawCommitRate(bench.dir / "raw.db", 2000);
    bench.SetCurrency("GO", 1'000'000'000);
    bench.backend->RegisterCloudFunction("BenchHoldEveryCard", [](server::CloudContext& ctx, const json&) {
        json cards = json::object();
        for (int id : server::AllCards()) {
            json record = server::NewCardRecord(id, 1'000'000);
            record["Level"] = 1;
            cards[std::to_string(id)] = record;
        }
        ctx.Player().SetUserData("CardData", cards.dump());
        return server::CloudResult::Nothing();
    });
    const std::vector<int> cards = server::AllCards();
    const int64_t round = static_cast<int64_t>(cards.size()) * std::max(1, DataManager::GameSettings().CardMaxLevel - 1);
    bench.Cloud("BenchHoldEveryCard", json::object());

    std::chrono::steady_clock::duration spent{};
    double processor = 0;
    int64_t taken = 0;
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
}

// Deck saves and card merges against the raw commit rate of the same run: each is one
// transaction, so each should keep at least half of it.
void BM_DeckAndMergeCalls(benchmark::State& state) {
    GameBench bench("decks");
    if (!bench.backend) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const double commitRate = RawCommitRate(bench.dir / "raw.db", 2000);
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

void RankAccounts(server::Database& db, int64_t now) {
    db.Prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
          "INSERT INTO accounts (player_id, display_name, created_at, last_login) "
          "SELECT printf('BENCH%08d', i), printf('Ranked%06d', i), ?, ? FROM n")
        .Bind(1, kRankedAccounts)
        .Bind(2, now)
        .Bind(3, now)
        .Run();
}

void RankValues(server::Database& db, int64_t now) {
    db.Prepare(
          "INSERT INTO statistics (account_id, name, value, updated_at) "
          "SELECT id, 'PVP', (id * 7919) % 50000, ? FROM accounts WHERE player_id LIKE 'BENCH%' "
          "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value")
        .Bind(1, now)
        .Run();
}

void RankOwnPlayer(server::Database& db, const std::string& ticketPlayer, int64_t now) {
    db.Prepare(
          "INSERT INTO statistics (account_id, name, value, updated_at) "
          "SELECT id, 'PVP', 25000, ? FROM accounts WHERE player_id = ? "
          "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value")
        .Bind(1, now)
        .Bind(2, ticketPlayer)
        .Run();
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
    GameBench bench("around");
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
    std::vector<double> spent;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        json reply = bench.backend->Handle({protocol::CallKind::Standard, "GetLeaderBoardAroundPlayer",
                                            "l" + std::to_string(bench.calls++), bench.ticket, body});
        spent.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!reply["ok"].get<bool>() || reply["data"]["Leaderboard"].size() != 100) {
            state.SkipWithError("the leaderboard call failed");
            break;
        }
    }
    state.counters["median_ms"] = Median(spent);
}

// Each round ranks the 100,000 again, off the clock, and times the first call after the reset.
void BM_SeasonRollover(benchmark::State& state) {
    auto clock = std::make_shared<server::ManualClock>();
    GameBench bench("rollover", clock);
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
            db.ExecuteScript("UPDATE sessions SET expires_at = 9000000000");   // across the clock's jump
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
        auto q = db.Prepare("SELECT COUNT(*) FROM user_data WHERE key = 'PVPRankReward'");
        q.Step();
        state.counters["rewarded"] = static_cast<double>(q.Int(0));
        auto a = db.Prepare("SELECT COUNT(*) FROM statistic_archive WHERE name = 'PVP'");
        a.Step();
        state.counters["archived"] = static_cast<double>(a.Int(0));
    });
    state.counters["ms"] = Median(spent);
}
}  // namespace

BENCHMARK(BM_LeaderboardAroundPlayer)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonRollover)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpgradeCalls)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChestCallAgainstOneWrite)->Iterations(25)->UseRealTime();
BENCHMARK(BM_QuestCountingCalls)->Iterations(50)->UseRealTime();
BENCHMARK(BM_DeckAndMergeCalls)->Iterations(500)->UseRealTime();
BENCHMARK(BM_StageBattlePairs)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StagePairCounting)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloudCallInProcess)->Threads(1)->Threads(8)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_CloudCallHttp)->Threads(1)->Threads(8)->Iterations(500)->UseRealTime();
