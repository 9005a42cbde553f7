// What a battle end asks before our backend grants anything: the battle played again from its
// dealt seed, its snapshot and the client's input log, and the end call the replayed client made.
// A replay never runs in the backend's own process (the battle's engine state is global): the
// verifier that ships is VerifierPool, which feeds brackmoor-verify child processes.
//
//   ReplayVerdict verdict = verifier.Replay({request, "EndBattle", claimedArgs});
//   if (!verdict.played || verdict.function != "EndBattle" || verdict.args != claimedArgs) refuse;
//
// The request is brackmoor-verify's request line without its "id": {"mode", "rowId", "seed",
// "items", "continued", "opponent", "snapshot", "log", "maxSteps"}.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

struct ReplayCase {
    nlohmann::json request;
    // The end call as the client sent it ("battleLog" left out). Only for the backend's log and for
    // stand-ins in tests: a replay decides from the request alone.
    std::string claimedFunction;
    nlohmann::json claimedArgs;
};

struct ReplayVerdict {
    bool played = false;        // played to its end: function and args say how it ended
    std::string function;       // the end function the replayed client called
    nlohmann::json args;        // that call's arguments, "battleLog" left out
    // Not played to an end: "unfinished", "cap", "rejected" or "bad-request" (a child that hung,
    // died or answered garbage is "unfinished"), with a short detail for the log.
    std::string why;
    std::string detail;
    int64_t steps = 0;
    int64_t micros = 0;         // CPU time of the replay

    static ReplayVerdict NotPlayed(std::string why, std::string detail, int64_t steps = 0) {
        ReplayVerdict verdict;
        verdict.why = std::move(why);
        verdict.detail = std::move(detail);
        verdict.steps = steps;
        return verdict;
    }
};

class BattleVerifier {
public:
    virtual ~BattleVerifier() = default;
    // Blocks until the replay is answered; safe to call from several threads at once.
    virtual ReplayVerdict Replay(const ReplayCase& replay) = 0;
};

}  // namespace server
