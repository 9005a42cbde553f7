#include "server/CallEffects.h"

namespace server {

namespace {
using protocol::CallKind;

// The standard calls that report what the player holds or the title shows. Every cloud function
// changes state: even the opponent lookup binds the opponent the next versus battle meets.
constexpr CallName kReads[] = {
    {CallKind::Standard, "Combine"},
    {CallKind::Standard, "GetLeaderBoard"},
    {CallKind::Standard, "GetLeaderBoardAroundPlayer"},
    {CallKind::Standard, "GetInventory"},
    {CallKind::Standard, "GetTitleData"},
    {CallKind::Standard, "GetAccountInfo"},
};
}  // namespace

std::span<const CallName> ReadOnlyCalls() { return kReads; }

CallEffect EffectOf(CallKind kind, std::string_view name) {
    for (const CallName& read : kReads)
        if (read.kind == kind && read.name == name) return CallEffect::Reads;
    return CallEffect::ChangesState;
}

}  // namespace server
