// The backend as a replayed battle meets it: no database, no network. The battle's end call is
// kept (its function and arguments are the replay's outcome) and never answered; the continue
// call is answered as the played log says, on the step the log has its answer; any other call
// the battle makes on the way (the trial speed's record, the maintenance poll) gets an empty
// success on the next frame, since nothing the battle decides reads those answers.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "backend/Transport.h"
#include "battle/BattleInputLog.h"

class ReplayTransport : public Transport {
public:
    struct EndCall {
        std::string function;
        engine::Json args;      // the call's body without the ticket and "battleLog"
    };

    // The log whose answers are played; it must outlive the replay.
    void Begin(const BattleLog* played);

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override;
    std::string Describe() const override { return "battle replay"; }

    const std::optional<EndCall>& End() const { return mEnd; }
    // True once the continue call was sent when the log has no answer left for it.
    bool Unanswerable() const { return mUnanswerable; }

    static bool IsEndFunction(const std::string& name);

private:
    struct Answer {
        std::string text;
        uint64_t frame = 0;
    };
    // The reply the log gives the continue sent now, if it has one left.
    std::optional<Answer> ContinueAnswer(const TransportCall& call);

    const BattleLog* mPlayed = nullptr;
    std::optional<EndCall> mEnd;
    std::map<std::string, Answer> mAnswered;                // call id -> its answer, for re-sends
    std::set<std::pair<std::size_t, std::size_t>> mUsed;    // (scene, entry) of answers given
    bool mUnanswerable = false;
};
