/*
 * Writes the envelope of an outgoing call and that of a failed connection, and holds a reply until
 * it may be read. Deliver fills the slot under the mutex, and IsReady opens it once the chosen
 * frame has come.
 */
#include "backend/Transport.h"

#include "engine/Time.h"

std::string TransportCall::EnvelopeText() const {
    engine::Json envelope = {{protocol::kKind, protocol::KindName(Kind)},
                             {protocol::kName, Name},
                             {protocol::kCallId, CallId},
                             {protocol::kBody, Body}};
    // Without a ticket the field is left out, not sent empty.
    if (!SessionTicket.empty()) envelope[protocol::kSessionTicket] = SessionTicket;
    return envelope.dump();
}

void TransportReply::Deliver(std::string text, uint64_t visibleFromFrame, bool transportFailed) {
    std::lock_guard lock(mMutex);
    // The first delivery wins, so a later one cannot change a text already read.
    if (mDelivered) return;
    mDelivered = true;
    mText = std::move(text);
    mVisibleFrom = visibleFromFrame;
    mTransportFailed = transportFailed;
}

bool TransportReply::IsReady() const {
    std::lock_guard lock(mMutex);
    // Delivered in frame 118 with 120 as its frame, a reply is ready from frame 120.
    return mDelivered && engine::Time::FrameCount() >= mVisibleFrom;
}

std::string TransportReply::Text() const {
    std::lock_guard lock(mMutex);
    return mText;
}

bool TransportReply::TransportFailed() const {
    std::lock_guard lock(mMutex);
    return mTransportFailed;
}

std::string TransportFailureText(const std::string& callId, const std::string& message) {
    engine::Json reply = {{protocol::kOk, false},
                          {protocol::kCallId, callId},
                          {protocol::kError,
                           {{"code", protocol::kBackendError},
                            {"name", "ConnectionFailed"},
                            {"message", message},
                            {"details", engine::Json::object()}}}};
    return reply.dump();
}
