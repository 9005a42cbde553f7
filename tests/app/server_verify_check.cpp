// brackmoor-server replays every battle end before it grants it: started with a verifier, it
// refuses over HTTP the ends whose replay differs from the claim or does not end, granting nothing
// and closing the battle; it grants an end that replays as claimed; it binds no versus opponent out
// of the search's reach; and it will not start without its verifier.
// usage: server_verify_check SERVER VERIFIER ACCOUNT_TOOL WORK_DIR ASSETS_DIR
// VERIFIER is the stand-in that answers as each log's "fake" field tells it.
#include "server/HttpLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ServerProcess.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "server/Protocol.h"

namespace {
using nlohmann::json;

// Expect adds to this and lets the run go on, so one run can report several failures; main turns a
// non-zero count into exit code 1.
int failures = 0;
void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "verify check: %s\n", what.c_str());
}

// One player's session over HTTP. Login has to come first, because the other calls send the ticket
// it stores, and mNext gives each of those calls its own callId.
class Client {
public:
    explicit Client(int port) : mHttp("127.0.0.1", port) { mHttp.set_read_timeout(20); }
    bool Login(const std::string& device) {
        json reply = Post("/login", {{"name", "Guest"}, {"callId", "login-" + device},
                                     {"body", {{"CustomId", device}, {"CreateAccount", true}}}});
        if (!reply.value("ok", false)) return false;
        mTicket = reply["data"]["SessionTicket"];
        mId = reply["data"]["PlayFabId"];
        return true;
    }
    // The function's result, or its game error as {"cloudScriptErrorCode": N}.
    json Cloud(const std::string& name, const json& body = json::object()) {
        json reply = Post("/cloud", {{"name", name}, {"callId", "c" + std::to_string(mNext++)}, {"sessionTicket", mTicket}, {"body", body}});
        // A reply without "data" gives null, as does data without a FunctionResult; ErrorOf turns
        // that null into -1, so it is not mistaken for success.
        return reply.is_object() && reply.contains("data") ? reply["data"].value("FunctionResult", json()) : json();
    }
    // The player's user data, statistics and currencies, the open battle left out.
    json Records() {
        json reply = Post("/call", {{"name", "Combine"}, {"callId", "c" + std::to_string(mNext++)}, {"sessionTicket", mTicket},
                                    {"body", {{"InfoRequestParameters",
                                               {{"GetUserData", true}, {"GetPlayerStatistics", true}, {"GetUserVirtualCurrency", true}}}}}});
        json payload = reply.is_object() ? reply["data"]["InfoResultPayload"] : json();
        if (!payload.is_object()) return json();
        // The records a grant would change; recharge times move with the clock.
        json records = {{"UserData", payload["UserData"]},
                        {"Statistics", payload["PlayerStatistics"]},
                        {"Currencies", payload["UserVirtualCurrency"]}};
        // Snapshots are taken while a battle is open and compared after its end closed it, so this
        // key would differ even when nothing was granted.
        if (records["UserData"].is_object()) records["UserData"].erase("CurrentBattle");
        return records;
    }
    json Call(const std::string& name, const json& body) {
        json reply = Post("/call", {{"name", name}, {"callId", "c" + std::to_string(mNext++)}, {"sessionTicket", mTicket}, {"body", body}});
        return reply.is_object() ? reply.value("data", json()) : json();
    }
    bool BattleOpen() {
        json reply = Post("/call", {{"name", "Combine"}, {"callId", "c" + std::to_string(mNext++)}, {"sessionTicket", mTicket},
                                    {"body", {{"InfoRequestParameters", {{"GetUserData", true}, {"UserDataKeys", {"CurrentBattle"}}}}}}});
        // Only the presence of the key counts, not its value. An empty reply also reads as no open
        // battle, since indexing it yields nulls and contains() is false on null.
        return reply.is_object() && reply["data"]["InfoResultPayload"]["UserData"].contains("CurrentBattle");
    }
    const std::string& Id() const { return mId; }

private:
    json Post(const char* path, const json& envelope) {
        auto result = mHttp.Post(path, envelope.dump(), "application/json");
        // Failures become an empty object rather than null, so that Login's value("ok", false)
        // finds its default instead of throwing.
        if (!result || result->status != 200) return json::object();
        json parsed = json::parse(result->body, nullptr, false);
        return parsed.is_discarded() ? json::object() : parsed;
    }
    httplib::Client mHttp;
    std::string mTicket, mId;
    int mNext = 1;
};

// Gives 0 for a result without an error code, the code itself for a game error, and -1 when no
// result object came back. A lost reply therefore fails the checks that expect 0 or a particular
// code.
int ErrorOf(const json& result) { return result.is_object() ? result.value("cloudScriptErrorCode", 0) : -1; }

// A log of this version and these tables, whose replay the stand-in answers with `fake`.
json Log(json fake) {
    // Digest comes from the table set loaded in this process, so main loads the tables before it
    // builds its first log. The one scene runs 3600 steps with no input; what the replay is said
    // to yield rests on "fake" alone.
    return {{"v", 1},
            {"app", engine::Application::version},
            {"tables", DataManager::CurrentSet().Digest},
            {"scenes", {{{"steps", 3600}, {"in", json::array()}}}},
            {"fake", std::move(fake)}};
}
json Replayed(const std::string& function, const json& args) { return {{"reply", {{"function", function}, {"args", args}}}}; }
json NotPlayed(const char* why) { return {{"reply", {{"ok", false}, {"why", why}, {"detail", why}}}}; }

// Single quotes keep spaces in the two paths together, so neither path may contain a single quote.
// The change is left unquoted so that the shell splits it into separate arguments. Only the tool's
// standard output is dropped, so its error messages still show.
bool RunTool(const std::string& tool, const std::filesystem::path& db, const std::string& change) {
    const std::string command = "'" + tool + "' '" + db.string() + "' " + change + " > /dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6)
        return std::fprintf(stderr, "usage: server_verify_check SERVER VERIFIER ACCOUNT_TOOL WORK_DIR ASSETS_DIR\n"), 1;
    const std::string serverBinary = argv[1], verifier = argv[2], tool = argv[3], assets = argv[5];
    const std::filesystem::path work = argv[4];
    if (!DataManager::StaticLoadProtoData(std::filesystem::path(assets) / "bundles" / "GameDatas").ok)
        return std::fprintf(stderr, "verify check: the tables do not load\n"), 1;

    {
        // Start has to return false here. The block ends this attempt before the real server
        // starts, and each of the two has its own folder under the work folder.
        ServerProcess refused;
        std::string error;
        Expect(!refused.Start(serverBinary, work / "none", assets, error, {"--verifier", "/nonexistent/brackmoor-verify"}),
               "the server started without its verifier");
    }

    ServerProcess server;
    std::string error;
    if (!server.Start(serverBinary, work / "served", assets, error, {"--verifier", verifier}))
        return std::fprintf(stderr, "verify check: %s\n", error.c_str()), 1;
    const std::string db = server.Db();
    // The far player is logged in and given points before the second player logs in. RunTool's
    // changes carry no player id, so keep this order.
    Client far(server.Port());
    if (!far.Login("far-player")) return std::fprintf(stderr, "verify check: no login\n"), 1;
    far.Cloud("InitializedUser");
    // Far past the widest points window of the versus search.
    Expect(RunTool(tool, db, "statistic PVP 20000"), "the far player's points");
    Client player(server.Port());
    if (!player.Login("player")) return std::fprintf(stderr, "verify check: no login\n"), 1;
    player.Cloud("InitializedUser");
    Expect(RunTool(tool, db, "statistic PlayerLevel 7") && RunTool(tool, db, "currency PV 20") &&
               RunTool(tool, db, "hearts 50"),
           "the players' set-up");

    // The honest claim of two stars. The raised copy differs only in claiming three, so the row
    // that replays stageClaim against it fails on starCount alone, 2 against 3.
    const json stageClaim = {{"stageId", 1001}, {"clear", true}, {"starCount", 2}};
    json raised = stageClaim;
    raised["starCount"] = 3;
    // One refused battle end: claim is the body sent, log is added to it as battleLog, and code is
    // the game error the server has to answer with.
    struct Refusal {
        const char* what;
        json log;
        json claim;
        int code;
    };
    // A claim with no log has its own code, ERR_BATTLE_NOT_VERIFIED. The rows that do carry a log
    // expect ERR_BATTLE_REPLAY_REFUSED, whether the replay differs, does not finish or crashes the
    // verifier.
    const Refusal refusals[] = {
        {"a stage clear claimed at once with no log", nullptr, raised, GameError::ERR_BATTLE_NOT_VERIFIED},
        {"a played log with the claim raised by one star", Log(Replayed("EndBattle", stageClaim)), raised,
         GameError::ERR_BATTLE_REPLAY_REFUSED},
        {"a log cut short", Log(NotPlayed("unfinished")), stageClaim, GameError::ERR_BATTLE_REPLAY_REFUSED},
        {"a summon on a blocked cell", Log(NotPlayed("rejected")), stageClaim, GameError::ERR_BATTLE_REPLAY_REFUSED},
        {"a log of another seed", Log(Replayed("EndBattle", {{"stageId", 1001}, {"clear", false}, {"starCount", 0}})),
         stageClaim, GameError::ERR_BATTLE_REPLAY_REFUSED},
        {"a verifier that dies", Log({{"crash", true}}), stageClaim, GameError::ERR_BATTLE_REPLAY_REFUSED},
    };
    for (const Refusal& refusal : refusals) {
        // Each row needs a new battle, since the refusal in the row before is expected to have
        // closed the last one.
        Expect(ErrorOf(player.Cloud("StartStageBattle", {{"stageId", 1001}, {"itemList", nullptr}})) == 0,
               std::string(refusal.what) + ": the stage starts");
        // Without this check, the later one that the battle is closed could pass for a battle that
        // never opened.
        Expect(player.BattleOpen(), std::string(refusal.what) + ": no open battle to end");
        // Taken after the start, so whatever starting a stage changes is not mistaken for a grant.
        const json before = player.Records();
        json body = refusal.claim;
        body["battleLog"] = refusal.log;
        const int code = ErrorOf(player.Cloud("EndBattle", body));
        Expect(code == refusal.code, std::string(refusal.what) + ": answered " + std::to_string(code));
        Expect(player.Records() == before, std::string(refusal.what) + ": something was granted");
        Expect(!player.BattleOpen(), std::string(refusal.what) + ": the battle stays open");
    }

    // An end that replays as claimed is granted.
    player.Cloud("StartStageBattle", {{"stageId", 1001}, {"itemList", nullptr}});
    // The replay's arguments equal the claim without its battleLog field, which is added only to
    // the body that is sent.
    json granted = stageClaim;
    granted["battleLog"] = Log(Replayed("EndBattle", stageClaim));
    json won = player.Cloud("EndBattle", granted);
    // ErrorOf is tested first because it is 0 only for an object, which makes the value() call
    // after it valid. Gold above zero shows that a reward was really given.
    Expect(ErrorOf(won) == 0 && won.value("GetGold", 0) > 0, "a clear that replays as claimed: " + won.dump());

    // Versus: no opponent out of reach; a win claimed with an empty log that replays to a loss.
    Expect(ErrorOf(player.Cloud("GetEnemyUserData", {{"Id", far.Id()}})) == GameError::ERR_CHECK_CONDITION,
           "an opponent out of the search's reach was bound");
    // The refused lookup just before must leave nobody bound, so this start has to fail too.
    Expect(ErrorOf(player.Cloud("StartPVPBattle")) != 0, "a versus battle started against no bound opponent");
    std::string bot;
    // The loop keeps the last entry that is neither of the two players, so bot stays empty if the
    // board lists nobody else.
    json board = player.Call("GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 10}});
    if (board.is_object() && board["Leaderboard"].is_array())
        for (const auto& entry : board["Leaderboard"])
            if (entry.value("PlayFabId", "") != player.Id() && entry.value("PlayFabId", "") != far.Id())
                bot = entry.value("PlayFabId", "");
    Expect(!bot.empty(), "no versus opponent on the board: " + board.dump());
    Expect(ErrorOf(player.Cloud("GetEnemyUserData", {{"Id", bot}})) == 0, "the opponent near the player is bound");
    Expect(ErrorOf(player.Cloud("StartPVPBattle")) == 0, "the versus battle starts");
    // Taken once the versus battle has started, so only what the refused end changes can show up
    // in the comparison.
    const json before = player.Records();
    const json winClaim = {{"type", 0}, {"playerID", bot}, {"nickname", ""}, {"skinname", ""}, {"point", 0}};
    // The replay result copies the claim and changes only type, from 0 to 1, so the refusal rests
    // on win against loss and not on the opponent or the points.
    json lost = winClaim;
    lost["type"] = 1;
    json emptyLog = Log(Replayed("EndPVPBattle", lost));
    // Replaces the default scene of 3600 steps with one of 600, again without input.
    emptyLog["scenes"] = {{{"steps", 600}, {"in", json::array()}}};
    json body = winClaim;
    body["battleLog"] = emptyLog;
    Expect(ErrorOf(player.Cloud("EndPVPBattle", body)) == GameError::ERR_BATTLE_REPLAY_REFUSED,
           "an empty log claiming a versus win is refused");
    Expect(player.Records() == before, "a refused versus win scored something");
    server.Stop();
    // Returning here keeps the work folder, with the server's database, after a failed run; only a
    // passing run deletes it.
    if (failures) return 1;
    std::filesystem::remove_all(work);
    std::puts("verify check passed");
    return 0;
}
