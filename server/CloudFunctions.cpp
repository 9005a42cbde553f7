/*
 * Backs the object each cloud function receives for one call, and the registry that finds the
 * function by name. The context holds references to the database, configuration, player store and
 * generators, so these must outlive it. The call's time is passed in once and also given to
 * another player's store, so all of them agree on now.
 */
#include "server/CloudFunctions.h"

#include "server/Accounts.h"
#include "server/Database.h"
#include "server/TitleStorage.h"
#include "server/TitleConfig.h"

namespace server {

CloudContext::CloudContext(Database& db, const TitleConfig& config, PlayerStore& player, SharedRandom& random,
                           BattleSeedDealer& battleSeeds, int64_t now, std::string functionName, std::string callId)
    : mDb(db),
      mConfig(config),
      mPlayer(player),
      mRandom(random),
      mBattleSeeds(battleSeeds),
      mNow(now),
      mFunctionName(std::move(functionName)),
      mCallId(std::move(callId)) {}

std::optional<PlayerStore> CloudContext::OtherPlayer(std::string_view playerId) {
    auto account = Accounts(mDb).FindByPlayerId(playerId);
    // A second store of the call's own player would read past the first one's writes.
    if (!account || account->id == mPlayer.AccountId()) return std::nullopt;
    return PlayerStore(mDb, mConfig, account->id, account->playerId, mNow);
}

std::optional<std::string> CloudContext::TitleData(std::string_view key) const {
    return mDb.TitleRows().TitleDatum(key);
}

std::string CloudContext::DisplayName() const {
    // The account is read afresh on each call; an account that isn't found gives the same empty
    // string as an unset name.
    auto account = Accounts(mDb).FindById(mPlayer.AccountId());
    return account && account->displayName ? *account->displayName : std::string();
}

void CloudFunctionRegistry::Register(std::string name, CloudFunction function) {
    mFunctions[std::move(name)] = std::move(function);
}

// Null means an unknown name. The pointer leads into the map, so registering the same name again
// changes the function behind it.
const CloudFunction* CloudFunctionRegistry::Find(std::string_view name) const {
    auto it = mFunctions.find(name);
    return it == mFunctions.end() ? nullptr : &it->second;
}

std::vector<std::string> CloudFunctionRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, function] : mFunctions) names.push_back(name);
    return names;
}

}  // namespace server
