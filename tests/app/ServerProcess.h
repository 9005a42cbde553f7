// Starts brackmoor-server on a free loopback port for a program check, reads the address it
// prints, and stops it: with SIGTERM when asked, with SIGKILL if the check gives up.
//
// Its database is a SQLite file in the work folder, or, when BRACKMOOR_TEST_SERVER_POSTGRES names
// the state folder of the run's PostgreSQL test cluster (tests/server/postgres/Cluster.cmake), a
// fresh schema of that cluster, dropped with the process. Without a running cluster the check
// exits with kSkipped (the test's SKIP_RETURN_CODE).
#pragma once
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProcessOutput.h"

extern char** environ;

class ServerProcess {
public:
    static constexpr int kSkipped = 77;

    ~ServerProcess() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (!mSchema.empty()) Admin("DROP SCHEMA IF EXISTS " + mSchema + " CASCADE");
    }

    // A fresh work folder holds the database; false with `error` when the server does not start.
    bool Start(const std::string& binary, const std::filesystem::path& work, const std::string& assets, std::string& error,
               const std::vector<std::string>& extraArgs = {}) {
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        std::string db = (work / "backend.db").string();
        if (const char* state = std::getenv("BRACKMOOR_TEST_SERVER_POSTGRES"); state && *state) {
            if (!FreshSchema(state, error)) return false;
            db = mDb;
        }
        mDb = db;
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return error = "no pipe", false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::vector<const char*> args = {binary.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), "--assets", assets.c_str()};
        for (const auto& arg : extraArgs) args.push_back(arg.c_str());
        args.push_back(nullptr);
        int spawned = posix_spawn(&mPid, binary.c_str(), &actions, nullptr, const_cast<char**>(args.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0) {
            mPid = 0;
            return error = "cannot start the server", false;
        }
        std::string line = ReadFirstLine(pipeFds[0], std::chrono::seconds(10));
        close(pipeFds[0]);
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) != 0) return error = "unexpected first line '" + line + "'", false;
        mPort = std::stoi(line.substr(prefix.size()));
        return true;
    }

    int Port() const { return mPort; }
    // What the server was started on (its --db): the file's path or the schema's URL.
    const std::string& Db() const { return mDb; }
    pid_t Pid() const { return mPid; }
    // Whether the process is still running.
    bool Alive() const { return mPid > 0 && waitpid(mPid, nullptr, WNOHANG) == 0; }

    // SIGTERM, then waits up to ten seconds; true when the server exited with 0.
    bool Stop() {
        if (mPid <= 0) return false;
        kill(mPid, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (waitpid(mPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;  // the destructor kills it
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        mPid = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    // A schema of its own on the cluster, named after this process and its servers so far.
    bool FreshSchema(const std::string& state, std::string& error) {
        std::ifstream in(state + "/url");
        if (!in || !std::getline(in, mAdminUrl) || mAdminUrl.empty()) {
            std::printf("skipped: no PostgreSQL test cluster runs (%s/url is missing; ctest starts one)\n", state.c_str());
            std::fflush(stdout);
            std::exit(kSkipped);
        }
        if (!mSchema.empty()) Admin("DROP SCHEMA IF EXISTS " + mSchema + " CASCADE");
        mSchema.clear();
        static int next = 0;
        const std::string schema = "program_" + std::to_string(getpid()) + "_" + std::to_string(next++);
        if (!Admin("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema, &error)) return false;
        mSchema = schema;
        mDb = mAdminUrl + (mAdminUrl.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
        return true;
    }
    // Fixed statements on the cluster's own connection; the schema's name is made above, not read.
    bool Admin(const std::string& sql, std::string* error = nullptr) {
        PGconn* conn = PQconnectdb(mAdminUrl.c_str());
        bool ok = PQstatus(conn) == CONNECTION_OK;
        if (ok) {
            // Quiet: no notice of every table a dropped schema takes with it.
            PQclear(PQexec(conn, "SET client_min_messages TO warning"));
            PGresult* result = PQexec(conn, sql.c_str());
            ok = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        if (!ok && error) *error = std::string("the test cluster refused a schema: ") + PQerrorMessage(conn);
        PQfinish(conn);
        return ok;
    }

    pid_t mPid = 0;
    int mPort = 0;
    std::string mDb;
    std::string mAdminUrl;
    std::string mSchema;
};
