// The storage engines of server_bench's figures: a SQLite file in a folder of the figure's own, or
// a schema of its own on the run's private PostgreSQL cluster. The cluster (bench_cluster.sh, the
// server's durable settings) is started by the first PostgreSQL figure that runs and stopped at
// exit; BRACKMOOR_TEST_POSTGRES_URL names a server of one's own instead.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/server/SqliteTestSql.h"
#include "tests/server/postgres/PgBenchSql.h"
#include "tests/server/postgres/PgTestDatabase.h"

enum class BenchEngine { Sqlite, Postgres };

inline const char* EngineName(BenchEngine engine) { return engine == BenchEngine::Sqlite ? "SQLite" : "PostgreSQL"; }

class BenchCluster {
public:
    static BenchCluster& Get() {
        static BenchCluster cluster;   // stopped at exit
        return cluster;
    }
    // Starts it on first use; false (and why) when it cannot run here.
    bool Start(std::string& why) {
        if (const char* url = std::getenv("BRACKMOOR_TEST_POSTGRES_URL"); url && *url) return true;
        if (!mTried) {
            mTried = true;
            const std::string command = Command("start") + " >&2";
            mStarted = std::system(command.c_str()) == 0;
            if (!mStarted) mWhy = "the bench's PostgreSQL cluster did not start (" + command + ")";
        }
        why = mWhy;
        return mStarted;
    }
    ~BenchCluster() {
        if (mStarted) std::system(Command("stop").c_str());
    }

private:
    static std::string Command(const char* action) {
        return std::string("sh '" BRACKMOOR_SOURCE_DIR "/bench/bench_cluster.sh' ") + action + " '" +
               BRACKMOOR_POSTGRES_STATE "'";
    }
    bool mTried = false, mStarted = false;
    std::string mWhy;
};

// A fresh database for one figure, dropped at its end.
class BenchDatabase {
public:
    BenchDatabase(BenchEngine engine, const std::filesystem::path& dir) : mEngine(engine), mDir(dir) {
        if (engine == BenchEngine::Sqlite) {
            mTarget = (dir / "bench.db").string();
            return;
        }
        if (!BenchCluster::Get().Start(mWhy)) return;
        mPg = std::make_unique<pgtest::PgTestDatabase>();
        if (!mPg->Available()) mWhy = mPg->WhyNot();
        else mTarget = mPg->Url();
    }
    bool Available() const { return !mTarget.empty(); }
    const std::string& WhyNot() const { return mWhy; }
    // The --db target: a file path or a postgresql:// address.
    const std::string& Target() const { return mTarget; }
    // Raw one-row commits per second on this engine, beside the figure's own tables.
    double RawCommitRate(int commits) const {
        return mEngine == BenchEngine::Sqlite ? sqlite_test::RawCommitRate((mDir / "raw.db").string(), commits)
                                              : pgtest::RawCommitRate(mTarget, commits);
    }

private:
    BenchEngine mEngine;
    std::filesystem::path mDir;
    std::unique_ptr<pgtest::PgTestDatabase> mPg;
    std::string mTarget, mWhy;
};
