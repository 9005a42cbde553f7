// Battle ends of a battle the real game played, judged over HTTP by brackmoor-server and its real
// verifier. The game plays stage 5 against the server through a proxy that keeps the end call
// instead of passing it on, so the battle stays open; the server is stopped, and each case runs on
// a server of its own over a copy of that database: the end as played is granted; changed by a
// star, cut short, with a summon on a cell already taken, or sent with no log, and a versus win
// claimed with an empty log, it is refused, granting nothing.
// usage: played_end_check GAME SERVER VERIFIER ACCOUNT_TOOL ASSETS WORK TUTORIAL_SCRIPT SCRIPT
#include "server/HttpLibrary.h"

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../LoopbackProxy.h"
#include "../ServerProcess.h"
#include "server/Protocol.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int failures = 0;
// Records a failure and goes on, so one run reports every case that went wrong; main turns the
// count into the exit code at the end.
void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "played end check: %s\n", what.c_str());
}
// For set-up steps that later ones depend on: main returns its result at once instead of counting
// a failure.
int Fail(const std::string& why) {
    std::fprintf(stderr, "played end check: %s\n", why.c_str());
    return 1;
}

// Runs a program to its end within `limit`, its output dropped. The exit code, or -1.
int Run(const std::vector<std::string>& command, std::chrono::seconds limit) {
    // posix_spawn wants a null-terminated array of mutable pointers. They point into the strings
    // of `command`, which outlive the call.
    std::vector<char*> args;
    for (const auto& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to /dev/null; standard error is inherited, so the messages of a
    // failing program still show.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The first word is used as a path: posix_spawn, unlike posix_spawnp, does not search PATH.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, so the loop looks every 50 ms and can
    // enforce the limit, which a blocking wait could not.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits again after the kill so that the child is reaped and not left as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A program ended by a signal has no exit code and counts as -1, so a crash is never taken for
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Passes every request to the server but an "EndBattle" call, which it keeps (the first one) and
// answers by closing the connection.
class KeepingProxy {
public:
    bool Start(int serverPort) { return mProxy.Start(serverPort); }
    int Port() const { return mProxy.Port(); }
    // Returns a copy made under the lock, because Pump may be storing the call at the same moment.
    // The result is null as long as no end call has come.
    json Kept() {
        std::lock_guard lock(mMutex);
        return mKept;
    }

private:
    // A whole request's envelope once `request` holds its headers and body; null before.
    static json Envelope(const std::string& request, size_t& length) {
        const auto headersEnd = request.find("\r\n\r\n");
        if (headersEnd == std::string::npos) return nullptr;
        // A request with no content-length header counts as having no body and is whole as soon as
        // its headers are.
        size_t bodyLength = 0;
        std::string headers = request.substr(0, headersEnd);
        // Header names are case-insensitive, so the search runs on lower-cased headers. The cast
        // to unsigned char matters because tolower is undefined for negative values.
        for (auto& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto at = headers.find("content-length:"); at != std::string::npos)
            bodyLength = std::stoul(headers.substr(at + 15));
        // The 4 is the blank line's \r\n\r\n: headers ending at 120 with a body of 300 need 424
        // bytes. `length` is set only once that many are there.
        if (request.size() < headersEnd + 4 + bodyLength) return nullptr;
        length = headersEnd + 4 + bodyLength;
        json envelope = json::parse(request.substr(headersEnd + 4, bodyLength), nullptr, false);
        // A whole request whose body is not a JSON object gives an empty object, because null is
        // reserved for a request still incomplete. Pump then passes it on like any other call.
        return envelope.is_object() ? envelope : json::object();
    }
    // The two directions differ: the client's bytes are held back until a request is whole, as its
    // name decides whether it may pass, while the server's bytes go straight to the client.
    void Pump(int client, int server, const std::atomic<bool>& stopping) {
        std::string pending;   // the client's bytes not yet passed on
        char buffer[65536];
        while (!stopping) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            // The 100 ms timeout lets an idle connection notice `stopping` soon after it is set.
            if (poll(p, 2, 100) <= 0) continue;
            if (p[0].revents) {
                ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                pending.append(buffer, static_cast<size_t>(n));
                size_t length = 0;
                json envelope = Envelope(pending, length);
                // More of the request has yet to arrive; nothing has been sent to the server, so
                // an end call can still be held back entirely.
                if (envelope.is_null()) continue;
                if (envelope.value("name", std::string()) == "EndBattle") {
                    std::lock_guard lock(mMutex);
                    // A repeated end call is held back as well but does not replace the first one
                    // kept.
                    if (mKept.is_null()) mKept = envelope;
                    break;   // never reaches the server
                }
                // Sends exactly the bytes of this one request; whatever was read beyond it stays
                // in `pending`.
                if (write(server, pending.data(), length) != static_cast<ssize_t>(length)) break;
                pending.erase(0, length);
            }
            if (p[1].revents) {
                ssize_t n = read(server, buffer, sizeof buffer);
                if (n <= 0 || write(client, buffer, static_cast<size_t>(n)) != n) break;
            }
        }
    }

    std::mutex mMutex;
    json mKept;
    // Declared last and so destroyed first, while the mutex and the kept call that its handler
    // uses still exist.
    LoopbackProxy mProxy{[this](int client, int server, const std::atomic<bool>& stopping) { Pump(client, server, stopping); }};
};

class Client {
public:
    // Allows a reply a whole minute, since an end call may have its battle replayed before it is
    // answered.
    Client(int port, std::string ticket) : mHttp("127.0.0.1", port), mTicket(std::move(ticket)) { mHttp.set_read_timeout(60); }
    // Takes the body by value because a ticket inside it is replaced with this client's own; a
    // body without one is sent as it is. A failed call yields null, which ErrorOf reports as -1
    // and not as success.
    json Cloud(const std::string& name, json body) {
        if (body.is_object() && body.contains("sessionTicket")) body["sessionTicket"] = mTicket;
        return Data(Post("/cloud", name, body)).value("FunctionResult", json());
    }
    json Call(const std::string& name, const json& body) { return Data(Post("/call", name, body)); }
    // The player's user data, statistics and currencies, the open battle left out.
    json Records() {
        json payload = Call("Combine", {{"InfoRequestParameters",
                                         {{"GetUserData", true}, {"GetPlayerStatistics", true}, {"GetUserVirtualCurrency", true}}}})
                           .value("InfoResultPayload", json());
        if (!payload.is_object()) return json();
        // The records a grant would change; recharge times move with the clock.
        json records = {{"UserData", payload["UserData"]},
                        {"Statistics", payload["PlayerStatistics"]},
                        {"Currencies", payload["UserVirtualCurrency"]}};
        // Ending a battle closes it even when the end is refused, so with this key left in, the
        // records before and after would differ although nothing was granted.
        if (records["UserData"].is_object()) records["UserData"].erase("CurrentBattle");
        return records;
    }
    // Asks for that single key; its presence in the user data is what counts as an open battle.
    bool BattleOpen() {
        const json payload = Call("Combine", {{"InfoRequestParameters", {{"GetUserData", true}, {"UserDataKeys", {"CurrentBattle"}}}}})
                                 .value("InfoResultPayload", json::object());
        return payload.value("UserData", json::object()).contains("CurrentBattle");
    }

private:
    static json Data(const json& reply) { return reply.is_object() ? reply.value("data", json::object()) : json::object(); }
    // A failed connection, a status other than 200 and an unreadable reply all become an empty
    // object, so callers need only handle absent fields.
    json Post(const char* path, const std::string& name, const json& body) {
        // The counter gives each call of a client its own id: check-1, check-2 and so on.
        const json envelope = {{"name", name}, {"callId", "check-" + std::to_string(mNext++)}, {"sessionTicket", mTicket}, {"body", body}};
        auto result = mHttp.Post(path, envelope.dump(), "application/json");
        if (!result || result->status != 200) return json::object();
        json parsed = json::parse(result->body, nullptr, false);
        return parsed.is_discarded() ? json::object() : parsed;
    }
    httplib::Client mHttp;
    std::string mTicket;
    int mNext = 1;
};

// 0 means a result without an error code, -1 no result object at all, so a call that got no answer
// cannot pass a check for 0.
int ErrorOf(const json& result) { return result.is_object() ? result.value("cloudScriptErrorCode", 0) : -1; }

}  // namespace

// Runs in three stages: prepare a player's database, play one battle through the keeping proxy,
// then judge altered copies of the kept end call. A failure in the first two ends the run, as the
// cases need their results; failures among the cases are counted.
int main(int argc, char** argv) {
    if (argc != 9) return Fail("usage: played_end_check GAME SERVER VERIFIER ACCOUNT_TOOL ASSETS WORK TUTORIAL_SCRIPT SCRIPT");
    const std::string game = argv[1], serverBinary = argv[2], verifier = argv[3], tool = argv[4], assets = argv[5];
    const fs::path work = argv[6];
    const std::string tutorial = argv[7], script = argv[8];
    // Deletes whatever is in WORK, so that no database of an earlier run is reused; the argument
    // must name a folder given over to this check.
    fs::remove_all(work);
    fs::create_directories(work / "data");
    const std::string data = (work / "data").string(), db = (work / "data" / "backend.db").string();

    // A new player moved past the tutorials with stages 1-4 cleared.
    if (Run({game, "--headless", "--data-dir", data, "--assets", assets, "--input", tutorial, "--until", "BattleScene",
             "--frames", "20000"},
            std::chrono::seconds(120)) != 0)
        return Fail("the first launch did not reach the tutorial battle");
    // Each entry is the argument list of one account tool run, put after the database path: the
    // second run is the tool with the database, stage, 1001 and 3.
    std::vector<std::vector<std::string>> changes = {{"tutorial", "9"}};
    for (const char* row : {"1001", "1002", "1003", "1004"}) changes.push_back({"stage", row, "3"});
    for (const auto& change : changes) {
        std::vector<std::string> command = {tool, db};
        command.insert(command.end(), change.begin(), change.end());
        if (Run(command, std::chrono::seconds(30)) != 0) return Fail("the account tool failed on " + change[0]);
    }

    // Declared outside the block so that the call outlives the proxy and the server, both gone by
    // the time the cases run.
    json kept;
    {
        ServerProcess server;
        std::string error;
        if (!server.Start(serverBinary, work / "played", assets, error, {"--db", db, "--seed", "5", "--verifier", verifier}))
            return Fail(error);
        // Created after the server, whose port it needs, and therefore destroyed before it.
        KeepingProxy proxy;
        if (!proxy.Start(server.Port())) return Fail("the proxy cannot listen");
        // The frames are only a cap: on a loaded machine the battle opens thousands of headless frames late.
        Run({game, "--headless", "--data-dir", data, "--assets", assets, "--seed", "5", "--input", script, "--frames",
             "30000", "--start-battle", "stage:1005", "--backend", "http://127.0.0.1:" + std::to_string(proxy.Port())},
            std::chrono::seconds(240));
        // The game's exit code is not looked at, since its end call gets no answer; what counts is
        // whether that call was kept.
        kept = proxy.Kept();
        // Must succeed before the database is copied: files copied while a server still writes
        // them could disagree with each other.
        if (!server.Stop()) return Fail("the server did not stop");
    }
    if (!kept.is_object() || !kept.contains("body")) return Fail("the game sent no battle end");
    // The kept call's ticket lets each case speak as the player who fought the battle.
    const std::string ticket = kept.value("sessionTicket", std::string());
    const json played = kept["body"];
    // The cut and repeated-summon cases edit this log, so without one there is nothing to judge.
    if (!played.contains("battleLog") || !played["battleLog"].is_object()) return Fail("the end carries no log");

    // Each case on a server of its own over a copy of the database, the battle still open.
    int copies = 0;
    // Copies the database, applies `setUp` to the copy, starts a server on it and hands `judge` a
    // client. A case needs its own copy because an end call, even a refused one, closes the battle
    // and would leave none for the next case.
    auto onCopy = [&](const char* what, const std::function<void(Client&, const fs::path&)>& judge,
                      const std::vector<std::vector<std::string>>& setUp = {}) {
        const fs::path folder = work / ("case" + std::to_string(copies++));
        fs::create_directories(folder);
        // SQLite may hold committed changes in the -wal file that are not yet in the main one, so
        // the files are copied together and keep matching names.
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(db + suffix)) fs::copy_file(db + suffix, (folder / "backend.db").string() + suffix);
        const std::string copy = (folder / "backend.db").string();
        // The account tool runs before the server starts, so the server opens a copy that is
        // already prepared.
        for (const auto& change : setUp) {
            std::vector<std::string> command = {tool, copy};
            command.insert(command.end(), change.begin(), change.end());
            Expect(Run(command, std::chrono::seconds(30)) == 0, std::string(what) + ": the account tool failed");
        }
        ServerProcess server;
        std::string error;
        if (!server.Start(serverBinary, folder / "server", assets, error, {"--db", copy, "--verifier", verifier})) {
            // Counted and left at that: the other cases do not depend on this server and still
            // run.
            Expect(false, std::string(what) + ": " + error);
            return;
        }
        Client client(server.Port(), ticket);
        judge(client, folder);
        server.Stop();
    };
    // The order matters: the records are taken first as the measure, and the battle must be open,
    // or a refusal could merely mean there was none to end. Afterwards the exact error code,
    // unchanged records and a closed battle are required.
    auto refused = [&](const char* what, const json& body, int code) {
        // Capturing by reference works because onCopy calls the judge before it returns.
        onCopy(what, [&](Client& client, const fs::path&) {
            const json before = client.Records();
            Expect(client.BattleOpen(), std::string(what) + ": no open battle to end");
            const json answer = client.Cloud("EndBattle", body);
            Expect(ErrorOf(answer) == code, std::string(what) + ": answered " + answer.dump());
            Expect(client.Records() == before, std::string(what) + ": something was granted");
            Expect(!client.BattleOpen(), std::string(what) + ": the battle is still open");
        });
    };

    // The counterpart to the refusals: the unaltered call must be accepted, which ties the
    // refusals below to what each case changed. Gold above 0 rules out a success that grants
    // nothing.
    onCopy("the end as played", [&](Client& client, const fs::path&) {
        const json answer = client.Cloud("EndBattle", played);
        Expect(ErrorOf(answer) == 0 && answer.value("GetGold", 0) > 0, "the end as played was not granted: " + answer.dump());
    });

    json starred = played;
    const int stars = played.value("starCount", 0);
    // Keeps the claim within three stars yet different from the one played: 2 becomes 3, and 3
    // becomes 2. Claiming a star too few must be refused as well.
    starred["starCount"] = stars < 3 ? stars + 1 : stars - 1;
    refused("the claim changed by a star", starred, GameError::ERR_BATTLE_REPLAY_REFUSED);

    json cut = played;
    {
        json& scene = cut["battleLog"]["scenes"][0];
        // A log of 3601 steps is cut at 1800, with inputs up to and including step 1800 kept. The
        // claim beside it stays as played, so the log no longer bears it out.
        const uint64_t half = scene["steps"].get<uint64_t>() / 2;
        json inputs = json::array();
        for (const auto& input : scene["in"])
            if (input[0].get<uint64_t>() <= half) inputs.push_back(input);
        scene["in"] = inputs;
        scene["steps"] = half;
    }
    refused("a log cut short", cut, GameError::ERR_BATTLE_REPLAY_REFUSED);

    json taken = played;
    {
        // The first summon's card and cell again, late in the battle: that cell holds an animal.
        json& scene = taken["battleLog"]["scenes"][0];
        json& inputs = scene["in"];
        // Starts at 1 because the entry before the tap is taken as its card.
        size_t cell = 1;
        while (cell < inputs.size() && !(inputs[cell][2].size() == 1 && inputs[cell][2][0] == 2)) ++cell;
        Expect(cell < inputs.size(), "the played log has no summon");
        // Checked again because Expect only counts the failure and does not stop; without this the
        // lines below would index past the end.
        if (cell < inputs.size()) {
            json card = inputs[cell - 1], tap = inputs[cell];
            const uint64_t at = inputs.back()[0].get<uint64_t>() + 30;
            card[0] = at;
            tap[0] = at + 1;
            inputs.push_back(card);
            inputs.push_back(tap);
            // Lengthens the scene if needed to take in both inputs: with the last at step 1700 the
            // tap falls on 1731, and a scene of 1731 steps or fewer becomes 1732.
            if (scene["steps"].get<uint64_t>() <= at + 1) scene["steps"] = at + 2;
        }
    }
    refused("a summon on a cell already taken", taken, GameError::ERR_BATTLE_REPLAY_REFUSED);

    json unlogged = played;
    unlogged.erase("battleLog");
    // A different code from the cases above: here there is nothing to replay, while those logs are
    // replayed and fail to support the claim.
    refused("a stage clear claimed with no log", unlogged, GameError::ERR_BATTLE_NOT_VERIFIED);

    // The account tool first sets the PlayerLevel statistic to 7 and the PV currency to 5 on this
    // copy. The case then starts a versus battle of its own instead of ending the stage battle.
    onCopy(
        "an empty log claiming a versus win",
        [&](Client& client, const fs::path&) {
            // The first opponent on the board around the player that the search binds (not the player).
            std::string bot;
            // Entries are tried in board order until one is accepted; once `bot` is set, the
            // short-circuit keeps further searches from being sent.
            const json board = client.Call("GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 10}});
            for (const auto& entry : board.value("Leaderboard", json::array()))
                if (bot.empty() && ErrorOf(client.Cloud("GetEnemyUserData", {{"Id", entry.value("PlayFabId", "")}})) == 0)
                    bot = entry.value("PlayFabId", "");
            Expect(!bot.empty(), "no versus opponent is bound: " + board.dump());
            Expect(ErrorOf(client.Cloud("StartPVPBattle", json::object())) == 0, "the versus battle does not start");
            // Taken after the versus battle has started, so anything the start itself changes is
            // not mistaken for a reward.
            const json before = client.Records();
            json log = played["battleLog"];
            // Replaces only the scenes, with a single one of 1800 steps and no inputs. The log's
            // other fields stay as the game wrote them, so they give no separate ground for
            // refusal.
            log["scenes"] = {{{"steps", 1800}, {"in", json::array()}}};
            const json win = {{"type", 0}, {"playerID", bot}, {"nickname", ""}, {"skinname", ""}, {"point", 0}, {"battleLog", log}};
            const json answer = client.Cloud("EndPVPBattle", win);
            Expect(ErrorOf(answer) == GameError::ERR_BATTLE_REPLAY_REFUSED, "an empty versus win: answered " + answer.dump());
            Expect(client.Records() == before, "an empty versus win scored something");
        },
        {{"statistic", "PlayerLevel", "7"}, {"currency", "PV", "5"}});

    // Returns before the clean-up, so a failed run leaves its databases and server folders in
    // WORK.
    if (failures) return 1;
    fs::remove_all(work);
    std::puts("played end check passed");
    return 0;
}
