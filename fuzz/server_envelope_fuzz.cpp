// The backend's request envelope, as either transport hands it over. Input: the envelope text,
// optionally after a first line naming the HTTP path ("/login", "/call", "/cloud") it came to;
// "$TICKET" in the text stands for the logged-in player's session ticket, so that authenticated
// calls are reached. Rules: every reply is a well-formed envelope, no call ends in an unexpected
// exception, and no currency leaves its range.
#include "FuzzBackend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(99);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::Text(data, size);
    std::optional<protocol::CallKind> kind;
    if (!input.empty() && input.front() == '/') {
        auto [path, rest] = fuzz::SplitFirstLine(input);
        for (auto k : {protocol::CallKind::Login, protocol::CallKind::Standard, protocol::CallKind::Cloud})
            if (path == protocol::HttpPath(k)) kind = k;
        if (kind) input = rest;
    }
    fuzz::FuzzBackend& backend = fuzz::FuzzBackend::ForNextInput();
    std::string envelope(input);
    for (std::size_t at = 0; (at = envelope.find("$TICKET", at)) != std::string::npos; at += backend.Ticket().size())
        envelope.replace(at, 7, backend.Ticket());
    fuzz::FuzzBackend::Reply(backend.Send(envelope, kind));
    backend.CheckWallet();
    return 0;
}
