// How a call reaches the backend. A transport takes one call as the wire envelope of
// server/Protocol.h and hands back a slot that the reply text fills later; it never blocks the
// frame. Each send of a call is one Send: a re-sent call carries the same call id, and the
// backend answers a repeated id from its reply cache.
//
// Implementations: InProcessTransport (the backend in this process; the default) and
// HttpTransport (brackmoor-server on loopback).
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "engine/Json.h"
#include "server/Protocol.h"

// One call as it travels.
struct TransportCall {
    protocol::CallKind Kind = protocol::CallKind::Cloud;
    std::string Name;
    std::string CallId;
    std::string SessionTicket;   // empty for a login
    engine::Json Body = engine::Json::object();

    // The envelope text that every transport sends.
    std::string EnvelopeText() const;
};

// The reply of one send. Filled once, from any thread; read on the main thread.
class TransportReply {
public:
    // Visible from the given frame on (0: as soon as it is delivered).
    void Deliver(std::string text, uint64_t visibleFromFrame = 0, bool transportFailed = false);
    bool IsReady() const;
    // The reply envelope text; meaningful once ready.
    std::string Text() const;
    // The transport itself failed (no connection); the text is then an error envelope it made.
    bool TransportFailed() const;

private:
    mutable std::mutex mMutex;
    bool mDelivered = false;
    bool mTransportFailed = false;
    uint64_t mVisibleFrom = 0;
    std::string mText;
};

class Transport {
public:
    virtual ~Transport() = default;
    // Starts one send of the call; returns at once.
    virtual std::shared_ptr<TransportReply> Send(const TransportCall& call) = 0;
    // A short description for the log ("in-process", "http://127.0.0.1:8080").
    virtual std::string Describe() const = 0;
};

// The error envelope a transport answers with when it cannot reach the backend.
std::string TransportFailureText(const std::string& callId, const std::string& message);
