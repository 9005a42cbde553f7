// Which backend calls only read. A read writes nothing and keeps no reply: sent again under the
// same call id it is simply answered afresh. Every other call may change the player's state, so
// its answer is kept for re-sends (a re-sent grant must not grant twice). A call missing from the
// table counts as changing state, the safe side.
//
//   if (EffectOf(request.kind, request.name) == CallEffect::Reads) ...   // no reply kept
#pragma once
#include <span>
#include <string_view>

#include "server/Protocol.h"

namespace server {

enum class CallEffect { Reads, ChangesState };

struct CallName {
    protocol::CallKind kind;
    std::string_view name;
};

// Every call that only reads, standard calls and cloud functions alike.
std::span<const CallName> ReadOnlyCalls();

CallEffect EffectOf(protocol::CallKind kind, std::string_view name);

}  // namespace server
