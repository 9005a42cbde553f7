// The migration runner and the boards' reads on each engine: the same list and the same values
// give the same ledger and the same places on SQLite and on PostgreSQL.
#include <thread>
#include <vector>

#include "StorageEngines.h"
#include "server/Migrations.h"
#include "server/StatisticStorage.h"
#include "server/TitleConfig.h"
#include "server/TitleStore.h"

namespace {

using enginetest::Engine;

class MigrationsAndBoardsEngineTest : public enginetest::EngineFixture {};

// Counts its own runs in title data, so that a run kept twice shows.
void CountRun(server::Database& db, const server::TitleConfig&, int64_t) {
    // Reads and then writes the count, so it is right only while runs do not overlap. The
    // migration runner has to see to that.
    server::TitleStore title(db);
    const auto data = title.TitleData({"runs"});
    // The first run finds no stored value and starts from 0.
    const int runs = data.empty() ? 0 : std::stoi(data.at("runs"));
    title.SetTitleData("runs", std::to_string(runs + 1));
}

TEST_P(MigrationsAndBoardsEngineTest, ProcessesStartingTogetherRunEachMigrationOnce) {
    // Both entries share one function, so a single pass over the list leaves the count at 2 and a
    // second pass would raise it to 4.
    static const server::Migration kList[] = {{1, "first count", CountRun}, {2, "second count", CountRun}};
    const server::TitleConfig config;
    constexpr int kProcesses = 4;
    // Each thread writes only its own slot here and in errors, so no lock is needed and the
    // results are read after the joins.
    std::vector<std::vector<int>> ran(kProcesses);
    std::vector<std::string> errors(kProcesses);
    std::vector<std::thread> starts;
    // The connections are opened in the capture, on the main thread, so each thread starts with
    // one of its own. p is captured by value because the loop goes on changing it.
    for (int p = 0; p < kProcesses; ++p)
        starts.emplace_back([&, p, db = OpenDb()] {
            // An exception that leaves a thread function ends the whole program, so it is kept as
            // text and checked after the join.
            try {
                ran[p] = server::RunMigrations(*db, config, kList, 100);
            } catch (const std::exception& e) {
                errors[p] = e.what();
            }
        });
    for (auto& t : starts) t.join();
    // Counts the processes that ran anything. One must have run both migrations, and the other
    // three must come back empty.
    int lists = 0;
    for (int p = 0; p < kProcesses; ++p) {
        EXPECT_EQ(errors[p], "") << "process " << p;
        if (!ran[p].empty()) {
            ++lists;
            EXPECT_EQ(ran[p], (std::vector<int>{1, 2}));
        }
    }
    EXPECT_EQ(lists, 1);
    auto db = OpenDb();
    EXPECT_EQ(server::SchemaVersion(*db), 2);
    EXPECT_EQ(server::TitleStore(*db).TitleData({"runs"}).at("runs"), "2") << "each migration ran once";
}

TEST_P(MigrationsAndBoardsEngineTest, BoardsRankPageAndRollOverAlike) {
    auto db = OpenDb();
    // Five accounts in order of creation; the tie between the first and the third relies on that
    // order.
    std::vector<int64_t> ids{Account()};
    for (int i = 1; i < 5; ++i)
        ids.push_back(server::Accounts(*db).Create(*server::DeviceIdentity("board-" + std::to_string(i)), 0).id);
    // Values by account, ties broken by the lower account id.
    const int64_t values[] = {30, 50, 30, 10, 0};
    // The board becomes ids[1] with 50, ids[0] and ids[2] with 30, ids[3] with 10 and ids[4] with
    // 0.
    server::RunTransaction(*db, server::TransactionKind::Write, [&](server::Transaction&) {
        for (size_t i = 0; i < ids.size(); ++i)
            server::OpenPlayerRecords(*db, ids[i])->PutStatistic("Score", values[i], 1);
    });
    auto& rows = db->StatisticRows();
    // The last field chooses the source: false reads the live values, true the archived ones.
    const server::StatisticBoard live{"Score", 0, false};
    // Counts the higher values plus equal ones of lower accounts, which is also the position from
    // zero: only the 50 is ahead of ids[0], while ids[2] has the tie ahead of it too.
    EXPECT_EQ(rows.PlacesAhead(live, 30, ids[0]), 1);
    EXPECT_EQ(rows.PlacesAhead(live, 30, ids[2]), 2);
    // Zero is a value like any other and holds the last place.
    EXPECT_EQ(rows.PlacesAhead(live, 0, ids[4]), 4);
    ASSERT_TRUE(rows.EntryAt(live, 2));
    EXPECT_EQ(rows.EntryAt(live, 2)->accountId, ids[2]);
    EXPECT_EQ(rows.EntryAt(live, 2)->value, 30);
    EXPECT_EQ(rows.EntryAt(live, 4)->accountId, ids[4]);
    EXPECT_FALSE(rows.EntryAt(live, 5)) << "past the end";
    EXPECT_EQ(rows.ValueOf(live, ids[3]), 10);

    using Direction = server::StatisticStorage::Direction;
    // Going up leaves out the entry itself and stops at the top, so a request for five gives the
    // two that exist.
    const auto up = rows.Neighbours(live, 30, ids[2], Direction::Up, 5);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].accountId, ids[0]) << "nearest first";
    EXPECT_EQ(up[1].accountId, ids[1]);
    // Going down includes the entry itself. Joining the two directions therefore gives a window
    // without a gap or a double.
    const auto down = rows.Neighbours(live, 30, ids[2], Direction::Down, 2);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].accountId, ids[2]) << "the entry itself first";
    EXPECT_EQ(down[1].accountId, ids[3]);

    // The order matters: the values are archived under version 0 before they are cleared, and the
    // bases are restored after the clearing, which would otherwise wipe them.
    server::RunTransaction(*db, server::TransactionKind::Write, [&](server::Transaction&) {
        rows.SetBase(ids[4], "Score", 7);
        rows.PutVersion("Score", {1, 5000});
        rows.ArchiveValues("Score", 0);
        rows.ClearValues("Score");
        rows.RestoreBases("Score", 2);
    });
    EXPECT_EQ(rows.Version("Score")->version, 1);
    EXPECT_EQ(rows.Version("Score")->nextReset, 5000);
    EXPECT_FALSE(rows.Version("Other"));
    EXPECT_EQ(rows.ArchivedLeaders("Score", 0, 3), (std::vector<int64_t>{ids[1], ids[0], ids[2]}));
    // The archive keeps the old ranking: 50, 30 and 30 are ahead of the 10.
    EXPECT_EQ(rows.PlacesAhead({"Score", 0, true}, 10, ids[3]), 3);
    const server::StatisticBoard next{"Score", 1, false};
    ASSERT_TRUE(rows.EntryAt(next, 0));
    EXPECT_EQ(rows.EntryAt(next, 0)->accountId, ids[4]);
    EXPECT_FALSE(rows.EntryAt(next, 1)) << "only the base value starts the new season";
    ASSERT_TRUE(rows.EntryAt({"Score", 0, true}, 3));
    EXPECT_EQ(rows.EntryAt({"Score", 0, true}, 3)->accountId, ids[3]);
    // This board was described with version 0, yet it gives the new 7: live values are read as
    // they stand now, and only the archive keeps the old ones.
    EXPECT_EQ(rows.ValueOf(live, ids[4]), 7);
    // A cleared value is absent, not zero.
    EXPECT_FALSE(rows.ValueOf(live, ids[0]));
}

// Each transaction reads a statistic's version once and keeps it: what another connection or a
// rolled-back write left must not outlive the transaction.
TEST_P(MigrationsAndBoardsEngineTest, AStatisticVersionWrittenElsewhereIsSeenByTheNextTransaction) {
    auto here = OpenDb();
    auto there = OpenDb();
    auto& rows = here->StatisticRows();
    // Gives version -1 when none is stored, so a missing row can be compared like any other.
    const auto version = [&] { return rows.Version("Score").value_or(server::StoredStatisticVersion{-1, std::nullopt}); };
    server::RunTransaction(*here, server::TransactionKind::Write, [&](server::Transaction&) {
        // This read comes before the write on purpose: the absence it found must not be kept once
        // the same transaction stores a version.
        EXPECT_EQ(version().version, -1);
        rows.PutVersion("Score", {0, 1000});
        EXPECT_EQ(version().nextReset, 1000) << "its own write, within the transaction";
    });
    // Commits through the second connection, so the first one learns of it only by reading again.
    server::RunTransaction(*there, server::TransactionKind::Write,
                           [&](server::Transaction&) { there->StatisticRows().PutVersion("Score", {1, 2000}); });
    server::RunTransaction(*here, server::TransactionKind::Read, [&](server::Transaction&) {
        EXPECT_EQ(version().version, 1) << "another connection's new season";
        EXPECT_EQ(version().nextReset, 2000);
    });
    {
        // Goes out of scope without a commit, which rolls the write back.
        server::Transaction dropped(*here);
        rows.PutVersion("Score", {7, 9000});
        EXPECT_EQ(version().version, 7);
    }
    server::RunTransaction(*here, server::TransactionKind::Read,
                           [&](server::Transaction&) { EXPECT_EQ(version().version, 1) << "the write was rolled back"; });
    server::RunTransaction(*there, server::TransactionKind::Write,
                           [&](server::Transaction&) { there->StatisticRows().PutVersion("Score", {2, 3000}); });
    // The last transaction on this connection saw version 1, so an answer of 2 shows that nothing
    // was carried over from it.
    EXPECT_EQ(version().version, 2) << "outside a transaction each read is fresh";
}

INSTANTIATE_TEST_SUITE_P(Engines, MigrationsAndBoardsEngineTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         enginetest::EngineName);

}  // namespace
