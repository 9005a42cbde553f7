// What a load of the shipped tables holds, compared with a record of what an earlier build loaded
// from the same texts: a faster reader must read every value, key, line, hidden id and warning
// alike. A table whose text has changed since the record was made is not compared; set
// BRACKMOOR_WRITE_TABLE_RECORD=1 to write the record anew from this build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "DataTestSupport.h"
#include "data/TableSetBuilder.h"

namespace {

std::filesystem::path RecordPath() {
    return std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "tests/data/fixtures/shipped_tables_record.txt";
}

// FNV-1a: a record of two loads, not a guard against a forger.
std::string Fingerprint(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(hex) + "-" + std::to_string(text.size());
}

class LoadedTables : public QuietLog {};

TEST_F(LoadedTables, TheShippedTablesLoadAsTheRecordOfAnEarlierBuildSays) {
    DataAssets assets;
    const auto folder = std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas";
    ASSERT_TRUE(DataManager::LoadDataAssets(folder, assets).ok);
    TableSet set;
    const LoadOutcome outcome = BuildTableSet(assets, set);
    ASSERT_TRUE(outcome.ok) << outcome.Describe();

    std::map<std::string, std::pair<std::string, std::string>> now;  // asset -> text, load
    for (std::string_view asset : kDataAssetNames)
        now[std::string(asset)] = {Fingerprint(assets.at(std::string(asset))), Fingerprint(DescribeTable(set, asset))};

    if (std::getenv("BRACKMOOR_WRITE_TABLE_RECORD")) {
        std::ofstream out(RecordPath(), std::ios::binary);
        for (std::string_view asset : kDataAssetNames) {
            const auto& [text, load] = now[std::string(asset)];
            out << asset << ' ' << text << ' ' << load << '\n';
        }
        GTEST_SKIP() << "wrote " << RecordPath();
    }

    std::ifstream in(RecordPath(), std::ios::binary);
    ASSERT_TRUE(in) << RecordPath();
    std::string asset, text, load;
    int compared = 0;
    while (in >> asset >> text >> load) {
        auto it = now.find(asset);
        ASSERT_NE(it, now.end()) << asset;
        if (it->second.first != text) continue;  // the text changed since the record
        EXPECT_EQ(it->second.second, load) << asset << " loads other values than the recorded build loaded";
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// The description itself tells values apart: a changed field, key or line changes it.
TEST_F(LoadedTables, ADescriptionChangesWithAnyValueOfTheTable) {
    TableSet set;
    ASSERT_TRUE(BuildTableSet(MinimalAssets(), set).ok);
    const std::string before = DescribeTable(set, "store");
    ASSERT_FALSE(before.empty());
    TableSet other;
    ASSERT_TRUE(BuildTableSet(MinimalAssets(), other).ok);
    EXPECT_EQ(DescribeTable(other, "store"), before);

    other.Stores.Find(other.Stores.EntryAt(0).first)->SalePercent += 0.5f;
    EXPECT_NE(DescribeTable(other, "store"), before);
}

}  // namespace
