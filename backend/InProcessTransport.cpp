#include "backend/InProcessTransport.h"

#include "engine/Time.h"
#include "server/BackendServer.h"

InProcessTransport::InProcessTransport(std::shared_ptr<server::BackendServer> backend) : mBackend(std::move(backend)) {}

std::shared_ptr<InProcessTransport> InProcessTransport::Open(const std::string& databasePath) {
    server::BackendOptions options;
    options.databasePath = databasePath;
    return std::make_shared<InProcessTransport>(std::make_shared<server::BackendServer>(std::move(options)));
}

std::shared_ptr<TransportReply> InProcessTransport::Send(const TransportCall& call) {
    auto reply = std::make_shared<TransportReply>();
    reply->Deliver(mBackend->HandleText(call.EnvelopeText(), call.Kind), engine::Time::FrameCount() + 1);
    return reply;
}
