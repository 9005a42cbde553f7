#include "backend/InProcessTransport.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/GameSaveData.h"
#include "server/BackendServer.h"
#include "server/GameBackend.h"
#include "server/VerifierPool.h"

namespace {
InProcessTransport::RunSettings& Settings() {
    static InProcessTransport::RunSettings settings;
    return settings;
}
}  // namespace

void InProcessTransport::Configure(RunSettings settings) { Settings() = std::move(settings); }

InProcessTransport::InProcessTransport(std::shared_ptr<server::BackendServer> backend) : mBackend(std::move(backend)) {}

namespace {
// SQLite's own header; a file that does not start with it was never a backend database.
bool IsNotADatabase(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char header[16] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return false;   // empty: SQLite makes a fresh database in it
    return in.gcount() < 16 || std::memcmp(header, "SQLite format 3", 16) != 0;
}

// SQLite takes an empty file for a new database without a word. A backend that served a login
// holds its tables, in the file or still in its write-ahead log; empty in both, after the save
// store remembers a login, it is a database whose every record is gone.
bool IsEmptyAfterALogin(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != 0 || ec) return false;
    auto logSize = std::filesystem::file_size(file.string() + "-wal", ec);
    if (!ec && logSize > 0) return false;
    return GameSaveData::HasSavedLogin();
}

bool IsDamage(const std::string& message) {
    return message.find("file is not a database") != std::string::npos ||
           message.find("malformed") != std::string::npos;
}

std::shared_ptr<server::BackendServer> OpenBackend(const std::string& databasePath, const std::string& assetsDir,
                                                   std::string& error, bool& damaged) {
    damaged = false;
    try {
        server::BackendOptions options;
        options.databasePath = databasePath;
        options.seed = Settings().seed;
        options.clock = Settings().clock;
        // Battle ends are replayed by the verifier shipped beside the game, as brackmoor-server's are.
        const std::string verifier = server::VerifierBesideThisProgram();
        if (Settings().verifier) options.verifier = Settings().verifier;
        else if (server::IsRunnable(verifier)) options.verifierPath = verifier;
        else engine::Log::Error("Backend: no battle verifier at " + verifier + "; battle ends will be refused");
        return server::CreateGameBackend(std::move(options), assetsDir, error);
    } catch (const std::exception& e) {
        error = e.what();
        damaged = IsDamage(error);
        return nullptr;
    }
}
}  // namespace

std::shared_ptr<InProcessTransport> InProcessTransport::Open(const std::string& databasePath,
                                                             const std::string& assetsDir, std::string& error) {
    // A damaged file is kept beside a fresh one, never deleted: the player's records may still be
    // read out of it by hand.
    auto moveAside = [&](const std::string& why) {
        auto target = engine::MoveDamagedAside(databasePath);
        if (!target) {
            engine::Log::Error("Backend: " + databasePath + " is damaged (" + why + ") and cannot be moved aside");
            return false;
        }
        engine::Log::Error("Backend: " + databasePath + " is damaged (" + why + "); it was moved to " + target->string() +
                           " and a fresh backend database is made");
        return true;
    };
    if (IsNotADatabase(databasePath) && !moveAside("not a database")) {
        error = databasePath + " is not a database";
        return nullptr;
    }
    if (IsEmptyAfterALogin(databasePath) && !moveAside("the file is empty, yet this data folder logged in before")) {
        error = databasePath + " is empty";
        return nullptr;
    }
    bool damaged = false;
    auto backend = OpenBackend(databasePath, assetsDir, error, damaged);
    if (!backend && damaged && moveAside(error)) backend = OpenBackend(databasePath, assetsDir, error, damaged);
    if (!backend) return nullptr;
    return std::make_shared<InProcessTransport>(std::move(backend));
}

std::shared_ptr<TransportReply> InProcessTransport::Send(const TransportCall& call) {
    auto reply = std::make_shared<TransportReply>();
    try {
        reply->Deliver(mBackend->HandleText(call.EnvelopeText(), call.Kind), engine::Time::FrameCount() + 1);
    } catch (const std::exception& e) {
        // The backend answers every call itself; this is a failure below it (out of memory...).
        engine::Log::Error(std::string("Backend: the in-process backend failed: ") + e.what());
        reply->Deliver(TransportFailureText(call.CallId, "The in-process backend failed"), engine::Time::FrameCount() + 1,
                       true);
    }
    return reply;
}
