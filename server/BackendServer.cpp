/*
 * Takes a request from text to reply: parses it, finds the account, runs the call in a database
 * transaction and stores the answer for re-sends. Handle tries calls that only read on a reader
 * connection first, has a battle end replayed before any write transaction opens, and then sends
 * the call to a writer. On both paths Authenticated does the common work, and RunStandard or
 * RunCloud tells it through Outcome whether the writes are kept. mMutex guards the main connection
 * mDb, the function table and pruning; the idle connections and the running battle ends have
 * mutexes of their own. Calls lost to another transaction run again from the start.
 */
#include "server/BackendServer.h"

#include "engine/JsonBounded.h"
#include "engine/Log.h"
#include "server/Accounts.h"
#include "server/BattleEndCheck.h"
#include "server/BodyFields.h"
#include "server/CallEffects.h"
#include "server/CallRefused.h"
#include "server/Database.h"
#include "server/GameMigrations.h"
#include "server/HealthCheck.h"
#include "server/PlayerStore.h"
#include "server/PurchaseReceipt.h"
#include "server/ReplyCache.h"
#include "server/Statistics.h"
#include "server/MigrationStorage.h"
#include "server/Sessions.h"
#include "server/StandardCalls.h"
#include "server/TitleStore.h"
#include "server/TransactionRetry.h"
#include "server/VerifierPool.h"

namespace server {

using nlohmann::json;

namespace {
constexpr size_t kMaxCallIdLength = 128;
constexpr int64_t kPruneEverySeconds = 60;
// Replies dropped per transaction, so that a prune never holds the calls up for long.
constexpr int64_t kPruneBatch = 2000;
// Connections of each kind kept open between calls; more may be open while many calls run at once.
constexpr size_t kIdleConnections = 16;
// Tries a call writing beside others gets before it runs alone among this process's writers.
constexpr int kAttemptsBeside = 10;

std::string Describe(const BackendRequest& request) {
    // Names and call ids only: tickets and tokens never reach the log.
    return std::string(protocol::KindName(request.kind)) + " " + request.name + " (call " + request.callId + ")";
}

// Builds the data part of a cloud reply. Each log line becomes an object with a fixed level, and
// the callers pass null for whichever of result and error does not apply.
json CloudData(const std::string& name, json functionResult, const std::vector<std::string>& logs, json error) {
    json lines = json::array();
    for (const auto& line : logs) lines.push_back({{"Level", "Info"}, {"Message", line}});
    return {{"FunctionName", name}, {"FunctionResult", std::move(functionResult)}, {"Logs", lines}, {"Error", std::move(error)}};
}
}  // namespace

BackendServer::BackendServer(BackendOptions options)
    : mConfig(std::move(options.config)),
      mClock(std::move(options.clock)),
      mSignIn(options.signInKey ? *options.signInKey : ProcessPurchaseKey()) {
    if (!mClock) mClock = std::make_shared<SystemClock>();
    // One seed feeds both the general random source and the battle seeds, so giving a fixed seed
    // fixes the start of both.
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    mRandom.seed(seed);
    mBattleSeeds = std::make_unique<BattleSeedDealer>(seed);
    mVerifier = std::move(options.verifier);
    // A verifier handed in by the options wins; the pool is built when there is none and a program
    // path is given.
    if (!mVerifier && !options.verifierPath.empty())
        mVerifier = std::make_shared<VerifierPool>(
            VerifierPoolOptions{.program = options.verifierPath,
                                .arguments = options.verifierArguments,
                                .children = options.verifierChildren});
    if (!mVerifier) engine::Log::Warning("Backend: no battle verifier; every battle end will be refused");
    mDb = OpenDatabase(options.databasePath);
    // The migration tables must exist before RunMigrations is called, and the title data below is
    // written after the migrations have run.
    mDb->MigrationRows().CreateSchema();
    RunMigrations(*mDb, mConfig, GameMigrations(), mClock->NowSeconds());
    // Processes starting together on one database write the same rows: the loser runs again.
    RunTransaction(*mDb, TransactionKind::Write, [&](Transaction&) {
        TitleStore title(*mDb);
        for (const auto& [key, value] : mConfig.titleData) title.SetTitleData(key, value);
        for (const auto& coupon : mConfig.coupons) title.AddCoupon(coupon);
    });
    // The running total of stored reply bytes starts from the database. Authenticated then adds to
    // it after each commit, and a finished prune reads it afresh.
    mReplyBytes = ReplyCache(*mDb).TotalBytes();
    // Reads run beside the writer on connections of their own, which a database in memory lacks.
    if (auto reader = mDb->OpenReader()) {
        mReadsBeside = true;
        mReaders.idle.push_back(std::move(reader));
    }
    // So do writes, where the engine judges writers side by side itself.
    if (auto writer = mDb->OpenWriter()) {
        mWritesBeside = true;
        mWriters.idle.push_back(std::move(writer));
    }
    // The thread starts last, because it uses the database, the clock and the settings prepared
    // above.
    if (options.replyPruneTimer) {
        auto interval = *options.replyPruneTimer;
        mPruner = std::thread([this, interval] { PruneOnTimer(interval); });
    }
}

BackendServer::~BackendServer() {
    {
        // The flag is set under the mutex the pruner waits with, so the pruner cannot miss it
        // between testing the flag and going to sleep. The join then keeps the members alive until
        // the thread has ended.
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mPrunerWake.notify_all();
    if (mPruner.joinable()) mPruner.join();
}

// Drops at most one batch of replies older than the reply window and returns how many went. The
// callers hold mMutex, as this uses the main connection.
int64_t BackendServer::PruneBatch(int64_t now) {
    ReplyCache cache(*mDb);
    // Processes on one database prune on the same schedule: the one that loses the rows to
    // another runs again and finds them gone.
    const int64_t dropped = RunTransaction(*mDb, TransactionKind::Write, [&](Transaction&) {
        return cache.PruneBefore(now - mConfig.ReplyWindowSeconds(), kPruneBatch);
    });
    // A short batch means nothing old is left, so the next prune moves 60 seconds on. With 4500
    // old replies the batches are 2000, 2000 and 500, and only the third moves it; until then
    // PruneIfDue stays due and later calls carry on with the rest.
    if (dropped < kPruneBatch) {
        mReplyBytes = cache.TotalBytes();
        mNextPrune = now + kPruneEverySeconds;
    }
    return dropped;
}

void BackendServer::PruneIfDue(int64_t now) {
    if (now < mNextPrune) return;
    try {
        PruneBatch(now);
    } catch (const std::exception& e) {
        // The call goes on; the next one tries again.
        engine::Log::Error(std::string("Backend: the reply cache could not be pruned: ") + e.what());
    }
}

int64_t BackendServer::PruneReplies() {
    std::lock_guard lock(mMutex);
    int64_t total = 0;
    // Starting at a full batch gets the loop in. It holds the mutex until a short batch shows that
    // the work is done.
    for (int64_t dropped = kPruneBatch; dropped == kPruneBatch;) {
        dropped = PruneBatch(mClock->NowSeconds());
        total += dropped;
    }
    return total;
}

void BackendServer::PruneOnTimer(std::chrono::milliseconds interval) {
    std::unique_lock lock(mMutex);
    // wait_for gives the value of the predicate: false when the interval has run out, which starts
    // a prune, and true once the backend is stopping, which ends the thread.
    while (!mPrunerWake.wait_for(lock, interval, [this] { return mStopping; })) {
        try {
            // Batch by batch, letting calls in between.
            while (PruneBatch(mClock->NowSeconds()) == kPruneBatch) {
                lock.unlock();
                lock.lock();
                // The destructor may have set the flag while the mutex was free, and a long
                // backlog would otherwise hold up its join.
                if (mStopping) return;
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Backend: the reply cache could not be pruned: ") + e.what());
        }
    }
}

void BackendServer::RegisterCloudFunction(std::string name, CloudFunction function) {
    std::lock_guard lock(mMutex);
    mFunctions.Register(std::move(name), std::move(function));
}

bool BackendServer::SetBanned(std::string_view playerId, bool banned) {
    std::lock_guard lock(mMutex);
    return Accounts(*mDb).SetBanned(playerId, banned);
}

// The work runs inside a write transaction which may be repeated after a conflict, so effects
// outside the database can happen more than once.
void BackendServer::Administer(const std::function<void(Database&, const TitleConfig&, int64_t)>& work) {
    std::lock_guard lock(mMutex);
    RunTransaction(*mDb, TransactionKind::Write, [&](Transaction&) { work(*mDb, mConfig, mClock->NowSeconds()); });
}

void BackendServer::SetTitleData(std::string_view key, std::string_view value) {
    std::lock_guard lock(mMutex);
    TitleStore(*mDb).SetTitleData(key, value);
}

void BackendServer::AddCoupon(const CouponRule& coupon) {
    std::lock_guard lock(mMutex);
    TitleStore(*mDb).AddCoupon(coupon);
}

std::string BackendServer::HandleText(std::string_view text, std::optional<protocol::CallKind> kind,
                                      CallMetrics* metrics) {
    const auto started = std::chrono::steady_clock::now();
    // Both refusals and answers leave through here, so each is recorded if metrics are given. The
    // time is taken before the reply is turned into text.
    auto counted = [&](std::optional<protocol::CallKind> callKind, std::string_view name, const json& reply) {
        if (metrics) metrics->Record(callKind, name, OutcomeOf(reply), std::chrono::steady_clock::now() - started);
        return reply.dump();
    };
    bool tooDeep = false;
    json envelope = engine::ParseJsonBounded<json>(text, &tooDeep);
    if (envelope.is_discarded()) {
        std::string why = tooDeep ? "The request is nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels"
                                  : std::string("The request is not JSON");
        engine::Log::Warning("Backend request refused: " + why);
        return counted(kind, {}, ErrorReply("", protocol::kBackendError, "InvalidRequest", why));
    }
    // The call id is picked out before ParseRequest, so a refusal thrown there can still be
    // matched to its call. The object test comes first because value() throws on other JSON types.
    std::string callId = envelope.is_object() && envelope.value(protocol::kCallId, json()).is_string()
                             ? envelope[protocol::kCallId].get<std::string>()
                             : std::string();
    try {
        BackendRequest request = ParseRequest(envelope, kind);
        return counted(request.kind, request.name, Handle(request));
    } catch (const CallRefused& e) {
        // Records the kind handed in by the caller and an empty name, since the parsed request is
        // out of scope here.
        return counted(kind, {}, ErrorReply(callId, e.Code(), e.Name(), e.what(), e.Details()));
    }
}

bool BackendServer::StorageReachable(std::chrono::milliseconds timeout, std::string* why) const {
    return mDb->Reachable(timeout, why);
}

// Only the cloud names need the mutex, as they come from the table that RegisterCloudFunction
// changes.
CallNames BackendServer::AnsweredNames() {
    CallNames names;
    for (auto platform : engine::EnumInfo<LoginPlatformType>::values)
        names.login.emplace_back(engine::EnumName(platform));
    names.standard = StandardCallNames();
    std::lock_guard lock(mMutex);
    names.cloud = mFunctions.Names();
    return names;
}

// Turns whatever the paths below throw into an error reply, so callers need no handling of their
// own.
json BackendServer::Handle(const BackendRequest& request) {
    try {
        // Logins are left out because they write the login time and a session. An empty result
        // from ReadBeside means the writer must serve the call, so control falls through.
        if (request.kind != protocol::CallKind::Login && mReadsBeside &&
            EffectOf(request.kind, request.name) == CallEffect::Reads)
            if (auto reply = ReadBeside(request)) return std::move(*reply);
        std::optional<std::pair<int64_t, std::string>> running;
        // Releases this battle end when Handle is left, by return or by exception, so that waiting
        // copies of the call wake up. As it lives outside the writing below, they wake after the
        // write has finished and can find the stored reply.
        struct EndDone {
            BackendServer& server;
            std::optional<std::pair<int64_t, std::string>>& running;
            ~EndDone() {
                if (!running) return;
                {
                    std::lock_guard lock(server.mEndsMutex);
                    server.mEndsRunning.erase(*running);
                }
                server.mEndsDone.notify_all();
            }
        } done{*this, running};
        const std::optional<ReplayAhead> ahead = ReplayBeforeWriting(request, running);
        if (mWritesBeside) return WriteBeside(request, ahead ? &*ahead : nullptr);
        json reply;
        // Possibly run by the thread whose writing turn it is, with this one waiting.
        const std::function<void()> write = [&] {
            std::lock_guard lock(mMutex);
            PruneIfDue(mClock->NowSeconds());
            reply = Write(request, *mDb, ahead ? &*ahead : nullptr);
        };
        mWriter.Run(write);
        return reply;
    } catch (const CallRefused& e) {
        return ErrorReply(request.callId, e.Code(), e.Name(), e.what(), e.Details());
    } catch (const std::exception& e) {
        // The cause goes to the log alone; the caller gets a general text.
        engine::Log::Error("Backend " + Describe(request) + " failed: " + e.what());
        return ErrorReply(request.callId, protocol::kBackendError, "InternalError", "The call failed on the server");
    } catch (...) {
        // Whatever a function throws, the caller gets an answer and the thread goes on.
        engine::Log::Error("Backend " + Describe(request) + " failed");
        return ErrorReply(request.callId, protocol::kBackendError, "InternalError", "The call failed on the server");
    }
}

json BackendServer::Write(const BackendRequest& request, Database& db, const ReplayAhead* ahead) {
    // A call that lost to another transaction (on an engine where that happens) kept nothing: it
    // runs again from the start, its reply-cache look-up included.
    for (int attempt = 1;; ++attempt) {
        try {
            return request.kind == protocol::CallKind::Login ? Login(request, db)
                                                             : Authenticated(request, db, true, ahead);
        } catch (const TransactionConflict& conflict) {
            detail::AfterConflict(attempt, conflict);
        }
    }
}

// Runs the call on a writer connection of its own, beside other writers. mMutex is taken just for
// a prune that is due, not for the call.
json BackendServer::WriteBeside(const BackendRequest& request, const ReplayAhead* ahead) {
    const int64_t now = mClock->NowSeconds();
    // A quick test without the mutex. PruneIfDue compares again under it, so when several calls
    // arrive together those after the first find the time already moved, unless a full batch left
    // more to drop.
    if (now >= mNextPrune.load()) {
        std::lock_guard lock(mMutex);
        PruneIfDue(now);
    }
    std::unique_ptr<Database> db;
    // Returns the connection on every way out. It holds a reference because db is still empty here
    // and is filled inside the loop.
    struct Back {
        Pool& pool;
        std::unique_ptr<Database>& db;
        ~Back() { GiveBack(pool, std::move(db)); }
    } back{mWriters, db};
    for (int attempt = 1;; ++attempt) {
        try {
            // The lane is let go before the back-off's wait. Connections are taken inside one, so
            // a process opens no more writers than it has lanes.
            WriterLanes::Turn turn(mLanes, attempt > kAttemptsBeside);
            // A connection obtained in an earlier try is kept for the next one; otherwise an idle
            // one is taken before a new one is opened.
            if (!db) db = Take(mWriters);
            if (!db) db = mDb->OpenWriter();
            return request.kind == protocol::CallKind::Login ? Login(request, *db)
                                                             : Authenticated(request, *db, true, ahead);
        } catch (const TransactionConflict& conflict) {
            detail::AfterConflict(attempt, conflict);
        }
    }
}

// Takes the connection returned last, or null when none is idle; opening a new one is left to the
// caller, outside the pool's mutex.
std::unique_ptr<Database> BackendServer::Take(Pool& pool) {
    std::lock_guard lock(pool.mutex);
    if (pool.idle.empty()) return nullptr;
    std::unique_ptr<Database> db = std::move(pool.idle.back());
    pool.idle.pop_back();
    return db;
}

void BackendServer::GiveBack(Pool& pool, std::unique_ptr<Database> db) {
    if (!db || db->InTransaction()) return;   // left in an unknown state: closed
    std::lock_guard lock(pool.mutex);
    // Beyond 16 idle connections the one given back is closed when db goes out of scope.
    if (pool.idle.size() < kIdleConnections) pool.idle.push_back(std::move(db));
}

std::unique_ptr<Database> BackendServer::TakeReader() {
    std::unique_ptr<Database> db = Take(mReaders);
    return db ? std::move(db) : mDb->OpenReader();
}

// Serves a reading call from a reader connection. An empty result asks Handle to use the writer,
// while a CallRefused is a final answer and is passed on.
std::optional<json> BackendServer::ReadBeside(const BackendRequest& request) {
    std::unique_ptr<Database> db = Take(mReaders);
    std::optional<json> reply;
    try {
        const int64_t now = mClock->NowSeconds();
        if (now >= mNextPrune.load()) {
            // Replies past their window go on the backend's schedule, whatever call comes.
            std::lock_guard lock(mMutex);
            PruneIfDue(now);
        }
        if (!db) db = mDb->OpenReader();
        bool due = false;
        {
            Transaction look(*db, Transaction::Kind::Read);
            for (const auto& [statistic, reset] : mConfig.statisticResets)
                due = due || StatisticVersionDue(*db, mConfig, statistic, now);
        }
        // A season ended: the writer archives it first, and the call then runs as any other.
        if (!due) reply = Authenticated(request, *db, false);
    } catch (const CallRefused&) {
        // A refusal says nothing against the connection, so it goes back to the pool before the
        // exception travels on.
        GiveBack(mReaders, std::move(db));
        throw;
    } catch (const std::exception& e) {
        // Whatever kept the read from finishing on its snapshot, the writer serves it instead.
        engine::Log::Warning("Backend " + Describe(request) + " is served by the writer: " + e.what());
    }
    GiveBack(mReaders, std::move(db));
    return reply;
}

// Finds or creates the account behind a login identity and issues a session ticket for it. Logins
// store no cached reply, so one sent again runs again and gets a ticket of its own.
json BackendServer::Login(const BackendRequest& request, Database& db) {
    auto platform = engine::EnumFromName<LoginPlatformType>(request.name);
    if (!platform) throw CallRefused("InvalidParams", "Unknown login type");
    const json& body = request.body;
    std::optional<Identity> identity;
    // A guest is identified by the device id in the body. The other kinds pass their token to
    // mSignIn under the provider's name, each from its own body field.
    switch (*platform) {
        case LoginPlatformType::Guest: identity = DeviceIdentity(body::RequiredString(body, "CustomId")); break;
        case LoginPlatformType::Google:
            identity = mSignIn.Check("google", body::RequiredString(body, "ServerAuthCode"));
            break;
        case LoginPlatformType::Facebook:
            identity = mSignIn.Check("facebook", body::RequiredString(body, "AccessToken"));
            break;
        case LoginPlatformType::Apple:
            identity = mSignIn.Check("apple", body::RequiredString(body, "IdentityToken"));
            break;
        case LoginPlatformType::GameCenter: throw CallRefused("NotSupported", "This login type is not offered");
    }
    if (!identity) throw CallRefused("InvalidIdentityToken", "The login identity is not valid");
    bool create = body::OptionalBool(body, "CreateAccount", false);

    int64_t now = mClock->NowSeconds();
    // Look-up, creation, login time and ticket share one transaction, so no account is left
    // without its currencies and no ticket is sent for an account that was not kept.
    Transaction tx(db);
    Accounts accounts(db);
    auto account = accounts.FindByIdentity(*identity);
    bool newlyCreated = false;
    if (!account) {
        if (!create) throw CallRefused("AccountNotFound", "User not found");
        account = accounts.Create(*identity, now);
        PlayerStore(db, mConfig, account->id, account->playerId, now).CreateCurrencies();
        newlyCreated = true;
    }
    // Checked before the login time is touched and a ticket issued, so a banned account gets
    // neither.
    if (account->banned) throw CallRefused("AccountBanned", protocol::kBannedMessage, protocol::kBannedAccount);
    accounts.TouchLogin(account->id, now);
    std::string ticket = Sessions(db).Issue(account->id, now, mConfig.sessionSeconds);
    tx.Commit();
    engine::Log::Message("Backend login " + request.name + " of player " + account->playerId +
                         (newlyCreated ? " (new account)" : ""));
    return SuccessReply(request.callId,
                        {{"PlayFabId", account->playerId}, {"NewlyCreated", newlyCreated}, {"SessionTicket", ticket}});
}

// Looks, without writing, whether this call would end the player's open battle, and if so builds
// the replay request and sets accountId. Empty means there is nothing to replay ahead. Bad
// tickets, banned accounts and re-sends also give empty, because refusing or answering them is
// left to Authenticated.
std::optional<json> BackendServer::AheadRequest(const BackendRequest& request, Database& db, int64_t& accountId) {
    const json& body = request.body;
    std::string ticket = request.sessionTicket;
    if (ticket.empty() && body.contains(protocol::kSessionTicket) && body[protocol::kSessionTicket].is_string())
        ticket = body[protocol::kSessionTicket].get<std::string>();
    if (ticket.empty() || request.callId.empty()) return std::nullopt;
    const int64_t now = mClock->NowSeconds();
    Transaction look(db, Transaction::Kind::Read);
    SessionLookup session = Sessions(db, &mSessions).Find(ticket, now);
    if (session.status != SessionStatus::Valid) return std::nullopt;
    auto account = Accounts(db).FindById(session.accountId);
    if (!account || account->banned) return std::nullopt;
    CachedReply cached;
    if (ReplyCache(db).Find(account->id, request.callId, cached)) return std::nullopt;   // a re-send
    PlayerStore player(db, mConfig, account->id, account->playerId, now, &mRecords);
    auto battle = FindOpenBattle(player);
    if (!battle || !EndsOpenBattle(*battle, request.name, body)) return std::nullopt;
    accountId = account->id;
    return ReplayRequestOf(*battle, body["battleLog"], now);
}

// Has a battle end replayed before the call takes its turn to write, so that a slow replay does
// not hold up other writers. The verdict is handed to RunCloud along with the request it was made
// from.
std::optional<ReplayAhead> BackendServer::ReplayBeforeWriting(const BackendRequest& request,
                                                              std::optional<std::pair<int64_t, std::string>>& running) {
    if (!mVerifier || request.kind != protocol::CallKind::Cloud || !request.body.is_object()) return std::nullopt;
    if (FaultOfLog(request.body)) return std::nullopt;   // refused before any replay
    std::optional<json> replayRequest;
    int64_t accountId = 0;
    try {
        if (mReadsBeside) {
            // If the look throws, the reader is closed instead of returned to the pool, since
            // GiveBack is then skipped.
            std::unique_ptr<Database> db = TakeReader();
            replayRequest = AheadRequest(request, *db, accountId);
            GiveBack(mReaders, std::move(db));
        } else {
            // A database in memory has only the writer's connection: held for the read alone.
            std::lock_guard lock(mMutex);
            replayRequest = AheadRequest(request, *mDb, accountId);
        }
    } catch (const std::exception& e) {
        // The call itself judges whatever kept the read from finishing.
        engine::Log::Warning("Backend " + Describe(request) + " is replayed under the writer: " + e.what());
        return std::nullopt;
    }
    if (!replayRequest) return std::nullopt;
    {
        // The client sends a slow call again under its id: the copy waits for the first send's
        // write and is answered from the reply cache, replaying nothing.
        std::unique_lock lock(mEndsMutex);
        // The account is part of the key, so two players who happen to use the same call id do not
        // wait for each other.
        const std::pair<int64_t, std::string> key{accountId, request.callId};
        if (mEndsRunning.count(key)) {
            mEndsDone.wait(lock, [&] { return mEndsRunning.count(key) == 0; });
            // Leaves running empty, so the copy does not release an entry it does not own, and
            // lets it go on to Authenticated and the reply cache.
            return std::nullopt;
        }
        mEndsRunning.insert(key);
        // From here on EndDone in Handle removes the entry, even if the verifier throws.
        running = key;
    }
    json claim = ClaimOf(request.body);
    // The session ticket is no part of what the battle claims, so it is taken out before the claim
    // goes to the verifier.
    claim.erase(protocol::kSessionTicket);
    ReplayVerdict verdict = mVerifier->Replay({*replayRequest, request.name, std::move(claim)});
    return ReplayAhead{std::move(*replayRequest), std::move(verdict)};
}

// The common path of all calls but logins. It checks the session and account, answers a re-send
// from the cache, runs the call and stores its reply in the same transaction as its changes. With
// writer false the transaction only reads, and calls that change state are refused.
json BackendServer::Authenticated(const BackendRequest& request, Database& db, bool writer, const ReplayAhead* ahead) {
    if (request.callId.empty() || request.callId.size() > kMaxCallIdLength)
        throw CallRefused("InvalidRequest", "Every call needs a call id of at most 128 characters");
    // A copy, because the ticket is cut out below; a body that is not an object becomes an empty
    // one.
    json body = request.body.is_object() ? request.body : json::object();
    std::string ticket = request.sessionTicket;
    if (auto it = body.find(protocol::kSessionTicket); it != body.end()) {
        // A ticket in the body that is not text counts as absent. It fills in for a missing one in
        // the envelope, and two different tickets are refused rather than one being preferred.
        std::string inBody = it->is_string() ? it->get<std::string>() : std::string();
        if (ticket.empty()) ticket = inBody;
        else if (!inBody.empty() && inBody != ticket)
            throw CallRefused("NotAuthenticated", "The session tickets of the call disagree");
        body.erase(it);
    }
    if (ticket.empty()) throw CallRefused("NotAuthenticated", "Must be logged in to call this method");

    int64_t now = mClock->NowSeconds();
    Transaction tx(db, writer ? Transaction::Kind::Write : Transaction::Kind::Read);
    SessionLookup session = Sessions(db, &mSessions).Find(ticket, now);
    if (session.status == SessionStatus::Unknown)
        throw CallRefused("NotAuthenticated", "The session ticket is not valid");
    if (session.status == SessionStatus::Expired)
        throw CallRefused("SessionExpired", "The session has expired", protocol::kExpiredSession);
    auto account = Accounts(db).FindById(session.accountId);
    if (!account) throw CallRefused("NotAuthenticated", "The session ticket is not valid");
    if (account->banned) throw CallRefused("AccountBanned", protocol::kBannedMessage, protocol::kBannedAccount);

    ReplyCache cache(db);
    CachedReply cached;
    std::string kindName(protocol::KindName(request.kind));
    // The look-up comes after the session and ban checks, so a re-send from a banned account is
    // refused and not answered from the cache. Kind and name must match too, or a reused id would
    // return the answer of a different call.
    if (cache.Find(account->id, request.callId, cached)) {
        if (cached.kind != kindName || cached.name != request.name)
            throw CallRefused("CallIdReused", "The call id belongs to another call");
        engine::Log::Message("Backend " + Describe(request) + " answered again from its stored reply");
        return json::parse(cached.reply);
    }

    const bool changesState = EffectOf(request.kind, request.name) == CallEffect::ChangesState;
    if (changesState && !writer) throw DatabaseError("a call that changes state reached the read path");
    // Its answer must be kept for re-sends: past a bound the call is refused before it runs.
    if (changesState)
        ReplyCache::RequireRoom(mConfig, cache.UsageOf(account->id), mReplyBytes);

    engine::Log::Message("Backend " + Describe(request));
    // Ended seasons are archived (and their rewards written) before the call reads anything, so
    // a call's first read already sees them.
    for (const auto& [statistic, reset] : mConfig.statisticResets) CurrentStatisticVersion(db, mConfig, statistic, now);
    Outcome outcome;
    // The store shares mRecords with other calls, so Keep is called further down once the commit
    // has succeeded.
    PlayerStore player(db, mConfig, account->id, account->playerId, now, &mRecords);
    json reply = request.kind == protocol::CallKind::Standard
                     ? RunStandard(request, db, *account, player, body, now, outcome)
                     : RunCloud(request, db, *account, player, body, now, outcome, ahead);
    if (!outcome.keepWrites) {
        // A refusal changed nothing: sent again, it is judged again. Its records are dropped.
        tx.Rollback();
        return reply;
    }
    int64_t kept = 0;
    // Stored before the commit, so the changes and the reply are kept together. Otherwise a call
    // whose answer got lost could be carried out twice when sent again.
    if (changesState) kept = cache.Store(account->id, request.callId, {kindName, request.name, reply.dump()}, now);
    tx.Commit();
    player.Keep();
    // Added after the commit, so a call that fails or is rolled back does not raise the total.
    mReplyBytes += kept;
    return reply;
}

// Runs a standard call and reports through outcome whether its writes stay. Refusals and JSON type
// errors become error replies with nothing kept; other exceptions pass to the caller.
json BackendServer::RunStandard(const BackendRequest& request, Database& db, const Account& account,
                                PlayerStore& player, const json& body, int64_t now, Outcome& outcome) {
    StandardCall call = FindStandardCall(request.name);
    if (!call) throw CallRefused("APINotFound", "No such standard call");
    StandardCallContext ctx{db, mConfig, account, player, now, mSignIn};
    try {
        json data = call(ctx, body);
        outcome = {true};
        return SuccessReply(request.callId, std::move(data));
    } catch (const CallRefused& e) {
        outcome = {false};
        return ErrorReply(request.callId, e.Code(), e.Name(), e.what(), e.Details());
    } catch (const json::exception& e) {
        outcome = {false};
        return ErrorReply(request.callId, protocol::kBackendError, "InvalidParams", e.what());
    }
}

// Runs a cloud function. Failures of the function itself are reported inside a success reply, in
// the data's error or error code, because the call as such was answered.
json BackendServer::RunCloud(const BackendRequest& request, Database& db, const Account&, PlayerStore& player,
                             const json& body, int64_t now, Outcome& outcome, const ReplayAhead* ahead) {
    const CloudFunction* function = mFunctions.Find(request.name);
    if (!function) {
        outcome = {false};
        return SuccessReply(request.callId,
                            CloudData(request.name, nullptr, {},
                                      {{"Error", "CloudScriptNotFound"},
                                       {"Message", "No cloud function is named '" + request.name + "'"}}));
    }
    CloudContext ctx(db, mConfig, player, mRandom, *mBattleSeeds, now, request.name, request.callId);
    ctx.SetVerification(mVerifier.get(), ahead);
    try {
        CloudResult result = (*function)(ctx, body);
        if (result.errorCode != 0) {
            // A function may refuse and still ask for its writes to be kept. Such a reply is then
            // stored like a success, so a re-send gets the same refusal.
            outcome = {result.keepWrites};
            return SuccessReply(request.callId,
                                CloudData(request.name, {{"cloudScriptErrorCode", result.errorCode}, {"stack", 1}},
                                          ctx.Logs(), nullptr));
        }
        outcome = {true};
        return SuccessReply(request.callId,
                            CloudData(request.name, result.value ? std::move(*result.value) : json(nullptr), ctx.Logs(), nullptr));
    } catch (const DatabaseError&) {
        // Passed on rather than reported as a failed script: the transaction is left without a
        // commit, and on the read path ReadBeside can still hand the call to the writer.
        throw;
    } catch (const TransactionConflict&) {
        // Lost to another process's transaction: the whole call runs again (Handle).
        throw;
    } catch (const StoreError& e) {
        // Mostly a table value that breaks the store's rules (a negative price or grant): the
        // call is refused as a failed script and nothing of it is kept; the next call, or the
        // same one sent again once the table is mended, runs as usual.
        engine::Log::Error("Cloud function " + request.name + " (call " + request.callId +
                           ") refused, a value breaks the store's rules (check the game tables): " + e.what());
        outcome = {false};
        return SuccessReply(request.callId,
                            CloudData(request.name, nullptr, ctx.Logs(),
                                      {{"Error", "CloudScriptException"}, {"Message", "The cloud function failed"}}));
    } catch (const std::exception& e) {
        engine::Log::Error("Cloud function " + request.name + " (call " + request.callId + ") failed: " + e.what());
        // Nothing of a function that threw halfway is kept, so grants made before the exception
        // are rolled back. The caller sees the same general message as above, and the cause is in
        // the log.
        outcome = {false};
        return SuccessReply(request.callId,
                            CloudData(request.name, nullptr, ctx.Logs(),
                                      {{"Error", "CloudScriptException"}, {"Message", "The cloud function failed"}}));
    }
}

}  // namespace server
