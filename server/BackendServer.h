// The local game backend: accounts and logins, session tickets, the standard calls and the
// registry of cloud functions, over one database (Database.h: a SQLite file by default). Transport-neutral: the game's
// in-process transport calls Handle directly, brackmoor-server puts HTTP in front of it.
//
// Every call runs in one transaction. Authenticated calls that change state are answered once
// per call id: a re-sent id gets the stored reply without running again (ReplyCache); a read
// (CallEffects) writes nothing and is answered afresh. Calls that change state are served one at
// a time; reads run beside them, each in a read transaction of its own. Replies
// past the re-send window are pruned every minute of the backend's clock, before the next call
// or, where a timer is set, without waiting for one.
// Opening creates the tables that are missing and runs the data migrations not yet run
// (GameMigrations.h).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/CallMetrics.h"
#include "server/Clock.h"
#include "server/CloudFunctions.h"
#include "server/Envelope.h"
#include "server/OpenBattle.h"
#include "server/RecordCache.h"
#include "server/SerialRunner.h"
#include "server/SharedRandom.h"
#include "server/Sessions.h"
#include "server/SocialTokens.h"
#include "server/TitleConfig.h"
#include "server/WriterLanes.h"

namespace server {

class BattleVerifier;
class Database;
class CallRefused;
struct ReplayAhead;
class PlayerStore;
struct Account;

struct BackendOptions {
    std::string databasePath;
    TitleConfig config = TitleConfig::Defaults();
    std::shared_ptr<const Clock> clock;   // the system clock when empty
    std::optional<uint64_t> seed;         // of the generator cloud functions draw from
    // The key of the stand-in sign-in tokens; ProcessPurchaseKey() when unset.
    std::optional<std::string> signInKey;
    // When set, a thread prunes the reply cache at this interval even while no call comes (the
    // HTTP server). The clock must then be safe to read from that thread.
    std::optional<std::chrono::milliseconds> replyPruneTimer;
    // What replays every battle end before it is granted (BattleVerifier.h): this one when given,
    // else a pool of `verifierChildren` brackmoor-verify processes at `verifierPath`. With neither,
    // every battle end is refused.
    std::shared_ptr<BattleVerifier> verifier;
    std::string verifierPath;
    std::vector<std::string> verifierArguments;   // CreateGameBackend: its assets folder
    int verifierChildren = 2;
};

class BackendServer {
public:
    explicit BackendServer(BackendOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // The reply envelope for a request; never throws.
    nlohmann::json Handle(const BackendRequest& request);
    // The same for envelope text; `kind` when the transport tells it (the HTTP path). `metrics`,
    // when given, counts the call.
    std::string HandleText(std::string_view text, std::optional<protocol::CallKind> kind = std::nullopt,
                           CallMetrics* metrics = nullptr);

    void RegisterCloudFunction(std::string name, CloudFunction function);

    // Administration, outside any call.
    // Runs `work` in a transaction of its own, committed unless it throws.
    void Administer(const std::function<void(Database& db, const TitleConfig& config, int64_t now)>& work);
    bool SetBanned(std::string_view playerId, bool banned);
    void SetTitleData(std::string_view key, std::string_view value);
    void AddCoupon(const CouponRule& coupon);
    // Drops every kept reply past the re-send window; how many went.
    int64_t PruneReplies();

    const TitleConfig& Config() const { return mConfig; }

    // For operators (GET /health, GET /metrics): nothing here reads a player's data.
    // Whether the database can be reached now, within `timeout` (HealthCheck.h).
    bool StorageReachable(std::chrono::milliseconds timeout, std::string* why = nullptr) const;
    // The names calls are answered to: login types, standard calls, cloud functions registered so far.
    CallNames AnsweredNames();
    // The reply cache's size as last counted, in bytes.
    int64_t ReplyCacheBytes() const { return mReplyBytes.load(std::memory_order_relaxed); }

private:
    nlohmann::json Login(const BackendRequest& request, Database& db);
    // On the writer's connection under the lock, or a read-only call on a connection of its own.
    nlohmann::json Authenticated(const BackendRequest& request, Database& db, bool writer,
                                 const ReplayAhead* ahead = nullptr);
    // A battle end's replay, made before the call takes the writer so that no other call waits
    // on it: the open battle read in a read transaction, then played. None when the call is no
    // battle end, or is answered without one (a re-send, no session, no open battle).
    // `running` names the end while it runs, so that a re-send of it waits for it instead of
    // replaying again, and is then answered from the reply cache.
    std::optional<ReplayAhead> ReplayBeforeWriting(const BackendRequest& request,
                                                   std::optional<std::pair<int64_t, std::string>>& running);
    std::optional<nlohmann::json> AheadRequest(const BackendRequest& request, Database& db, int64_t& accountId);
    // A read-only call in a read transaction beside the writer; none when the writer must serve it.
    std::optional<nlohmann::json> ReadBeside(const BackendRequest& request);
    nlohmann::json WriteBeside(const BackendRequest& request, const ReplayAhead* ahead);
    nlohmann::json Write(const BackendRequest& request, Database& db, const ReplayAhead* ahead);
    // Connections kept between calls, each serving one call at a time.
    struct Pool {
        std::mutex mutex;
        std::vector<std::unique_ptr<Database>> idle;
    };
    static std::unique_ptr<Database> Take(Pool& pool);
    static void GiveBack(Pool& pool, std::unique_ptr<Database> db);
    std::unique_ptr<Database> TakeReader();
    // What becomes of a call's writes: kept (and the reply of a state-changing call with them,
    // for re-sends) or rolled back.
    struct Outcome {
        bool keepWrites = false;
    };
    nlohmann::json RunStandard(const BackendRequest& request, Database& db, const Account& account,
                               PlayerStore& player, const nlohmann::json& body, int64_t now, Outcome& outcome);
    nlohmann::json RunCloud(const BackendRequest& request, Database& db, const Account& account, PlayerStore& player,
                            const nlohmann::json& body, int64_t now, Outcome& outcome, const ReplayAhead* ahead);

    // Drops one batch of expired replies in a transaction of its own; how many went. Call under
    // the lock.
    int64_t PruneBatch(int64_t now);
    void PruneIfDue(int64_t now);
    void PruneOnTimer(std::chrono::milliseconds interval);

    TitleConfig mConfig;
    std::shared_ptr<const Clock> mClock;
    std::unique_ptr<Database> mDb;
    SocialTokens mSignIn;
    CloudFunctionRegistry mFunctions;
    RecordCache mRecords;   // players' parsed user data, kept between their calls
    SessionCache mSessions;   // tickets seen valid, kept between calls
    SharedRandom mRandom;
    std::unique_ptr<BattleSeedDealer> mBattleSeeds;   // battle starts' seeds, apart from mRandom
    std::shared_ptr<BattleVerifier> mVerifier;       // thread-safe; replays run outside mMutex
    // Battle ends replaying or writing now, by account and call id.
    std::mutex mEndsMutex;
    std::condition_variable mEndsDone;
    std::set<std::pair<int64_t, std::string>> mEndsRunning;
    // Read-only calls run beside the writer, each on a connection of its own from here.
    bool mReadsBeside = false;   // false: every call takes the writer's connection
    bool mWritesBeside = false;  // true: writes too run side by side, each on a connection of its own
    Pool mReaders;
    Pool mWriters;
    // Writers side by side at most (mWritesBeside): past a few, they conflict more than they gain.
    static constexpr int kWriteLanes = 8;
    WriterLanes mLanes{kWriteLanes};
    // The one writer: guards the writer's connection, the generator, the registry and the reply
    // bookkeeping below. SQLite takes one writer at a time; waiting here costs no busy retries.
    std::mutex mMutex;
    // Calls that write take turns here before mMutex: one thread runs the queued ones back to back.
    SerialRunner mWriter;
    std::atomic<int64_t> mReplyBytes{0};   // the cache's size, counted again after each prune
    std::atomic<int64_t> mNextPrune{0};   // backend seconds; read unlocked by the read path
    std::condition_variable mPrunerWake;
    bool mStopping = false;
    std::thread mPruner;
};

}  // namespace server
