// brackmoor-server: the game's backend on HTTP, on a loopback address.
// Prints "listening on HOST:PORT" once it serves; SIGTERM or SIGINT stop it cleanly (exit 0).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <pthread.h>
#include <thread>

#include "ServerOptions.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/GameBackend.h"
#include "server/HttpFrontend.h"
#include "server/PurchaseReceipt.h"
#include "server/VerifierPool.h"
#include "server/postgres/PgConnection.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseServerOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "brackmoor-server: %s\n%s", error.c_str(), ServerUsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerUsageText(), stdout);
        return 0;
    }
    // Processes on one PostgreSQL database serve the same players: a key drawn per process would
    // make each refuse the receipts and sign-in tokens another signed.
    if (server::IsPostgresUrl(options->databasePath)) {
        const char* key = std::getenv(server::kPurchaseKeyVariable);
        if (!key || !*key) {
            std::fprintf(stderr, "brackmoor-server: on PostgreSQL every process needs the same %s\n",
                         server::kPurchaseKeyVariable);
            return 1;
        }
    }

    // Request buffers of up to a mebibyte come and go with clients: allocated apart (not from the
    // heap, whose threshold would otherwise rise past them), each goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);

    // Signals are taken by a watcher thread, so the HTTP threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        server::BackendOptions backendOptions;
        backendOptions.databasePath = options->databasePath;
        backendOptions.seed = options->seed;
        // Expired replies go even while no call comes.
        backendOptions.replyPruneTimer = std::chrono::seconds(60);
        // Every battle end is replayed before it is granted; a server without its verifier would
        // grant whatever a client claims.
        const std::string verifier =
            options->verifierPath.empty() ? server::VerifierBesideThisProgram() : options->verifierPath;
        if (!server::IsRunnable(verifier)) {
            std::fprintf(stderr, "brackmoor-server: no battle verifier at %s (--verifier)\n", verifier.c_str());
            return 1;
        }
        backendOptions.verifierPath = verifier;
        backendOptions.verifierChildren = static_cast<int>(std::max(2u, std::thread::hardware_concurrency() / 2));
        auto game = server::CreateGameBackend(std::move(backendOptions), options->assetsDir, error);
        if (!game) {
            std::fprintf(stderr, "brackmoor-server: %s\n", error.c_str());
            return 1;
        }
        server::BackendServer& backend = *game;
        server::HttpConnectionSettings httpSettings;
        httpSettings.threads = options->threads;
        httpSettings.maxConnections = options->maxConnections;
        server::HttpFrontend http(backend, httpSettings);
        if (!http.Bind(options->host, options->port)) {
            std::fprintf(stderr, "brackmoor-server: cannot listen on %s:%d\n", options->host.c_str(), options->port);
            return 1;
        }
        std::atomic<bool> stopping{false};
        std::thread watcher([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            stopping = true;
            http.Stop();
        });
        std::printf("listening on %s:%d\n", options->host.c_str(), http.Port());
        std::fflush(stdout);
        engine::Log::Message("Serving with " + std::to_string(http.Threads()) + " threads");
        http.Run();
        // Run also ends when serving fails; then wake the watcher so it can be joined.
        if (!stopping) pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brackmoor-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
