// A battle verifier for the backend's in-process test fixtures: it plays nothing and finds every
// battle end as the end call claims, so that tests about rewards need no played log. A test about
// verification answers in its place (Answer), and reads what was asked. Never in a shipped program.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/BattleVerifier.h"

class ReplaysAsClaimed final : public server::BattleVerifier {
public:
    using Answering = std::function<server::ReplayVerdict(const server::ReplayCase&)>;

    server::ReplayVerdict Replay(const server::ReplayCase& replay) override {
        Answering answer;
        {
            std::lock_guard lock(mMutex);
            mAsked.push_back(replay);
            answer = mAnswer;
        }
        if (answer) return answer(replay);
        server::ReplayVerdict verdict;
        verdict.played = true;
        verdict.function = replay.claimedFunction;
        verdict.args = replay.claimedArgs;
        return verdict;
    }
    // Replays are answered by `answer` from now on; an empty one answers as claimed again.
    void Answer(Answering answer) {
        std::lock_guard lock(mMutex);
        mAnswer = std::move(answer);
    }
    std::vector<server::ReplayCase> Asked() const {
        std::lock_guard lock(mMutex);
        return mAsked;
    }

private:
    mutable std::mutex mMutex;
    Answering mAnswer;
    std::vector<server::ReplayCase> mAsked;
};

inline std::shared_ptr<ReplaysAsClaimed> AnswerAsClaimed() { return std::make_shared<ReplaysAsClaimed>(); }
