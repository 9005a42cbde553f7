// Building and reading the wire envelope described in server/Protocol.h.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Protocol.h"

namespace server {

struct BackendRequest {
    protocol::CallKind kind = protocol::CallKind::Cloud;
    std::string name;
    std::string callId;
    std::string sessionTicket;
    nlohmann::json body = nlohmann::json::object();
};

nlohmann::json SuccessReply(const std::string& callId, nlohmann::json data);
nlohmann::json ErrorReply(const std::string& callId, int code, const std::string& name, const std::string& message,
                          nlohmann::json details = nlohmann::json::object());

// The request in an envelope. `kind`, when given (the HTTP path), must agree with the
// envelope's own "kind" if it has one. Throws CallRefused for a malformed envelope.
BackendRequest ParseRequest(const nlohmann::json& envelope, std::optional<protocol::CallKind> kind);
nlohmann::json RequestEnvelope(const BackendRequest& request);

}  // namespace server
