// Parse and bind throughput of the game data tables, in bytes per second, and the heap
// allocations a load makes per cell (global operator new is counted in this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataParser.h"
#include "engine/Log.h"

// Where the replaced new and delete are inlined into one function, g++ takes the malloc and free
// inside them for a mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::size_t kTargetBytes = 20u << 20;

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("BRACKMOOR_SOURCE_DIR")) return dir;
    return BRACKMOOR_SOURCE_DIR;
}

// A monster table of at least kTargetBytes, every row with its own ID.
const std::string& SyntheticMonsters() {
    static const std::string text = [] {
        std::string t =
            "ID,class,level,resources_name,effect_name,max_hp,attack_damage,attack_range,attack_count,move_speed,"
            "target_count,attack_delay,move_type,attack_type,scale,damage_to_shaman,skill_type,skill_delay,"
            "delay_after_skill,reverse_revival_time\r\n";
        for (int id = 1; t.size() < kTargetBytes; ++id)
            t += std::to_string(id) + "," + std::to_string(id % 3) + ",3,Monster_Slime_" + std::to_string(id % 97) +
                 ",Hit_Effect_01, 1250.5 ,87.25,1.5,1,0.75,1,1.2,0,2,1.1,1,0,0,0,3.5\r\n";
        return t;
    }();
    return text;
}

// A wave table: list cells with brackets and a quoted text-free row shape.
const std::string& SyntheticWaves() {
    static const std::string text = [] {
        std::string t = "ID,monster_ids,monster_levels_easy,clear_count,monster_show_seconds,boss_id,boss_level_easy,"
                        "monster_levels_normal,boss_level_normal,monster_levels_hard,boss_level_hard\n";
        for (int id = 1; t.size() < kTargetBytes; ++id)
            t += std::to_string(id) +
                 ",[101]/[102]/[103]/[104],1/2/3/4,30,\"1.5\",0,0,5/6/7/8,0,[10]/[11]/[12]/[13],0\n";
        return t;
    }();
    return text;
}

void BM_ScanCells(benchmark::State& state) {
    const std::string& text = SyntheticMonsters();
    for (auto _ : state) {
        CsvTable table;
        CsvError error;
        benchmark::DoNotOptimize(CsvUtility::Parse(text, table, error));
        benchmark::DoNotOptimize(table.cells.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanCells)->Unit(benchmark::kMillisecond);

// The scan the binder reads through: every cell seen once, nothing kept.
void BM_ReadCells(benchmark::State& state) {
    const std::string& text = SyntheticMonsters();
    for (auto _ : state) {
        CsvReader reader(text);
        std::size_t bytes = 0;
        while (reader.Next()) bytes += reader.Cells()[0].size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMillisecond);

// Cells of a table's data lines (rows x columns), the unit of the allocation figure.
std::size_t CellCount(std::string_view text) {
    CsvTable table;
    CsvError error;
    CsvUtility::Parse(text, table, error);
    return table.cells.size();
}

// Allocations per cell over the timed loop: "no allocation per cell" reads as a figure well
// below one (what a table allocates once, for its rows and their lists, spread over its cells).
void CountAllocations(benchmark::State& state, std::size_t before, std::size_t cellsPerIteration) {
    const double cells = static_cast<double>(state.iterations()) * static_cast<double>(cellsPerIteration);
    state.counters["allocs/cell"] =
        cells > 0 ? static_cast<double>(gAllocations.load() - before) / cells : 0.0;
}

template <typename Row>
void ParseAndBind(benchmark::State& state, const std::string& text) {
    const std::size_t cells = CellCount(text);
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        Table<Row> rows;
        LoadOutcome o = DataParser::ParseCsvToDictionary<Row>(text, [](const Row& r) { return r.ID; }, rows);
        if (!o.ok) state.SkipWithError(o.Describe().c_str());
        benchmark::DoNotOptimize(rows.size());
    }
    CountAllocations(state, before, cells);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseAndBindMonsters(benchmark::State& state) { ParseAndBind<MonsterProto>(state, SyntheticMonsters()); }
BENCHMARK(BM_ParseAndBindMonsters)->Unit(benchmark::kMillisecond);

void BM_ParseAndBindWaves(benchmark::State& state) { ParseAndBind<MonsterGroupProto>(state, SyntheticWaves()); }
BENCHMARK(BM_ParseAndBindWaves)->Unit(benchmark::kMillisecond);

std::filesystem::path DataFolder() {
    std::filesystem::path folder = SourceDir() / "assets/bundles/GameDatas";
    if (!std::filesystem::exists(folder)) folder = SourceDir() / "tests/data/fixtures/minimal";
    return folder;
}

// One shipped table alone, as a load reads it into a fresh set, in batches of fresh sets made and
// dropped outside the timing (a real load makes one set for all its tables, and drops the old one
// only once the new one is in use).
void BM_ParseAndBindTable(benchmark::State& state, std::string asset, std::string text) {
    constexpr std::size_t kBatch = 256;
    const std::size_t cells = CellCount(text);
    std::size_t allocations = 0;
    std::vector<TableSet> sets;
    for (auto _ : state) {
        state.PauseTiming();
        sets.clear();
        sets.resize(kBatch);
        const std::size_t before = gAllocations.load();
        state.ResumeTiming();
        for (TableSet& set : sets) {
            LoadOutcome o = BuildOneTable(asset, text, set);
            if (!o.ok) {
                state.SkipWithError(o.Describe().c_str());
                return;
            }
            benchmark::DoNotOptimize(o.ok);
        }
        allocations += gAllocations.load() - before;
    }
    const double loads = static_cast<double>(state.iterations() * kBatch);
    state.counters["allocs/cell"] = cells ? static_cast<double>(allocations) / (loads * static_cast<double>(cells)) : 0;
    state.counters["allocs/load"] = static_cast<double>(allocations) / loads;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBatch * text.size()));
    state.SetLabel(std::to_string(text.size()) + " B");
}

// The whole load (all 41 assets, merges and stat lists) of the sample set, or of the
// test fixture set until the sample set exists, repeated to at least kTargetBytes.
void BM_LoadDataSet(benchmark::State& state) {
    engine::Log::SetEchoLevel(99);
    const std::filesystem::path folder = DataFolder();
    DataAssets assets;
    LoadOutcome read = DataManager::LoadDataAssets(folder, assets);
    if (!read.ok) {
        state.SkipWithError(read.Describe().c_str());
        return;
    }
    std::size_t bytes = 0, cells = 0;
    for (const auto& [name, text] : assets) {
        bytes += text.size();
        cells += CellCount(text);
    }
    const std::size_t repeats = bytes == 0 ? 1 : (kTargetBytes + bytes - 1) / bytes;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        for (std::size_t i = 0; i < repeats; ++i) {
            TableSet set;
            LoadOutcome o = BuildTableSet(assets, set);
            if (!o.ok) {
                state.SkipWithError(o.Describe().c_str());
                return;
            }
            benchmark::DoNotOptimize(set.Monsters.size());
        }
    }
    CountAllocations(state, before, repeats * cells);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * repeats * bytes));
    state.SetLabel(folder.filename().string() + " x" + std::to_string(repeats));
}
BENCHMARK(BM_LoadDataSet)->Unit(benchmark::kMillisecond);

// Every table of the set parsed and bound into one fresh set, in load order, without what the
// full load derives from them (the merged stage maps and the per-level stat lists); the sets are
// made and dropped outside the timing, as for one table.
void BM_ParseAndBindDataSet(benchmark::State& state) {
    engine::Log::SetEchoLevel(99);
    DataAssets assets;
    LoadOutcome read = DataManager::LoadDataAssets(DataFolder(), assets);
    if (!read.ok) {
        state.SkipWithError(read.Describe().c_str());
        return;
    }
    std::vector<std::pair<std::string_view, std::string_view>> ordered;
    std::size_t bytes = 0, cells = 0;
    for (std::string_view name : kDataAssetNames) {
        const std::string& text = assets.at(std::string(name));
        ordered.emplace_back(name, text);
        bytes += text.size();
        cells += CellCount(text);
    }
    constexpr std::size_t kBatch = 16;
    std::size_t allocations = 0;
    std::vector<TableSet> sets;
    for (auto _ : state) {
        state.PauseTiming();
        sets.clear();
        sets.resize(kBatch);
        const std::size_t before = gAllocations.load();
        state.ResumeTiming();
        for (TableSet& set : sets) {
            for (const auto& [name, text] : ordered) {
                LoadOutcome o = BuildOneTable(name, text, set);
                if (!o.ok) {
                    state.SkipWithError(o.Describe().c_str());
                    return;
                }
            }
            benchmark::DoNotOptimize(set.Monsters.size());
        }
        allocations += gAllocations.load() - before;
    }
    const double loads = static_cast<double>(state.iterations() * kBatch);
    state.counters["allocs/cell"] = static_cast<double>(allocations) / (loads * static_cast<double>(cells));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBatch * bytes));
}
BENCHMARK(BM_ParseAndBindDataSet)->Unit(benchmark::kMicrosecond);

// Every table of the set on its own, registered by name in load order.
const bool kTablesRegistered = [] {
    DataAssets assets;
    if (!DataManager::LoadDataAssets(DataFolder(), assets).ok) return false;
    for (std::string_view name : kDataAssetNames) {
        auto it = assets.find(std::string(name));
        if (it == assets.end()) continue;
        benchmark::RegisterBenchmark(("BM_ParseAndBindTable/" + std::string(name)).c_str(), BM_ParseAndBindTable,
                                     std::string(name), it->second)
            ->Unit(benchmark::kMicrosecond);
    }
    // The fixed cost of a table: the same two small tables with their header line alone.
    for (std::string_view name : {std::string_view("notice"), std::string_view("special_dailyreward")}) {
        auto it = assets.find(std::string(name));
        if (it == assets.end()) continue;
        const std::string header = it->second.substr(0, it->second.find('\n') + 1);
        benchmark::RegisterBenchmark(("BM_ParseAndBindHeaderOnly/" + std::string(name)).c_str(), BM_ParseAndBindTable,
                                     std::string(name), header)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
