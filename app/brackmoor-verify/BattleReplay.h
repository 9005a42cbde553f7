// Plays one battle again from its dealt seed, the player's state as the battle start found it
// and the input log the client sent with its end, and says which end call the replayed client
// made. The battle runs as the game runs it, headless: the battle scene with its screens (the
// logged inputs are raw touches that the screens' handlers read), on the fixed clock, answered
// by ReplayTransport. Nothing of the title or the lobby runs: the manager scene is built as the
// game builds it, the player model is filled from the snapshot and the battle entered as the
// mode's start does once its start call has answered.
//
// Engine state is global (Time, Random, the managers' instances, the player model, the input
// log), so every replay builds a new engine and resets what outlives one; two replays in one
// process give what they give in two.
//
//   BattleReplay replay(assetsDir);
//   VerifyReply reply = replay.Play(request);
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "ReplayTransport.h"
#include "VerifyRequest.h"

namespace engine {
class Engine;
}

class BattleReplay {
public:
    // Loads the tables from `assetsDir` once; `dataDir` is a private folder the game's start-up may
    // write its device id to.
    BattleReplay(std::filesystem::path assetsDir, std::filesystem::path dataDir);
    ~BattleReplay();

    // False, with `error`, when the tables could not be read: no replay can run.
    bool Ready(std::string& error) const;
    VerifyReply Play(const VerifyRequest& request);

private:
    VerifyReply Run(const VerifyRequest& request);
    // Resets what outlives an engine and builds the game's manager scene on a new one.
    bool StartGame(const VerifyRequest& request, std::string& error);
    // The player model, the local settings the log names and the battle's record; an empty text
    // when the battle could be entered.
    std::string PrepareBattle(const VerifyRequest& request);
    // Steps the battle until its end call, posting the log's inputs at their steps.
    VerifyReply PlayLog(const VerifyRequest& request);
    void StopGame();

    std::filesystem::path mAssets, mData;
    std::string mTablesError;
    std::shared_ptr<ReplayTransport> mTransport = std::make_shared<ReplayTransport>();
    std::unique_ptr<engine::Engine> mEngine;
};

// The first difference of two logs, as a short text; empty when they are the same.
std::string LogDifference(const BattleLog& played, const BattleLog& replayed);
