// Cloud functions: game actions run by name on the backend. A handler gets the calling
// player's storage inside the call's transaction and the request's JSON body (without
// "sessionTicket") and answers with a reply object, nothing, or a game error code.
// A game error or an exception rolls back every write the handler made.
//
//   server.RegisterCloudFunction("BuyGold", [](CloudContext& ctx, const nlohmann::json& args) {
//       if (!ctx.Player().TrySpendCurrency("FC", price)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);
//       ...
//       return CloudResult::Reply({{"Gold", ctx.Player().Currency("GO")}});
//   });
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Clock.h"
#include "server/PlayerStore.h"
#include "server/SharedRandom.h"

namespace server {

class BattleSeedDealer;
class BattleVerifier;
class Database;
struct ReplayAhead;
struct TitleConfig;

struct CloudResult {
    std::optional<nlohmann::json> value;   // the function result; none sends null
    int errorCode = 0;                     // a game error code, 0 when none
    // A refusal whose writes stand (an end refused after its replay closes its battle as failed);
    // every other refusal writes nothing.
    bool keepWrites = false;

    static CloudResult Reply(nlohmann::json value) { return {std::move(value), 0}; }
    // Success with nothing to tell: an empty object, since the game takes a missing result
    // for a failed call.
    static CloudResult Nothing() { return {nlohmann::json::object(), 0}; }
    static CloudResult Error(int gameErrorCode) { return {std::nullopt, gameErrorCode}; }
    static CloudResult ErrorKeepingWrites(int gameErrorCode) { return {std::nullopt, gameErrorCode, true}; }
};

class CloudContext {
public:
    CloudContext(Database& db, const TitleConfig& config, PlayerStore& player, SharedRandom& random,
                 BattleSeedDealer& battleSeeds, int64_t now, std::string functionName, std::string callId);

    PlayerStore& Player() { return mPlayer; }
    const TitleConfig& Config() const { return mConfig; }
    // The call's database, inside its transaction (for stores beyond the player's own).
    Database& Db() { return mDb; }
    // Another player's storage in the same transaction (opponents' decks); none when unknown or
    // when it is the call's own player.
    std::optional<PlayerStore> OtherPlayer(std::string_view playerId);
    std::optional<std::string> TitleData(std::string_view key) const;
    // The player's display name; empty when none is set.
    std::string DisplayName() const;

    int64_t NowSeconds() const { return mNow; }
    // The backend's seeded generator; the only source of chance for handlers.
    SharedRandom& Random() { return mRandom; }
    // Where battle starts draw their seeds; apart from Random(), which they leave untouched.
    BattleSeedDealer& BattleSeeds() { return mBattleSeeds; }
    // What replays battle ends (none: every end is refused), and the replay the backend made of this
    // call's battle before the call took the writer, if it made one (BattleEndCheck.h).
    BattleVerifier* Verifier() const { return mVerifier; }
    const ReplayAhead* Ahead() const { return mAhead; }
    void SetVerification(BattleVerifier* verifier, const ReplayAhead* ahead) {
        mVerifier = verifier;
        mAhead = ahead;
    }
    // Adds a line to the reply's "Logs".
    void Log(std::string message) { mLogs.push_back(std::move(message)); }

    const std::string& FunctionName() const { return mFunctionName; }
    const std::string& CallId() const { return mCallId; }
    const std::vector<std::string>& Logs() const { return mLogs; }

private:
    Database& mDb;
    const TitleConfig& mConfig;
    PlayerStore& mPlayer;
    SharedRandom& mRandom;
    BattleSeedDealer& mBattleSeeds;
    int64_t mNow;
    std::string mFunctionName;
    std::string mCallId;
    std::vector<std::string> mLogs;
    BattleVerifier* mVerifier = nullptr;
    const ReplayAhead* mAhead = nullptr;
};

using CloudFunction = std::function<CloudResult(CloudContext&, const nlohmann::json& args)>;

class CloudFunctionRegistry {
public:
    // A later registration under the same name replaces the earlier one.
    void Register(std::string name, CloudFunction function);
    const CloudFunction* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, CloudFunction, std::less<>> mFunctions;
};

}  // namespace server
