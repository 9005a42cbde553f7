#include "backend/InProcessTransport.h"

#include "engine/Time.h"
#include "server/BackendServer.h"
#include "server/GameBackend.h"

namespace {
InProcessTransport::RunSettings& Settings() {
    static InProcessTransport::RunSettings settings;
    return settings;
}
}  // namespace

void InProcessTransport::Configure(RunSettings settings) { Settings() = std::move(settings); }

InProcessTransport::InProcessTransport(std::shared_ptr<server::BackendServer> backend) : mBackend(std::move(backend)) {}

std::shared_ptr<InProcessTransport> InProcessTransport::Open(const std::string& databasePath,
                                                             const std::string& assetsDir, std::string& error) {
    server::BackendOptions options;
    options.databasePath = databasePath;
    options.seed = Settings().seed;
    options.clock = Settings().clock;
    std::shared_ptr<server::BackendServer> backend = server::CreateGameBackend(std::move(options), assetsDir, error);
    if (!backend) return nullptr;
    return std::make_shared<InProcessTransport>(std::move(backend));
}

std::shared_ptr<TransportReply> InProcessTransport::Send(const TransportCall& call) {
    auto reply = std::make_shared<TransportReply>();
    reply->Deliver(mBackend->HandleText(call.EnvelopeText(), call.Kind), engine::Time::FrameCount() + 1);
    return reply;
}
