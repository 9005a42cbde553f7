// The backend in the game's own process: the call's envelope text goes to the backend as it is
// and the reply is handed back on the next frame, as if it had travelled.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/Transport.h"

namespace server {
class BattleVerifier;
class BackendServer;
class Clock;
}

class InProcessTransport : public Transport {
public:
    explicit InProcessTransport(std::shared_ptr<server::BackendServer> backend);
    // The game's backend (every cloud function, tables from `assetsDir`) on the SQLite file at
    // `databasePath`, created when missing; null, with `error`, when it cannot be set up.
    static std::shared_ptr<InProcessTransport> Open(const std::string& databasePath, const std::string& assetsDir,
                                                    std::string& error);

    // How the backends this run opens are set up: the seed of their generator (the game's
    // --seed) and their clock (the system clock when none; ScriptedBackendClock in scripted
    // runs). Set once at start-up, before the first call.
    struct RunSettings {
        std::optional<uint64_t> seed;
        std::shared_ptr<const server::Clock> clock;
        // What replays battle ends in place of the verifier program beside the game (tests).
        std::shared_ptr<server::BattleVerifier> verifier;
    };
    static void Configure(RunSettings settings);

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override;
    std::string Describe() const override { return "in-process"; }
    server::BackendServer& Backend() { return *mBackend; }

private:
    std::shared_ptr<server::BackendServer> mBackend;
};
