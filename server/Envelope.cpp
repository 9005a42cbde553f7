/*
 * Converts between wire JSON and BackendRequest and builds the two reply shapes, one with data and
 * one with an error object. ParseRequest reads its text members through TextMember, which throws
 * CallRefused on a mistyped one, and settles the kind before it takes the rest; RequestEnvelope
 * goes the other way.
 */
#include "server/Envelope.h"

#include "server/CallRefused.h"

namespace server {

using nlohmann::json;

json SuccessReply(const std::string& callId, json data) {
    return {{protocol::kOk, true}, {protocol::kCallId, callId}, {protocol::kData, std::move(data)}};
}

json ErrorReply(const std::string& callId, int code, const std::string& name, const std::string& message,
                json details) {
    return {{protocol::kOk, false},
            {protocol::kCallId, callId},
            {protocol::kError, {{"code", code}, {"name", name}, {"message", message}, {"details", std::move(details)}}}};
}

namespace {
std::string TextMember(const json& envelope, const char* name) {
    auto it = envelope.find(name);
    // Absent and null both read as empty text, so ParseRequest treats them like "".
    if (it == envelope.end() || it->is_null()) return {};
    if (!it->is_string()) throw CallRefused("InvalidRequest", std::string("\"") + name + "\" must be a string");
    return it->get<std::string>();
}
}  // namespace

BackendRequest ParseRequest(const json& envelope, std::optional<protocol::CallKind> kind) {
    if (!envelope.is_object()) throw CallRefused("InvalidRequest", "The request is not a JSON object");
    BackendRequest request;
    std::string kindName = TextMember(envelope, protocol::kKind);
    if (!kindName.empty()) {
        auto named = protocol::KindFromName(kindName);
        // A kind in the envelope must be known and, when the caller passed one too, equal to it.
        // Either source alone is enough.
        if (!named || (kind && *kind != *named)) throw CallRefused("InvalidRequest", "Unknown or mismatched kind");
        kind = named;
    }
    if (!kind) throw CallRefused("InvalidRequest", "The request has no kind");
    request.kind = *kind;
    request.name = TextMember(envelope, protocol::kName);
    request.callId = TextMember(envelope, protocol::kCallId);
    request.sessionTicket = TextMember(envelope, protocol::kSessionTicket);
    auto body = envelope.find(protocol::kBody);
    // With no body, or a null one, the request keeps its default empty object, so body is an
    // object in every parsed request.
    if (body != envelope.end() && !body->is_null()) {
        if (!body->is_object()) throw CallRefused("InvalidRequest", "\"body\" must be an object");
        request.body = *body;
    }
    if (request.name.empty()) throw CallRefused("InvalidRequest", "The request has no name");
    return request;
}

json RequestEnvelope(const BackendRequest& request) {
    json envelope = {{protocol::kKind, protocol::KindName(request.kind)},
                     {protocol::kName, request.name},
                     {protocol::kCallId, request.callId},
                     {protocol::kBody, request.body}};
    // An empty ticket is left out; ParseRequest reads the missing member back as empty, so the
    // round trip loses nothing.
    if (!request.sessionTicket.empty()) envelope[protocol::kSessionTicket] = request.sessionTicket;
    return envelope;
}

}  // namespace server
