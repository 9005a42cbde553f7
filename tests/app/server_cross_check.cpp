// brackmoor-server processes on one PostgreSQL database, over HTTP:
//   race     two processes, many clients of one account racing purchases, gold, chests and upgrades
//   same_id  one call id sent to both processes at the same moment, round after round
//   kill     kill -9 of one process while clients call both; the other serves on, a new one takes over
//   health   GET /health and the calls while a PostgreSQL cluster of the check's own stops and starts
// usage: server_cross_check MODE SERVER_BINARY ASSETS_DIR CLUSTER_SCRIPT STATE_DIR
// Without a test cluster it prints why and "cross check skipped".
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cross/CallBook.h"
#include "cross/CrossServer.h"
#include "server/Database.h"
#include "server/PurchaseLedger.h"
#include "server/PurchaseReceipt.h"
#include "tests/server/postgres/PgTestDatabase.h"

namespace {

using namespace cross;
using nlohmann::json;

// Used on both sides: StepCalls signs receipts with it here, and main puts it into the environment
// before a server starts. With two different keys the servers could not match the receipts signed
// here.
constexpr const char* kKey = "cross-process check key";

// Returns 1, which the modes hand back to main as the exit code.
int Fail(const std::string& why) {
    std::fprintf(stderr, "cross check: %s\n", why.c_str());
    return 1;
}

// The arguments after MODE, in their order on the command line. Only the health mode uses
// clusterScript and stateDir.
struct Setup {
    std::string binary, assets, clusterScript, stateDir;
};

// One guest account, logged in once; its ticket holds on every process.
struct Account {
    std::string ticket;
    // NewAccount leaves this at its default. The race, same_id and kill modes fill it from
    // ReadTotals before any load, since CallBook::Check compares the end with it.
    Totals start;
};

// Logs a guest in and then calls InitializedUser; both must succeed before the account is handed
// out. On failure the result is empty and error says which of the two calls it was. The call ids
// are built from the device name, so each mode passes a name of its own.
std::optional<Account> NewAccount(Client& client, const std::string& device, std::string& error) {
    auto login = client.Post("/login", {{"name", "Guest"},
                                        {"callId", "login-" + device},
                                        {"body", {{"CustomId", device}, {"CreateAccount", true}}}});
    // The comma first stores the message and then makes nullopt the returned value, so both happen
    // in one statement.
    if (!login || !login->value("ok", false)) return error = "login failed", std::nullopt;
    Account account;
    account.ticket = (*login)["data"]["SessionTicket"];
    if (Classify(client.Cloud(account.ticket, "InitializedUser", "init-" + device, json::object())).kind != Answer::Result)
        return error = "InitializedUser failed", std::nullopt;
    return account;
}

std::optional<Totals> ReadTotals(Client& client, const std::string& ticket) {
    // Each read needs a fresh call id: a repeated one could be answered from the reply cache with
    // the totals of an earlier read. The counter is atomic, so reads from several threads would
    // still get different numbers.
    static std::atomic<int> reads{0};
    auto reply = client.Post("/call", {{"name", "Combine"},
                                       {"callId", "read-" + std::to_string(reads++)},
                                       {"sessionTicket", ticket},
                                       {"body", CombinedRead()}});
    return reply ? TotalsOf(*reply) : std::nullopt;
}

// A call a client makes, kept so that it can be sent again under its id.
struct Call {
    // A call sent again must keep its callId, because that is how a server finds the reply of a
    // call that was already committed. A new id would make it a second purchase or upgrade.
    std::string name, callId;
    json body;
};

// The calls of one step of a client's load: a purchase is its receipt's record and its grant.
std::vector<Call> StepCalls(int client, int step, const CallBook& book, const Totals& start) {
    // Client and step together make every id of a run distinct. Client 1 at step 2 gets "1-2", and
    // (1 + 2) % 4 = 3 makes it an upgrade. Over four steps each client goes through all four
    // kinds, and clients next to each other do different things at the same step.
    const std::string id = std::to_string(client) + "-" + std::to_string(step);
    switch ((client + step) % 4) {
        case 0: {
            // The receipt is signed for exactly this transaction and product. The two calls must
            // be sent in the order listed, so that the purchase is on record before its grant is
            // asked for.
            const std::string transaction = "T-" + id;
            const std::string receipt = server::PurchaseReceipt(kKey).Sign(transaction, kGemProduct);
            return {{"UpdatePurchaseProductData", "record-" + id,
                     {{"id", kGemProduct}, {"type", 1}, {"transactionId", transaction}, {"receipt", receipt}}},
                    {"PurchasePayCash", "pay-" + id, {{"product_name", kGemProduct}}}};
        }
        case 1: return {{"BuyGold", "gold-" + id, {{"storeId", kGoldRow}}}};
        case 2: return {{"OpenChargeChest", "chest-" + id, {{"storeId", kChestRow}}}};
        default: {
            // The card is chosen from the totals at the start and not from the current ones, so no
            // extra read is needed during the load.
            const int card = book.RichestCard(start);
            // Zero means there is no card to upgrade; the step buys gold instead, so that it still
            // makes a call.
            if (card == 0) return {{"BuyGold", "gold-" + id, {{"storeId", kGoldRow}}}};
            return {{"Upgrade", "upgrade-" + id, {{"cardId", card}, {"count", 1}}}};
        }
    }
}

// Adds an answer to the book; a message for a failure or a broken rule.
std::string Record(CallBook& book, const Call& call, const Answer& answer) {
    if (answer.kind == Answer::Failure) return call.name + " (" + call.callId + ") failed: " + answer.result.dump();
    // Only results enter the book. A refusal reaches the last return: it is a legal answer under
    // load, so it is neither counted nor reported.
    if (answer.kind == Answer::Result) return book.Add(call.name, answer.result);
    return {};
}

// Collects the first failure of many clients.
class Failures {
public:
    // An empty string means no failure, so the text returned by Record can be passed in unchecked.
    // After the first failure later ones are dropped.
    void Add(const std::string& why) {
        if (why.empty()) return;
        std::lock_guard lock(mMutex);
        if (mFirst.empty()) mFirst = why;
    }
    // Returns a copy made under the lock, so it can be called while clients still add.
    std::string First() {
        std::lock_guard lock(mMutex);
        return mFirst;
    }

private:
    std::mutex mMutex;
    std::string mFirst;
};

// Every recorded transaction is in the ledger, and as many are granted as purchases answered a grant.
std::string CheckLedger(const std::string& url, const std::vector<std::string>& transactions, const CallBook& book) {
    // Reads the database directly and not through a server, so the ledger is judged by what was
    // stored and not by what a process answers.
    auto db = server::OpenDatabase(url);
    // Lives until the function returns, so every look-up below happens inside this one read
    // transaction.
    server::Transaction look(*db, server::Transaction::Kind::Read);
    server::PurchaseLedger ledger(*db);
    int64_t granted = 0;
    for (const auto& id : transactions) {
        auto record = ledger.Find(id);
        if (!record) return "the recorded transaction " + id + " is not in the ledger";
        granted += record->Granted();
    }
    // PurchasePayCash names only the product and not the transaction, so a grant cannot be paired
    // with its record here. The two counts are compared instead: five answered grants need five
    // granted transactions.
    if (granted != book.GrantedPurchases())
        return std::to_string(book.GrantedPurchases()) + " purchases answered a grant, the ledger holds " +
               std::to_string(granted) + " granted";
    return {};
}

// Collected by many clients.
class Transactions {
public:
    void Add(std::string id) {
        std::lock_guard lock(mMutex);
        mIds.push_back(std::move(id));
    }
    // A copy, so the caller can walk through it without holding the lock.
    std::vector<std::string> All() {
        std::lock_guard lock(mMutex);
        return mIds;
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mIds;
};

// Sends a call and adds its answer; false when no answer came.
bool Send(Client& client, const Account& account, const Call& call, CallBook& book, Failures& failures,
          Transactions& transactions) {
    // True means only that a reply came; a failure inside it goes to failures. On false the book
    // is untouched, so the same call can be sent again later without being counted twice.
    auto reply = client.Cloud(account.ticket, call.name, call.callId, call.body);
    if (!reply) return false;
    const Answer answer = Classify(reply);
    failures.Add(Record(book, call, answer));
    // Only a record the server confirmed is collected, since CheckLedger demands that each
    // collected id is in the ledger.
    if (call.name == "UpdatePurchaseProductData" && answer.kind == Answer::Result)
        transactions.Add(call.body["transactionId"]);
    return true;
}

// The value of a counter on GET /metrics; -1 when it is missing.
int64_t Counter(Client& client, const std::string& name) {
    std::string text;
    if (client.Get("/metrics", &text) != 200) return -1;
    // The newline before and the space after make the whole name match at the start of a line, so
    // a longer name that contains it is passed over. The number begins after both: for the 30
    // characters of brackmoor_storage_errors_total that is 32 characters past the match.
    const size_t at = text.find("\n" + name + " ");
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + name.size() + 2));
}

int Race(const Setup& setup, const std::string& url) {
    CrossServer servers[2];
    std::string error;
    for (int p = 0; p < 2; ++p)
        if (!servers[p].Start(setup.binary, url, setup.assets, 100 + p, error)) return Fail(error);
    Client first(servers[0].Port());
    auto account = NewAccount(first, "racer", error);
    if (!account) return Fail(error);
    auto start = ReadTotals(first, account->ticket);
    if (!start) return Fail("no combined read");
    account->start = *start;

    // 8 clients of 24 steps make 192 steps, 48 of each kind. A purchase sends two calls, so 240
    // calls are sent in all.
    constexpr int kClients = 8, kSteps = 24;
    CallBook book;
    Failures failures;
    Transactions transactions;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Each thread has connections of its own to both processes; the account, the book and
            // the two collectors are shared by reference and outlive the threads, which are joined
            // below.
            Client to[2] = {Client(servers[0].Port()), Client(servers[1].Port())};
            for (int step = 0; step < kSteps; ++step) {
                // StepCalls picks the kind from the same sum, so the kinds split between the
                // processes: records and chests go to the first, grants, gold and upgrades to the
                // second. Both still write the same account. Changing one formula alone changes
                // this split.
                int server = (c + step) % 2;
                for (const Call& call : StepCalls(c, step, book, account->start)) {
                    if (!Send(to[server], *account, call, book, failures, transactions))
                        failures.Add(call.name + " (" + call.callId + ") got no answer");
                    server = 1 - server;   // a purchase's grant goes to the other process
                }
            }
        });
    // The book and the failures are complete only once every client has ended.
    for (auto& t : clients) t.join();
    if (auto why = failures.First(); !why.empty()) return Fail(why);
    // If every call of a kind had been refused, the totals would still agree and prove nothing. So
    // each kind must have gone through at least once.
    for (const char* name : {"PurchasePayCash", "BuyGold", "OpenChargeChest", "Upgrade"})
        if (book.Results(name) == 0) return Fail(std::string("no ") + name + " went through: the race tried nothing");

    auto end = ReadTotals(first, account->ticket);
    if (!end) return Fail("no combined read at the end");
    if (auto why = book.Check(account->start, *end); !why.empty()) return Fail(why);
    if (auto why = CheckLedger(url, transactions.All(), book); !why.empty()) return Fail(why);
    // Two processes writing one account's rows clash: the losers ran again, and said so.
    Client second(servers[1].Port());
    const int64_t retries[2] = {Counter(first, "brackmoor_storage_retries_total"),
                                Counter(second, "brackmoor_storage_retries_total")};
    // A missing counter reads as -1 and has to be caught before the sum: -1 and 1 would add up to
    // 0 and be reported as a race without retries.
    if (retries[0] < 0 || retries[1] < 0) return Fail("GET /metrics lacks the storage retries");
    if (retries[0] + retries[1] == 0) return Fail("GET /metrics counts no storage retries after the race");
    for (auto& server : servers)
        if (!server.Stop()) return Fail("a server did not stop cleanly");
    std::printf("race: %lld upgrades, %lld chests, %lld gold, %lld purchases granted\n",
                static_cast<long long>(book.Results("Upgrade")), static_cast<long long>(book.Results("OpenChargeChest")),
                static_cast<long long>(book.Results("BuyGold")), static_cast<long long>(book.GrantedPurchases()));
    return 0;
}

// Gem packs bought one after another on one process, so that the races have gems to spend.
std::string Fund(Client& client, const Account& account, CallBook& book, Transactions& transactions, int packs) {
    Failures failures;
    // Client 0 at a multiple of four always gives a purchase in StepCalls: pack 2 is step 8, and
    // (0 + 8) % 4 = 0. The grants enter the same book as the later load, so the final check
    // accounts for them too.
    for (int pack = 0; pack < packs; ++pack)
        for (const Call& call : StepCalls(0, 4 * pack, book, account.start))
            if (!Send(client, account, call, book, failures, transactions)) return call.name + " got no answer";
    return failures.First();
}

int SameId(const Setup& setup, const std::string& url) {
    CrossServer servers[2];
    std::string error;
    for (int p = 0; p < 2; ++p)
        if (!servers[p].Start(setup.binary, url, setup.assets, 200 + p, error)) return Fail(error);
    Client first(servers[0].Port());
    auto account = NewAccount(first, "twin", error);
    if (!account) return Fail(error);
    auto start = ReadTotals(first, account->ticket);
    if (!start) return Fail("no combined read");
    account->start = *start;
    CallBook book;
    Transactions transactions;
    if (auto why = Fund(first, *account, book, transactions, 8); !why.empty()) return Fail(why);

    // Gold and chests in turn: the two processes roll chests from seeds of their own, so a chest
    // opened by both would answer differently.
    constexpr int kRounds = 24;
    // Sized in advance, and each thread writes only to its own vector, so the answers need no
    // lock.
    std::vector<std::optional<json>> answers[2] = {std::vector<std::optional<json>>(kRounds),
                                                   std::vector<std::optional<json>>(kRounds)};
    // Depends on the round alone, so both threads build the same call under the same id, and the
    // evaluation below can build it once more. Even rounds buy gold, odd ones open a chest.
    auto callOf = [](int round) {
        const std::string id = "same-" + std::to_string(round);
        return round % 2 ? Call{"OpenChargeChest", id, {{"storeId", kChestRow}}} : Call{"BuyGold", id, {{"storeId", kGoldRow}}};
    };
    Barrier barrier(2);
    std::vector<std::thread> twins;
    for (int p = 0; p < 2; ++p)
        twins.emplace_back([&, p] {
            Client client(servers[p].Port());
            for (int round = 0; round < kRounds; ++round) {
                const Call call = callOf(round);
                // Both threads wait here before every round, so that their calls overlap. Both
                // must run all rounds, since one that left early would keep the other waiting; a
                // missing answer is therefore stored and judged after the join.
                barrier.Wait();
                answers[p][round] = client.Cloud(account->ticket, call.name, call.callId, call.body);
            }
        });
    for (auto& t : twins) t.join();
    Failures failures;
    for (int round = 0; round < kRounds; ++round) {
        const std::string label = "round " + std::to_string(round);
        if (!answers[0][round] || !answers[1][round]) return Fail(label + ": a process gave no answer");
        // Compares the whole replies and not just their kind, so any difference in what was
        // granted shows.
        if (*answers[0][round] != *answers[1][round])
            return Fail(label + ": the processes answered differently:\n" + answers[0][round]->dump() + "\n" +
                        answers[1][round]->dump());
        // The two replies are equal by now, so one is enough. The book counts the call once, and a
        // second grant in the database then shows up as a difference in the totals.
        const Answer answer = Classify(answers[0][round]);
        // A refusal is not accepted in this mode. The packs from Fund have to pay for all 24
        // rounds, 12 of gold and 12 of chests, so raising kRounds may need more packs.
        if (answer.kind != Answer::Result) return Fail(label + ": not granted: " + answer.result.dump());
        failures.Add(Record(book, callOf(round), answer));
    }
    if (auto why = failures.First(); !why.empty()) return Fail(why);
    auto end = ReadTotals(first, account->ticket);
    if (!end) return Fail("no combined read at the end");
    if (auto why = book.Check(account->start, *end); !why.empty()) return Fail("granted more than once?\n" + why);
    for (auto& server : servers)
        if (!server.Stop()) return Fail("a server did not stop cleanly");
    return 0;
}

int KillMidLoad(const Setup& setup, const std::string& url) {
    CrossServer survivor, victim;
    std::string error;
    if (!survivor.Start(setup.binary, url, setup.assets, 300, error)) return Fail(error);
    if (!victim.Start(setup.binary, url, setup.assets, 301, error)) return Fail(error);
    Client first(survivor.Port());
    auto account = NewAccount(first, "survivor", error);
    if (!account) return Fail(error);
    auto start = ReadTotals(first, account->ticket);
    if (!start) return Fail("no combined read");
    account->start = *start;
    CallBook book;
    Transactions transactions;
    if (auto why = Fund(first, *account, book, transactions, 4); !why.empty()) return Fail(why);

    constexpr int kClients = 6;
    std::atomic<bool> stop{false}, killed{false};
    std::atomic<int> servedAfterKill{0};
    Failures failures;
    std::mutex unansweredMutex;
    std::vector<Call> unanswered;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Index 0 is the survivor and index 1 the process to be killed; the tests on target
            // below rely on this order.
            Client to[2] = {Client(survivor.Port()), Client(victim.Port())};
            bool victimGone = false;   // as a balancer would, once a call found it gone
            // Starts at 1000 to keep client 0's ids apart from those of Fund, which used steps 0,
            // 4, 8 and 12. With a shared id the new call would be taken for the old one.
            for (int step = 1000; !stop; ++step) {
                int server = (c + step) % 2;
                for (const Call& call : StepCalls(c, step, book, account->start)) {
                    const int target = victimGone ? 0 : server;
                    // Read before the call is sent, so servedAfterKill counts only calls that
                    // began once the kill was done. Read afterwards, it could count a call that
                    // was under way before.
                    const bool afterKill = killed;
                    if (Send(to[target], *account, call, book, failures, transactions)) {
                        if (target == 0 && afterKill) ++servedAfterKill;
                    } else {
                        // Silence is a failure only from the survivor. From the victim it is
                        // expected, and the client sends everything to the survivor from then on.
                        if (target == 0) failures.Add("the surviving process gave no answer to " + call.callId);
                        victimGone = true;
                        std::lock_guard lock(unansweredMutex);
                        // The call is kept whole, with its id, because the client cannot know
                        // whether it was committed before the process died.
                        unanswered.push_back(call);
                    }
                    server = 1 - server;
                }
            }
        });
    // The load runs for 1.5 s on both processes, then for as long again on the survivor alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    victim.Kill();
    killed = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // A client looks at the flag between steps, so it still finishes the calls of its current
    // step.
    stop = true;
    for (auto& t : clients) t.join();
    if (auto why = failures.First(); !why.empty()) return Fail(why);
    if (servedAfterKill == 0) return Fail("the surviving process answered nothing after the kill");
    // The client sends its unanswered calls again: one the killed process committed is answered
    // from the reply cache, one it did not runs now.
    for (const Call& call : unanswered)
        if (!Send(first, *account, call, book, failures, transactions)) return Fail(call.callId + " got no answer when sent again");
    if (auto why = failures.First(); !why.empty()) return Fail(why);
    auto end = ReadTotals(first, account->ticket);
    if (!end) return Fail("no combined read at the end");
    // By now every call has had an answer and is judged by it, including those the killed process
    // answered just before it died.
    if (auto why = book.Check(account->start, *end); !why.empty()) return Fail("an answered call is not in the database?\n" + why);
    if (auto why = CheckLedger(url, transactions.All(), book); !why.empty()) return Fail(why);

    CrossServer restarted;
    if (!restarted.Start(setup.binary, url, setup.assets, 302, error)) return Fail("restart: " + error);
    Client again(restarted.Port());
    auto seen = ReadTotals(again, account->ticket);
    // The same book is checked again through a process that took no part in the load, so its
    // totals can come only from the database.
    if (!seen || !book.Check(account->start, *seen).empty()) return Fail("the restarted process sees other totals");
    // A new id, so the call has to be carried out and cannot be answered with a stored reply.
    const Call more{"BuyGold", "after-restart", {{"storeId", kGoldRow}}};
    if (!Send(again, *account, more, book, failures, transactions) || !failures.First().empty())
        return Fail("the restarted process does not serve the account: " + failures.First());
    std::printf("kill: %zu calls sent again, %d answered by the survivor after the kill\n", unanswered.size(),
                servedAfterKill.load());
    if (!survivor.Stop() || !restarted.Stop()) return Fail("a server did not stop cleanly");
    return 0;
}

// Polls GET /health until it answers `status`, for up to ten seconds.
bool HealthTurns(Client& client, int status) {
    for (int i = 0; i < 100; ++i) {
        // Any other answer counts as not yet and is asked for again after the pause.
        if (client.Get("/health") == status) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The check's own cluster, stopped and removed however the check ends.
class OwnCluster {
public:
    explicit OwnCluster(const Setup& setup) : mScript(setup.clusterScript), mState(setup.stateDir) {}
    // Runs on every way out of Health, also after a start that failed, so the script's stop must
    // cope with a cluster that is not running.
    ~OwnCluster() { Run("stop"); }
    bool Run(const char* action) {
        // The quotes keep a path with spaces together as one argument. Only the script's normal
        // output is dropped; its error messages still reach the terminal.
        const std::string command = "sh '" + mScript + "' " + action + " '" + mState + "' >/dev/null";
        return std::system(command.c_str()) == 0;
    }
    // The first line of the file url in the state folder. It is empty when there is no such file,
    // which Health takes to mean that there are no PostgreSQL programs.
    std::string Url() const {
        std::ifstream in(mState + "/url");
        std::string url;
        std::getline(in, url);
        return url;
    }

private:
    std::string mScript, mState;
};

int Health(const Setup& setup) {
    // Declared before the server, so it is destroyed after it: on an early return the cluster is
    // stopped last.
    OwnCluster cluster(setup);
    if (!cluster.Run("start")) return Fail("the check's PostgreSQL cluster does not start");
    const std::string url = cluster.Url();
    if (url.empty()) {
        std::printf("no PostgreSQL server programs\ncross check skipped\n");
        return 0;
    }
    CrossServer server;
    std::string error;
    if (!server.Start(setup.binary, url, setup.assets, 400, error)) return Fail(error);
    Client client(server.Port());
    auto account = NewAccount(client, "balanced", error);
    if (!account) return Fail(error);
    if (client.Get("/health") != 200) return Fail("GET /health is not 200 while PostgreSQL runs");
    int round = 0;
    // The player's next calls: a read and a write, both answered as usual.
    auto serves = [&]() -> std::string {
        if (!ReadTotals(client, account->ticket)) return "a read failed";
        const std::string id = "gold-" + std::to_string(round++);
        const Answer answer = Classify(client.Cloud(account->ticket, "BuyGold", id, {{"storeId", kGoldRow}}));
        // A refusal is fine here: this account is not funded, and being told no still shows that
        // the database was reached. Only an error or a missing answer fails.
        if (answer.kind != Answer::Result && answer.kind != Answer::Refusal) return "a write failed: " + answer.result.dump();
        return {};
    };
    if (auto why = serves(); !why.empty()) return Fail(why);

    // Stopped, with calls coming meanwhile.
    const int64_t errorsBefore = Counter(client, "brackmoor_storage_errors_total");
    if (!cluster.Run("halt")) return Fail("pg_ctl stop failed");
    // Waiting for the 503 first makes sure that the next call meets a stopped database and not one
    // still shutting down.
    if (!HealthTurns(client, 503)) return Fail("GET /health is not 503 once PostgreSQL stopped");
    if (Classify(client.Cloud(account->ticket, "BuyGold", "gold-down", {{"storeId", kGoldRow}})).kind != Answer::Failure)
        return Fail("a call was not answered with an error while PostgreSQL was stopped");
    if (Counter(client, "brackmoor_storage_errors_total") <= errorsBefore)
        return Fail("GET /metrics does not count the storage errors");
    if (!cluster.Run("resume")) return Fail("PostgreSQL does not start again");
    if (!HealthTurns(client, 200)) return Fail("GET /health is not 200 again once PostgreSQL is back");
    if (auto why = serves(); !why.empty()) return Fail("after PostgreSQL came back: " + why);

    // Stopped and back before any call came: the process's connections are stale, not closed.
    if (!cluster.Run("halt")) return Fail("pg_ctl stop failed");
    if (!HealthTurns(client, 503)) return Fail("GET /health is not 503 once PostgreSQL stopped again");
    if (!cluster.Run("resume")) return Fail("PostgreSQL does not start again");
    if (!HealthTurns(client, 200)) return Fail("GET /health is not 200 again");
    if (auto why = serves(); !why.empty()) return Fail("the first calls after a quick restart: " + why);
    if (!server.Stop()) return Fail("the server did not stop cleanly");
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return Fail("usage: server_cross_check MODE SERVER_BINARY ASSETS_DIR CLUSTER_SCRIPT STATE_DIR");
    const std::string mode = argv[1];
    const Setup setup{argv[2], argv[3], argv[4], argv[5]};
    // Every process signs and checks receipts and sign-in tokens with the one key.
    setenv(server::kPurchaseKeyVariable, kKey, 1);
    if (!DataManager::StaticLoadProtoData(std::filesystem::path(setup.assets) / "bundles" / "GameDatas").ok)
        return Fail("the game tables do not load");
    int result = 0;
    // This mode stops and starts its database, so it runs a cluster of its own instead of the test
    // database the other modes use.
    if (mode == "health") {
        result = Health(setup);
    } else {
        // Lives to the end of this block and so outlasts the servers that a mode starts on it.
        pgtest::PgTestDatabase db;
        if (!db.Available()) {
            std::printf("%s\ncross check skipped\n", db.WhyNot().c_str());
            // A skipped check exits with 0, so only the printed text tells it from a pass.
            return 0;
        }
        if (mode == "race") result = Race(setup, db.Url());
        else if (mode == "same_id") result = SameId(setup, db.Url());
        else if (mode == "kill") result = KillMidLoad(setup, db.Url());
        else return Fail("unknown mode " + mode);
    }
    if (result == 0) std::printf("cross check passed\n");
    return result;
}
