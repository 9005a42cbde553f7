// A schema of its own per test on the test run's private PostgreSQL cluster (Cluster.cmake), or
// on the server BRACKMOOR_TEST_POSTGRES_URL names. Tests call Available() first and skip with its
// reason when there is no cluster.
#pragma once
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "server/postgres/PgConnection.h"

namespace pgtest {

inline std::optional<std::string> ClusterUrl(std::string* why) {
    if (const char* url = std::getenv("BRACKMOOR_TEST_POSTGRES_URL"); url && *url) return std::string(url);
    const std::string file = std::string(BRACKMOOR_POSTGRES_STATE) + "/url";
    std::ifstream in(file);
    std::string url;
    if (in && std::getline(in, url) && !url.empty()) return url;
    if (why) *why = "no PostgreSQL test cluster runs (" + file + " is missing; ctest starts one)";
    return std::nullopt;
}

// `url` with the connection's search path set to `schema`, so that unqualified tables are its own.
inline std::string WithSchema(const std::string& url, const std::string& schema) {
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

class PgTestDatabase {
public:
    PgTestDatabase() {
        std::string why;
        auto cluster = ClusterUrl(&why);
        if (!cluster) {
            mWhy = why;
            return;
        }
        static std::atomic<int> next{0};
        mSchema = "test_" + std::to_string(getpid()) + "_" + std::to_string(next++);
        mAdminUrl = *cluster;
        server::PgConnection admin(mAdminUrl);
        admin.Script(("DROP SCHEMA IF EXISTS " + mSchema + " CASCADE; CREATE SCHEMA " + mSchema).c_str());
        mUrl = WithSchema(*cluster, mSchema);
    }
    ~PgTestDatabase() {
        if (mSchema.empty()) return;
        try {
            server::PgConnection admin(mAdminUrl);
            admin.Script(("DROP SCHEMA IF EXISTS " + mSchema + " CASCADE").c_str());
        } catch (...) {
        }
    }
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    bool Available() const { return !mUrl.empty(); }
    const std::string& WhyNot() const { return mWhy; }
    // The URL a test's connections use.
    const std::string& Url() const { return mUrl; }
    const std::string& AdminUrl() const { return mAdminUrl; }

private:
    std::string mSchema;
    std::string mAdminUrl;
    std::string mUrl;
    std::string mWhy;
};

// An account row with a device identity, for tests of records that belong to one.
inline int64_t AddTestAccount(server::PgConnection& conn, const std::string& playerId) {
    auto rows = conn.Run(
        "INSERT INTO accounts (player_id, created_at, last_login) VALUES ($1, 0, 0) RETURNING id", playerId);
    const int64_t id = rows.Int(0, 0);
    conn.Run("INSERT INTO identities (provider, subject, account_id) VALUES ('custom', $1, $2)", playerId, id);
    return id;
}

}  // namespace pgtest
